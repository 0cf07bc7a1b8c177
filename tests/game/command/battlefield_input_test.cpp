// Presses on the battlefield: tap deployment, the bomb and selection mode, through a camera
// looking straight down on a ground box, with real ray casts.
#include <cstdint>
#include <utility>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "game/battle/game_model.h"
#include "game/command/character_manager.h"
#include "game/units/character.h"
#include "kit/mobile_overlay.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Asks for a move order in its own frame, as a unit does.
class MoveProbe final : public engine::Component {
public:
    // Without a unit the probe reports no order. The point means something only in a frame where
    // ordered is true.
    Character* unit = nullptr;
    bool ordered = false;
    glm::vec3 point{0.0f};

protected:
    // The flag is overwritten in each frame, so a test has to read it after the Step of interest
    // and before the next one.
    void Update() override { ordered = unit && CharacterManager::PointedMoveDestination(*unit, point); }
};

// Each test runs a real CharacterManager against simulated mouse and key input. ScreenOf turns a
// ground position into a screen point, and the manager finds the ground again by casting a ray
// through that point, so positions are compared with a small tolerance.
class BattlefieldInputTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Selection mode, the overlay's flags and the gold are static and outlive the scene, so
        // each test has to set them back itself.
        CharacterManager::selectionMode = false;
        kit::MobileOverlay::deployMode = false;
        kit::MobileOverlay::moveSelectionMode = false;
        kit::MobileOverlay::camEnabled = true;
        GameModel::Gold = 100;
        GameModel::PlayerAllUnits.clear();   // earlier cases in this process may have left units
        // The unit carries nothing but the knight tag, which is how DeployedUnits finds it.
        engine::Resources::Register("Units/Test", [](engine::GameObject& root) {
            root.SetTag(CharacterManager::kKnightTag);
        });
        // The explosion is only a counter: each instance built raises it by one. The builder holds
        // this fixture's address, so it has to be registered anew for every fixture object.
        explosions = 0;
        engine::Resources::Register(CharacterManager::kExplosionPath,
                                    [this](engine::GameObject&) { ++explosions; });

        engine::GameObject& cameraObject = scene().CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        // The camera hangs 50 units above the origin and is pitched by 90 degrees to look straight
        // down.
        cameraObject.transform().localPosition = {0.0f, 50.0f, 0.0f};
        cameraObject.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();

        engine::GameObject& ground = scene().CreateGameObject("Ground");
        ground.SetTag(CharacterManager::kBattleGroundTag);
        // The box is one unit high and centred at -0.5, so its top face lies at y = 0, the height
        // used for the world points in the tests. It reaches 200 units to each side of the origin.
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.transform().localScale = {400.0f, 1.0f, 400.0f};
        ground.AddComponent<engine::BoxCollider>();

        engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), "Canvas");
        // The button sits in a corner of the screen, away from the points the tests tap, because a
        // press on the interface is not a press on the ground.
        selectButton = &engine::ui::CreateButton(canvas, CharacterManager::kSelectButtonName, "Select",
                                                 engine::ui::At({0.95f, 0.95f}, {60, 60}))
                            .gameObject();
        scene().CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
        // These objects go by the names the manager knows them by, and they have to exist before
        // it starts and hides them. The bomb marker also needs its light, whose angle shows the
        // range.
        scene().CreateGameObject(CharacterManager::kTargetName);
        scene().CreateGameObject(CharacterManager::kGoldWarningName);
        scene().CreateGameObject(CharacterManager::kBombRangeName).AddComponent<engine::Light>().type =
            engine::LightType::Spot;

        manager = &scene().CreateGameObject("Character manager").AddComponent<CharacterManager>();
        // One troop costing 30 gold; the expected gold in the deployment cases rests on this
        // price. The bomb range of 20 below is a diameter, so the bomb reaches 10 units.
        manager->troops.push_back(Troop{engine::Resources::Load("Units/Test"), 30, nullptr, {}, 1.0f});
        manager->BombRange = 20.0f;
        StepFrames(3);  // started; colliders in the physics world
    }

    // A screen point over a world point of the ground.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // Button down and button up each get a frame of their own: deployment and the bomb act on the
    // press, a selection tap on the release. The pointer stays at the point afterwards.
    void Press(glm::vec2 screen, int button = 0) {
        engine::Input::SetMousePosition(screen);
        engine::Input::SetMouseButton(button, true);
        Step();
        engine::Input::SetMouseButton(button, false);
        Step();
    }
    void TapWorld(glm::vec3 world, int button = 0) { Press(ScreenOf(world), button); }

    // Counts by tag, so knights a test places itself with Unit are included and the expected
    // number has to allow for them.
    int DeployedUnits() const {
        return static_cast<int>(engine::GameObject::FindGameObjectsWithTag(CharacterManager::kKnightTag).size());
    }

    // A unit whose behaviour stands still: only its fields are read and written here.
    Character& Unit(const char* tag, glm::vec3 position) {
        engine::GameObject& object = scene().CreateGameObject(tag);
        object.SetTag(tag);
        object.transform().localPosition = position;
        auto& unit = object.AddComponent<Character>();
        unit.lives = 50.0f;
        // Disabled before its first frame, so the unit neither walks nor fights and its position
        // and lives change only through the manager or the test.
        unit.SetEnabled(false);
        return unit;
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* selectButton = nullptr;
    CharacterManager* manager = nullptr;
    int explosions = 0;
};

