// The first mission's tutorial: its four steps driven by the battle camera, the unit-button
// counters and the attack order; silent in every other mission.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/battle/enemy_castle_visuals.h"
#include "game/battle/game_model.h"
#include "game/battle/player_castle_visuals.h"
#include "game/command/inertia.h"
#include "game/command/tutorial_arrow_first_mission.h"
#include "game/command/tutorial_controller.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Camera limits, read from the x of two marker transforms. With these values the swipe turns once
// the camera is past 93, and coming back to 9.9 finishes it.
constexpr float kMinX = 0.0f;
constexpr float kMaxX = 100.0f;

// SetUp leaves the scene without a battle; each test that needs one calls BuildBattle with its own
// mission and camera start.
class TutorialControllerTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The counters are static and outlive the scene, so presses counted in one test would
        // otherwise finish steps in the next.
        TutorialController::TrainedGoldMiners = 0;
        TutorialController::TrainedSoldiers = 0;
    }

    // The mission, castles and camera exist before the controller is added, and its widget fields
    // are filled before the first step, so its first frame finds everything in place.
    void BuildBattle(int locationIndex, int zone, float cameraX = 50.0f) {
        GameModel::CurrentLocationIndex = locationIndex;
        GameModel::SetLastPlayedZone(zone);

        auto& player = scene().CreateGameObject("Player castle").AddComponent<PlayerCastleVisuals>();
        player.CameraMinX = &scene().CreateGameObject("Camera min").transform();
        player.CameraMinX->localPosition.x = kMinX;
        auto& enemy = scene().CreateGameObject("Enemy castle").AddComponent<EnemyCastleVisuals>();
        enemy.CameraMaxX = &scene().CreateGameObject("Camera max").transform();
        enemy.CameraMaxX->localPosition.x = kMaxX;

        cameraObject = &scene().CreateGameObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().localPosition.x = cameraX;
        cameraObject->AddComponent<engine::Camera>();
        auto& inertia = cameraObject->AddComponent<Inertia>();
        inertia.refObject = &cameraObject->transform();
        inertia.inputMode = Inertia::InputMode::Mouse;

        auto object = [this](const char* name) { return &scene().CreateGameObject(name); };
        gameUI = object("Game UI");
        unitActions = object("Unit actions");
        tutorial = &scene().CreateGameObject("Tutorial").AddComponent<TutorialController>();
        tutorial->_tutorialTextPanel = object("Text panel");
        tutorial->_tutorialText = &tutorial->_tutorialTextPanel->AddComponent<engine::Text>();
        tutorial->_castleIcons = object("Castle icons");
        tutorial->_arrowSwipeR = object("Swipe right");
        tutorial->_arrowSwipeL = object("Swipe left");
        tutorial->_arrowGoldMiner = object("Gold miner arrow");
        tutorial->_arrowSoldier = object("Soldier arrow");
        tutorial->_arrowAttack = object("Attack arrow");
        tutorial->_gameUI = gameUI;
        tutorial->_unitActions = unitActions;
    }

    // Writes the position directly instead of simulating a swipe, then runs one frame so that the
    // controller can react to it.
    void MoveCamera(float x) {
        cameraObject->transform().localPosition.x = x;
        Step();
    }

    // Arrows, icons and the text panel that are showing.
    int Shown() const {
        // The game UI and the unit actions are left out on purpose: they are hidden and shown by
        // rules of their own, so a count of 0 means only that the tutorial's own hints are gone.
        int shown = 0;
        for (const auto& object : {tutorial->_tutorialTextPanel, tutorial->_castleIcons,
                                   tutorial->_arrowSwipeR, tutorial->_arrowSwipeL,
                                   tutorial->_arrowGoldMiner, tutorial->_arrowSoldier,
                                   tutorial->_arrowAttack})
            if (object && object->activeSelf()) ++shown;
        return shown;
    }
    std::string Text() const { return tutorial->_tutorialText->text; }
    // A step is a pointer to the member function that runs it, so the current step is known by
    // comparing it with that method.
    bool At(TutorialController::Step step) const { return tutorial->currentStep() == step; }

    // Pans over and back, then waits for the gold-miner step.
    void FinishPanning() {
        // 1.6 s is enough for the swipe step to begin. Then x = 95 is past the turning point of
        // 93, x = 5 is close enough to the left bound to end the step, and the last wait covers
        // the one-second delay plus a frame.
        StepSeconds(1.6f);
        MoveCamera(kMaxX - 5.0f);
        MoveCamera(kMinX + 5.0f);
        StepSeconds(1.0f + kDt);
    }

    engine::GameObject* cameraObject = nullptr;
    engine::GameObject* gameUI = nullptr;
    engine::GameObject* unitActions = nullptr;
    TutorialController* tutorial = nullptr;
};