TEST_F(BattlefieldInputTest, SetUpHidesTheMarkers) {
    // Tests reach the hidden markers through the manager's own references and not by name, so
    // these have to be set once start-up is over.
    ASSERT_TRUE(CharacterManager::target);
    EXPECT_FALSE(CharacterManager::target->activeSelf());
    ASSERT_TRUE(manager->bombRange);
    EXPECT_FALSE(manager->bombRange->activeSelf());
    EXPECT_FALSE(manager->isPlacingBomb);
}

TEST_F(BattlefieldInputTest, TapDeploymentNeedsGoldAndNoOtherMode) {
    struct Case {
        const char* name;
        int gold;
        bool selection;
        bool bomb;
        int overlay;  // 0 none, 1 deploy mode off, 2 deploy mode on
        bool deploys;
    };
    for (const Case& c : {Case{"plain", 100, false, false, 0, true},
                          Case{"exact price", 30, false, false, 0, true},
                          Case{"too little gold", 29, false, false, 0, false},
                          Case{"selection mode", 100, true, false, 0, false},
                          Case{"aiming the bomb", 100, false, true, 0, false},
                          Case{"overlay, deploy off", 100, false, false, 1, false},
                          Case{"overlay, deploy on", 100, false, false, 2, true}}) {
        // Rebuilding the scene for every case keeps a unit deployed in one case from being counted
        // in the next.
        TearDown();
        SetUp();
        if (c.overlay) {
            auto& overlay = scene().CreateGameObject(kit::MobileOverlay::kObjectName)
                                .AddComponent<kit::MobileOverlay>();
            // The overlay has not started yet when the tap arrives. Its initial value and the
            // static flag get the same setting, so the case holds whichever of the two is in force
            // in that frame.
            overlay.initialDeployMode = c.overlay == 2;
            kit::MobileOverlay::deployMode = c.overlay == 2;
        }
        GameModel::Gold = c.gold;
        CharacterManager::selectionMode = c.selection;
        manager->isPlacingBomb = c.bomb;
        // A deployment takes the full price: 100 becomes 70 and exactly 30 becomes 0, while 29 is
        // refused and stays 29.
        TapWorld({10.0f, 0.0f, 5.0f});
        EXPECT_EQ(DeployedUnits(), c.deploys ? 1 : 0) << c.name;
        EXPECT_EQ(GameModel::Gold, c.deploys ? c.gold - 30 : c.gold) << c.name;
    }
}

TEST_F(BattlefieldInputTest, TapDeployedUnitKeepsItsSizeAndIsNotRegistered) {
    TapWorld({10.0f, 0.0f, 5.0f});
    const auto units = engine::GameObject::FindGameObjectsWithTag(CharacterManager::kKnightTag);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->transform().localScale, glm::vec3(1.0f));
    EXPECT_NEAR(glm::distance(units[0]->transform().position(), glm::vec3(10.0f, 0.0f, 5.0f)), 0.0f, 0.1f);
    EXPECT_TRUE(manager->characterParent && units[0]->transform().parent() == &manager->characterParent->transform());
    // A tap places the unit at once, without the build queue, and leaves it out of the player's
    // unit list. Code that walks that list does not meet units deployed this way.
    EXPECT_TRUE(GameModel::PlayerAllUnits.empty());
    EXPECT_TRUE(manager->buildQueue.empty());
}

TEST_F(BattlefieldInputTest, BombKillsEnemiesWithinHalfItsSizeOnly) {
    // The reach is 20 / 2 = 10 with the limit included: the enemy at 10 dies, the one at 10.2
    // keeps its 50 lives. The own unit stands right at the centre and is spared by its tag, not by
    // distance.
    Character& edge = Unit(CharacterManager::kEnemyTag, {10.0f, 0.0f, 0.0f});   // exactly 10 away
    Character& beyond = Unit(CharacterManager::kEnemyTag, {10.2f, 0.0f, 0.0f});
    Character& own = Unit(CharacterManager::kKnightTag, {0.0f, 0.0f, 0.0f});
    manager->placeBomb();
    TapWorld({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(explosions, 1);
    EXPECT_FLOAT_EQ(edge.lives, 0.0f);
    EXPECT_FLOAT_EQ(beyond.lives, 50.0f);
    EXPECT_FLOAT_EQ(own.lives, 50.0f);
    EXPECT_FALSE(manager->isPlacingBomb);
    EXPECT_FALSE(manager->bombRange->activeSelf());
    EXPECT_EQ(DeployedUnits(), 1);  // the own unit only: the press deployed nothing

    // Nothing limits how often the bomb is used.
    beyond.transform().localPosition = {30.0f, 0.0f, 0.0f};
    manager->placeBomb();
    // The remaining enemy was moved to x = 30, so this drop at x = 25 is 5 units away and within
    // reach.
    TapWorld({25.0f, 0.0f, 0.0f});
    EXPECT_EQ(explosions, 2);
    EXPECT_FLOAT_EQ(beyond.lives, 0.0f);
}

TEST_F(BattlefieldInputTest, MissingExplosionStillDropsTheBomb) {
    // Empties the registry after start-up, so the explosion can no longer be loaded. The effect is
    // optional: the damage and the end of aiming must not depend on it.
    engine::Resources::Clear();
    Character& enemy = Unit(CharacterManager::kEnemyTag, {1.0f, 0.0f, 0.0f});
    manager->placeBomb();
    TapWorld({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(enemy.lives, 0.0f);
    EXPECT_FALSE(manager->isPlacingBomb);
    EXPECT_TRUE(log.Contains("Battlefield input: no explosion: "));
}

TEST_F(BattlefieldInputTest, AimingMovesTheLightAndAPressOnTheInterfaceCancels) {
    manager->placeBomb();
    // Only the pointer moves, without a press, so the light has to follow it in every frame of
    // aiming. It takes x and z from the ground below the pointer but keeps a fixed height.
    engine::Input::SetMousePosition(ScreenOf({20.0f, 0.0f, -8.0f}));
    Step();
    ASSERT_TRUE(manager->bombRange->activeSelf());
    const glm::vec3 aimed = manager->bombRange->transform().position();
    EXPECT_NEAR(aimed.x, 20.0f, 0.1f);
    EXPECT_FLOAT_EQ(aimed.y, CharacterManager::kBombRangeHeight);
    EXPECT_NEAR(aimed.z, -8.0f, 0.1f);
    // The cone angle is the bomb range itself, 20, not the reach of 10 used for the damage.
    EXPECT_FLOAT_EQ(manager->bombRange->GetComponent<engine::Light>()->spotAngle, 20.0f);

    Character& enemy = Unit(CharacterManager::kEnemyTag, {0.0f, 0.0f, 0.0f});
    // The selection button lies in front of the ground: the press cancels, nothing explodes.
    const auto rect = engine::ScreenRectOf(*selectButton);
    ASSERT_TRUE(rect);
    engine::Input::SetMousePosition(rect->Center());
    // The press is stepped by hand because the aim has to end in the frame of the press, before
    // the button is released.
    engine::Input::SetMouseButton(0, true);
    Step();
    EXPECT_FALSE(manager->isPlacingBomb);
    EXPECT_FALSE(manager->bombRange->activeSelf());
    engine::Input::SetMouseButton(0, false);
    Step();
    EXPECT_EQ(explosions, 0);
    EXPECT_FLOAT_EQ(enemy.lives, 50.0f);

    manager->placeBomb();  // a new aim starts at once
    // The enemy that survived the cancelled press stands at the origin and dies now, which shows
    // that cancelling left nothing behind that blocks the next bomb.
    TapWorld({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(enemy.lives, 0.0f);
}

// The gold warning's end once dropped the aim and looked the hidden light up again.
TEST_F(BattlefieldInputTest, AnAimSurvivesTheEndOfAGoldWarning) {
    manager->placeBomb();
    engine::Input::SetMousePosition(ScreenOf({20.0f, 0.0f, -8.0f}));
    Step();
    // With no gold the troop at 30 cannot be paid for. The wait then runs 0.2 s past the end of
    // the warning, so its clean-up has taken place while the aim is still on.
    GameModel::Gold = 0;
    manager->selectUnit(0);  // unaffordable: the warning shows for its time
    StepSeconds(CharacterManager::kGoldWarningSeconds + 0.2f);
    EXPECT_TRUE(manager->isPlacingBomb);
    ASSERT_TRUE(manager->bombRange);
    EXPECT_TRUE(manager->bombRange->activeSelf());
    EXPECT_FALSE(log.Contains("Battlefield input: scene object missing"));
}

TEST_F(BattlefieldInputTest, SelectionModeSwitchesTheOverlayAndClearsMarks) {
    auto& overlay =
        scene().CreateGameObject(kit::MobileOverlay::kObjectName).AddComponent<kit::MobileOverlay>();
    overlay.initialDeployMode = true;
    kit::MobileOverlay::deployMode = true;
    Character& knight = Unit(CharacterManager::kKnightTag, {5.0f, 0.0f, 0.0f});
    // One frame for the overlay to start, so that the changes checked below come from the key
    // press and not from its start-up.
    Step();

    engine::Input::SetKey("space", true);
    Step();
    engine::Input::SetKey("space", false);
    // Entering selection mode turns the button red and switches off both tap deployment and the
    // overlay's camera control, since the same presses and drags now select units.
    EXPECT_TRUE(CharacterManager::selectionMode);
    EXPECT_EQ(selectButton->GetComponent<engine::Image>()->color, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(kit::MobileOverlay::deployMode);
    EXPECT_FALSE(kit::MobileOverlay::camEnabled);

    // A marked unit and a visible target are set by hand, so that leaving the mode has something
    // to clear. The direct call is the same switch the space key uses.
    knight.selected = true;
    CharacterManager::target->SetActive(true);
    manager->selectCharacters();
    EXPECT_FALSE(CharacterManager::selectionMode);
    EXPECT_EQ(selectButton->GetComponent<engine::Image>()->color, engine::Color::white);
    EXPECT_FALSE(knight.selected);
    EXPECT_FALSE(CharacterManager::target->activeSelf());
    EXPECT_TRUE(kit::MobileOverlay::camEnabled);
    EXPECT_FALSE(kit::MobileOverlay::deployMode);  // switching off leaves deploy mode alone
}

TEST_F(BattlefieldInputTest, WithoutOverlaySelectionTouchesNoOverlayFlag) {
    // Entering selection mode with an overlay in the scene would turn this flag off. With none
    // there it has to stay as it was.
    kit::MobileOverlay::deployMode = true;
    manager->selectCharacters();
    EXPECT_TRUE(kit::MobileOverlay::deployMode);
    EXPECT_TRUE(kit::MobileOverlay::camEnabled);
}

TEST_F(BattlefieldInputTest, KeyXClearsEveryMark) {
    Character& a = Unit(CharacterManager::kKnightTag, {5.0f, 0.0f, 0.0f});
    Character& b = Unit(CharacterManager::kKnightTag, {-5.0f, 0.0f, 0.0f});
    a.selected = b.selected = true;
    // Selection mode is off here, so the key clears marks outside that mode too.
    engine::Input::SetKey("x", true);
    Step();
    EXPECT_FALSE(a.selected);
    EXPECT_FALSE(b.selected);
}

TEST_F(BattlefieldInputTest, TapTogglesAUnitAndShowsItsMark) {
    Character& knight = Unit(CharacterManager::kKnightTag, {15.0f, 0.0f, 10.0f});
    engine::GameObject& mark = scene().CreateGameObject("selected object", &knight.transform());
    // The mark is a separate object the unit points to. The tests check the selected flag right
    // after the tap and the mark one frame later, when it has caught up with the flag.
    knight.selectedObject = &mark;
    Character& enemy = Unit(CharacterManager::kEnemyTag, {-15.0f, 0.0f, 10.0f});
    manager->selectCharacters();

    TapWorld({15.5f, 0.0f, 10.0f});  // a finger's width off the unit still picks it
    EXPECT_TRUE(knight.selected);
    Step();
    EXPECT_TRUE(mark.activeSelf());
    TapWorld({15.0f, 0.0f, 10.0f});
    EXPECT_FALSE(knight.selected);
    Step();
    EXPECT_FALSE(mark.activeSelf());

    TapWorld({-15.0f, 0.0f, 10.0f});
    EXPECT_FALSE(enemy.selected);  // the opponent's units are never marked
    // The one unit counted is the test's own knight: none of the taps in selection mode deployed
    // anything, although there was gold for it.
    EXPECT_EQ(DeployedUnits(), 1);
}

TEST_F(BattlefieldInputTest, DragMarksTheUnitsInsideTheBox) {
    Character& inside = Unit(CharacterManager::kKnightTag, {5.0f, 0.0f, 5.0f});
    Character& outside = Unit(CharacterManager::kKnightTag, {30.0f, 0.0f, 5.0f});
    manager->selectCharacters();
    const glm::vec2 from = ScreenOf({0.0f, 0.0f, 0.0f});
    const glm::vec2 to = ScreenOf({10.0f, 0.0f, 10.0f});
    // The frame of the press fixes the first corner of the box, the moves in fifths stretch it to
    // the second, and the release marks what lies inside. The box covers 0 to 10 on both ground
    // axes, so the unit at (5, 5) is in and the one at x = 30 is out.
    engine::Input::SetMousePosition(from);
    engine::Input::SetMouseButton(0, true);
    Step();
    for (int i = 1; i <= 5; ++i) {
        engine::Input::SetMousePosition(from + (to - from) * (static_cast<float>(i) / 5.0f));
        Step();
    }
    engine::Input::SetMouseButton(0, false);
    Step();
    EXPECT_TRUE(inside.selected);
    EXPECT_FALSE(outside.selected);
}

TEST_F(BattlefieldInputTest, TapOnGroundSendsTheMarkedUnits) {
    Character& knight = Unit(CharacterManager::kKnightTag, {5.0f, 0.0f, 5.0f});
    manager->selectCharacters();
    TapWorld({-20.0f, 0.0f, 12.0f});  // nobody marked yet: no order, no marker
    EXPECT_FALSE(CharacterManager::target->activeSelf());

    // The same tap as before, now with a marked unit: the order and the target marker depend on a
    // selection being there, not on the place tapped.
    knight.selected = true;
    TapWorld({-20.0f, 0.0f, 12.0f});
    EXPECT_TRUE(CharacterManager::target->activeSelf());
    EXPECT_NEAR(glm::distance(CharacterManager::clickedPos, glm::vec3(-20.0f, 0.0f, 12.0f)), 0.0f, 0.1f);
    EXPECT_NEAR(glm::distance(CharacterManager::target->transform().position(), CharacterManager::clickedPos), 0.0f, 1e-3f);
}

TEST_F(BattlefieldInputTest, PointedMoveFollowsTheButtonTheOverlayAsksFor) {
    Character& knight = Unit(CharacterManager::kKnightTag, {5.0f, 0.0f, 5.0f});
    knight.selected = true;
    auto& probe = scene().CreateGameObject("Probe").AddComponent<MoveProbe>();
    probe.unit = &knight;
    // The pointer is placed once and stays there, so the presses below differ only in the button
    // and the modes.
    engine::Input::SetMousePosition(ScreenOf({-7.0f, 0.0f, 3.0f}));
    // Presses `button` for one frame: whether that frame brought the unit a move order.
    auto pressBrings = [&](int button) {
        engine::Input::SetMouseButton(button, true);
        Step();
        // Saved before the release frame, in which the probe's Update would overwrite it.
        const bool ordered = probe.ordered;
        engine::Input::SetMouseButton(button, false);
        Step();
        return ordered;
    };

    EXPECT_FALSE(pressBrings(1));  // selection mode off: no order
    CharacterManager::selectionMode = true;
    EXPECT_FALSE(pressBrings(0));  // without the overlay the primary button is no order
    ASSERT_TRUE(pressBrings(1));
    EXPECT_NEAR(glm::distance(probe.point, glm::vec3(-7.0f, 0.0f, 3.0f)), 0.0f, 0.1f);
    EXPECT_TRUE(CharacterManager::target->activeSelf());
    EXPECT_NEAR(glm::distance(CharacterManager::clickedPos, probe.point), 0.0f, 1e-4f);
    // The press that worked above fails once the unit is unmarked: selection mode alone gives it
    // no order.
    knight.selected = false;
    EXPECT_FALSE(pressBrings(1));
    knight.selected = true;

    // With the overlay the primary button moves, and only in its move-selection mode.
    scene().CreateGameObject(kit::MobileOverlay::kObjectName).AddComponent<kit::MobileOverlay>();
    // The secondary button, which gave the order a moment ago, stops doing so as soon as an
    // overlay is in the scene.
    EXPECT_FALSE(pressBrings(1));
    EXPECT_FALSE(pressBrings(0));
    kit::MobileOverlay::moveSelectionMode = true;
    EXPECT_TRUE(pressBrings(0));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Frames without a pointer event ask neither the physics world nor the interface; the frames
// that read the answers ask once each: a press, the release of a selection press, and every
// frame of aiming.
TEST_F(BattlefieldInputTest, OnlyFramesThatReadThePointerAskThePhysicsAndTheInterface) {
    // The member initialisers read the counters when an object is created, so declaring an Asked
    // takes the snapshot and since() gives what was asked after that point. Its place among the
    // steps therefore matters.
    struct Asked {
        std::uint64_t rays = engine::Physics::raycastCount();
        std::uint64_t interface = engine::EventSystem::pointerQueryCount();
    };
    const auto since = [](const Asked& before) {
        return std::pair{engine::Physics::raycastCount() - before.rays,
                         engine::EventSystem::pointerQueryCount() - before.interface};
    };
    const glm::vec2 onGround = ScreenOf({10.0f, 0.0f, 10.0f});
    engine::Input::SetMousePosition(onGround);

    Asked idle;
    StepFrames(30);
    // The pointer already rests on the ground during these 30 frames, so its position alone must
    // not cause a ray cast or an interface query.
    EXPECT_EQ(since(idle), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));

    Asked press;
    engine::Input::SetMouseButton(0, true);
    Step();
    // Exactly one ray, since its answer is shared within the frame. The interface may be asked
    // more than once, so only a lower limit is checked.
    EXPECT_EQ(since(press).first, 1u);
    EXPECT_GE(since(press).second, 1u);
    engine::Input::SetMouseButton(0, false);
    Step();
    // Taken after the release frame, so the ten frames counted contain neither edge of the button.
    Asked afterDeploy;
    StepFrames(10);
    EXPECT_EQ(since(afterDeploy), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));

    manager->placeBomb();
    Asked aiming;
    StepFrames(5);
    // Five frames of aiming cost five rays, one each, even though the pointer does not move.
    EXPECT_EQ(since(aiming).first, 5u);  // the marker follows the pointer
    EXPECT_TRUE(manager->bombRange->activeSelf());

    // Aiming is ended by hand instead of with a press, which would drop the bomb and add queries
    // of its own.
    manager->isPlacingBomb = false;
    manager->selectCharacters();
    engine::Input::SetMouseButton(0, true);
    Step();
    StepFrames(5);  // held: a drag needs the pointer only
    // The snapshot comes after the press and the held frames, so the single ray below belongs to
    // the release, where the tap looks up what lies under the pointer.
    Asked release;
    engine::Input::SetMouseButton(0, false);
    Step();
    EXPECT_EQ(since(release).first, 1u);
    Asked afterRelease;
    StepFrames(10);
    EXPECT_EQ(since(afterRelease), (std::pair<std::uint64_t, std::uint64_t>{0, 0}));
}

}  // namespace
}  // namespace game