TEST_F(TutorialControllerTest, OutsideTheFirstMissionNothingShowsAndNothingHides) {
    struct Case { int location; int zone; };
    // The tutorial needs both location 0 and zone 0; each case breaks just one of the two.
    for (auto [location, zone] : {Case{1, 0}, Case{0, 1}}) {
        // Stands for presses left over from an earlier battle; the check at the end of the case
        // expects them cleared even though no tutorial runs.
        TutorialController::TrainedSoldiers = 5;
        BuildBattle(location, zone);
        StepSeconds(3.0f);
        EXPECT_EQ(Shown(), 0) << location << "/" << zone;
        EXPECT_TRUE(gameUI->activeSelf());
        EXPECT_TRUE(unitActions->activeSelf());
        EXPECT_EQ(GameModel::OnPlayerAttackStart.Count(), 0);
        EXPECT_EQ(TutorialController::TrainedSoldiers, 0);  // reset in every mission
        // Called by hand to give the next case an empty scene. The last SetUp is paired with the
        // TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialControllerTest, FirstMissionWalksThroughTheFourSteps) {
    BuildBattle(0, 0);
    Step();
    EXPECT_FALSE(unitActions->activeSelf());
    EXPECT_EQ(GameModel::OnPlayerAttackStart.Count(), 1);
    StepSeconds(0.1f);
    EXPECT_FALSE(gameUI->activeSelf());
    gameUI->SetActive(true);  // the battle shows its controls as the start panel fades
    // About 1.55 s have now passed: the swipe step is up, while the second hiding of the game UI,
    // at 1.6 s, is still to come.
    StepSeconds(1.45f);
    EXPECT_TRUE(At(&TutorialController::ActionTutorialSwipeLR));
    EXPECT_TRUE(tutorial->_arrowSwipeR->activeSelf());
    EXPECT_TRUE(tutorial->_castleIcons->activeSelf());
    EXPECT_EQ(Text(), "滑动!");
    StepSeconds(0.1f);
    EXPECT_FALSE(gameUI->activeSelf());  // hidden again at 1.6 s

    // The comparison is strict: 93 itself doesn't turn the arrows, 93.1 does.
    MoveCamera(kMaxX - 7.0f);  // not past the bound less 7 yet
    EXPECT_FALSE(tutorial->needToSwipeBack());
    MoveCamera(kMaxX - 6.9f);
    EXPECT_TRUE(tutorial->needToSwipeBack());
    EXPECT_FALSE(tutorial->_arrowSwipeR->activeSelf());
    EXPECT_TRUE(tutorial->_arrowSwipeL->activeSelf());
    // Ending a step clears its hints in the same frame and leaves NoAction in place until the next
    // step begins a second later.
    MoveCamera(kMinX + 9.9f);
    EXPECT_TRUE(At(&TutorialController::NoAction));
    EXPECT_EQ(Shown(), 0);

    StepSeconds(1.0f + kDt);
    EXPECT_TRUE(At(&TutorialController::ActionBuildGoldMiner));
    EXPECT_TRUE(gameUI->activeSelf());
    EXPECT_TRUE(tutorial->_arrowGoldMiner->activeSelf());
    EXPECT_EQ(Text(), "训练2名镭矿工  ");
    // The counter is written directly in place of two button presses; the step looks only at this
    // number.
    TutorialController::TrainedGoldMiners = 2;
    Step();
    EXPECT_EQ(Shown(), 0);
    StepSeconds(1.0f + kDt);
    EXPECT_TRUE(At(&TutorialController::ActionBuildSoldiers));
    EXPECT_EQ(Text(), "训练3名战士  ");
    EXPECT_TRUE(tutorial->_arrowSoldier->activeSelf());
    TutorialController::TrainedSoldiers = 3;
    Step();
    EXPECT_TRUE(At(&TutorialController::NoAction));

    // The tactic buttons come back about 26 s after the soldier step ends: still hidden after 25.9
    // s, shown after 26.1 s. The attack step follows roughly a second later.
    StepSeconds(25.9f);
    EXPECT_FALSE(unitActions->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(unitActions->activeSelf());
    EXPECT_FALSE(tutorial->_arrowAttack->activeSelf());
    StepSeconds(1.0f);
    EXPECT_TRUE(At(&TutorialController::ActionAttack));
    EXPECT_TRUE(tutorial->_arrowAttack->activeSelf());
    EXPECT_FALSE(tutorial->_tutorialTextPanel->activeSelf());  // the attack step has no text

    // No frame is stepped before the checks, so the step has to end inside the event call itself.
    GameModel::OnPlayerAttackStart.Invoke();
    EXPECT_TRUE(At(&TutorialController::NoAction));
    EXPECT_EQ(Shown(), 0);
}

TEST_F(TutorialControllerTest, AnAttackBeforeTheAttackStepEndsNothing) {
    BuildBattle(0, 0);
    FinishPanning();
    // Both goals are met while the gold-miner step is still running, so the soldier step starts
    // with its count already full.
    TutorialController::TrainedGoldMiners = 2;
    TutorialController::TrainedSoldiers = 3;  // soldier presses made early count
    Step();
    StepSeconds(0.9f);
    // The delayed call starts the step after the frames' updates: step until it is there.
    for (int frame = 0; frame < 30 && !At(&TutorialController::ActionBuildSoldiers); ++frame) Step();
    ASSERT_TRUE(At(&TutorialController::ActionBuildSoldiers));
    Step();
    EXPECT_TRUE(At(&TutorialController::NoAction));  // ended on its first frame

    // 26.5 s falls between the return of the buttons at about 26 s and the attack step at about 27
    // s. The attack fired here must not be remembered: 0.6 s later the step still starts and shows
    // its arrow.
    StepSeconds(26.5f);  // tactic buttons are back, the attack step not yet
    GameModel::OnPlayerAttackStart.Invoke();
    StepSeconds(0.6f);
    EXPECT_TRUE(At(&TutorialController::ActionAttack));
    EXPECT_TRUE(tutorial->_arrowAttack->activeSelf());
}

TEST_F(TutorialControllerTest, CameraAlreadyAtTheEnemyCastleTurnsTheArrowsAtOnce) {
    // The camera starts at 100, already past 93, so the arrows turn without any movement.
    BuildBattle(0, 0, kMaxX);
    StepSeconds(1.6f);
    EXPECT_TRUE(tutorial->needToSwipeBack());
    EXPECT_FALSE(tutorial->_arrowSwipeR->activeSelf());
    EXPECT_TRUE(tutorial->_arrowSwipeL->activeSelf());
}

TEST_F(TutorialControllerTest, PressesAreCountedWhateverTheGold) {
    BuildBattle(0, 0);
    FinishPanning();
    ASSERT_TRUE(At(&TutorialController::ActionBuildGoldMiner));
    // One press short of the two needed, so the step has to stay. No gold is set up in this test;
    // the counter alone decides.
    TutorialController::TrainedGoldMiners = 1;
    Step();
    EXPECT_TRUE(At(&TutorialController::ActionBuildGoldMiner));
    TutorialController::TrainedGoldMiners = 2;
    Step();
    EXPECT_TRUE(At(&TutorialController::NoAction));
}

TEST_F(TutorialControllerTest, DisabledControllerLeavesTheAttackEvent) {
    BuildBattle(0, 0);
    Step();
    ASSERT_EQ(GameModel::OnPlayerAttackStart.Count(), 1);
    // The event is static and outlives the controller, so a subscription left behind would still
    // be called after the object is gone.
    tutorial->gameObject().SetActive(false);
    EXPECT_EQ(GameModel::OnPlayerAttackStart.Count(), 0);
}

class TutorialArrowFirstMissionTest : public engine::testing::SceneTest {};

TEST_F(TutorialArrowFirstMissionTest, GoesForGoodAtTheFirstMissionPress) {
    engine::GameObject& arrow = scene().CreateGameObject("Arrow");
    arrow.AddComponent<TutorialArrowFirstMission>();
    StepFrames(2);
    EXPECT_TRUE(engine::GameObject::Find("Arrow"));
    // One press does two things: the arrow is gone after the next step, and a flag is set that
    // keeps later arrows away. The arrow also has to leave the event.
    GameModel::OnPressMissionInvoke();
    Step();
    EXPECT_FALSE(engine::GameObject::Find("Arrow"));
    EXPECT_TRUE(GameModel::FirstMissionPressed());
    EXPECT_EQ(GameModel::OnPressMission.Count(), 0);
}

TEST_F(TutorialArrowFirstMissionTest, NeverShowsAfterAPressOrTheWonTutorial) {
    struct Case { bool pressed; bool finished; bool stays; };
    for (auto [pressed, finished, stays] :
         {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        // Both flags are written in every round, so no case depends on the one before it. Either
        // flag alone is enough to remove the arrow.
        GameModel::SetFirstMissionPressed(pressed);
        GameModel::SetTutorialFinished(finished);
        scene().CreateGameObject("Arrow").AddComponent<TutorialArrowFirstMission>();
        StepFrames(2);
        EXPECT_EQ(engine::GameObject::Find("Arrow") != nullptr, stays) << pressed << finished;
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace game
