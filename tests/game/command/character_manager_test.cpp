// The production queue: unit buttons, paying and queueing, building one unit at a time, units
// coming out at the gate, button tints and badges, and the gold display with its notices.
#include "game/command/character_manager.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/battle/player_castle_visuals.h"
#include "game/campaign/location_info.h"
#include "game/command/button_stats.h"
#include "game/command/character_build_slider_progress.h"
#include "game/command/game_sounds.h"
#include "game/command/sounds_group.h"
#include "game/command/tutorial_controller.h"
#include "support/scene_test.h"

namespace game {
namespace {

namespace ui = engine::ui;

// Runs the production queue in a small scene built from code and checks what a player would notice
// after presses and elapsed time. A test sets the location first if it needs another one, then
// creates the manager, lets it start and waits for the buttons, and only then presses or calls
// selectUnit. Gold, victory, defeat and the tutorial counters are static state shared with the
// manager, so tests both set and read them directly. Most waits run about 0.1 s past a build or
// notice time, so that frame rounding cannot decide a result.
constexpr int kRosterSize = 7;
// Indexed by roster position and deliberately unsorted. All seven together cost 665, so the usual
// 1000 gold buys each unit once.
constexpr int kPrices[kRosterSize] = {45, 30, 20, 120, 70, 80, 300};
// Away from the origin, so a unit that missed the gate and stayed at the origin fails the position
// checks.
const glm::vec3 kGate{-60.0f, 0.0f, 5.0f};
const engine::Color kHighlight{1.0f, 0.5f, 0.0f, 1.0f};
// The tint expected on a button whose unit is neither affordable nor queued.
const engine::Color kGrey{0.7f, 0.7f, 0.7f, 1.0f};

// At namespace scope because the delegate is bound to a plain function, which has no fixture to
// count in. SetUp sets it back to zero.
int gDefenseStarts = 0;
void CountDefenseStart() {
    ++gDefenseStarts;
}

// The smallest unit button that meets the production queue's contract.
void BuildTestButton(engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    auto& face = root.AddComponent<engine::Image>();
    root.AddComponent<engine::Outline>();
    root.AddComponent<engine::Button>().targetGraphic = &face;
    auto& stats = root.AddComponent<buttonStats>();
    // Created before the badge's text: the roster order test reads the first Text it finds under a
    // button and expects the price there.
    ui::CreateText(root, "Price", "", ui::Stretch());
    auto& slider = ui::CreateSlider(root, "Progress", ui::Stretch());
    slider.gameObject().AddComponent<CharacterBuildSliderProgress>()._slider = &slider;
    auto& badge = ui::CreateImage(root, "Badge", ui::Stretch());
    stats.BuildQueueVisuals = &badge.gameObject();
    stats.BuildQueueText = &ui::CreateText(badge.gameObject(), "Count", "", ui::Stretch());
    // buttonStats looks for a direct child of this name when it starts and logs an error line if
    // there is none.
    ui::CreateObject(root, "Stats");
}

// Holds the scene that the manager expects and shortcuts to what it creates. SetUp makes
// everything except the manager, so a test can still change the location or remove scene content
// before BuildQueue or StartBattle. Helpers that take a button index work only after the buttons
// exist.
class CharacterManagerTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        gDefenseStarts = 0;
        // These flags and the counters below are static and would otherwise carry over from an
        // earlier test in the same process.
        Manager::gameOver = Manager::victory = false;
        TutorialController::TrainedGoldMiners = TutorialController::TrainedSoldiers = 0;
        GameModel::CurrentLocationIndex = 1;  // not the first mission unless a test says so
        SetLocation(kRosterSize, 1000);

        for (int i = 0; i < kRosterSize; ++i)
            units.push_back(engine::Resources::Register(
                "TestUnits/Unit" + std::to_string(i), [](engine::GameObject& root) {
                    root.SetTag("Knight");
                    // Rotation and scale differ from the defaults, so a test can tell whether a
                    // new unit keeps the template's values: a doubled scale must give 3.0, not
                    // 2.0.
                    root.transform().localRotation = engine::EulerToQuat({0.0f, 90.0f, 0.0f});
                    root.transform().localScale = {1.5f, 1.5f, 1.5f};
                }));
        buttonTemplate = engine::Resources::Register("TestUI/UnitButton", BuildTestButton);
        effectTemplate =
            engine::Resources::Register("TestEffects/NewUnit", [](engine::GameObject&) {});

        // These objects go by name, and the manager looks for them when it starts. A renamed or
        // inactive gold warning is logged as missing.
        engine::GameObject& canvas = ui::CreateCanvas(scene(), "Canvas");
        ui::CreateObject(canvas, "Character buttons");
        ui::CreateText(canvas, "gold text", "", ui::Stretch());
        ui::CreateText(canvas, "added gold text", "", ui::Stretch());
        ui::CreateText(canvas, "gold warning", "Not enough gold!", ui::Stretch());
        scene().CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

        engine::GameObject& castle = scene().CreateGameObject("Player castle");
        auto& visuals = castle.AddComponent<PlayerCastleVisuals>();
        engine::GameObject& gate = scene().CreateGameObject("Gate", &castle.transform());
        // The castle stays at the origin without rotation, so this local position is also the
        // world position that units are compared with.
        gate.transform().localPosition = kGate;
        visuals.GatePosPlayer = &gate.transform();

        BuildSounds();
    }

    // Replaces the location and restarts the game state, gold included. Call it before the manager
    // starts, because the number of buttons follows from the location's unit count.
    void SetLocation(int availableUnits, int startGold) {
        GameModel::LocationInfo = std::make_shared<LocationInfo>("test", 0, 0, 0, 0, "",
                                                                 availableUnits, startGold, false);
        GameModel::StartGame();
    }

    // Sources with long clips: a started sound still plays when the test looks.
    engine::AudioSource& Source(const std::string& name) {
        auto& source = scene().CreateGameObject(name).AddComponent<engine::AudioSource>();
        // With this off, isPlaying() is true only after something has played the source.
        source.playOnAwake = false;
        source.clip = engine::AudioClip::Create(name, 100.0f);
        return source;
    }
    void BuildSounds() {
        auto& sounds = scene().CreateGameObject("Game sounds").AddComponent<GameSounds>();
        buttonSound = &Source("Button");
        robotSound = &Source("Robot");
        goblinSound = &Source("Goblin");
        soldierVoice = &Source("Soldier voice");
        auto& group = scene().CreateGameObject("Soldier ready").AddComponent<SoundsGroup>();
        // One clip and one source leave the group no choice, so soldierVoice alone shows whether
        // the soldier call played and at which pitch.
        group._soundClips.push_back(engine::AudioClip::Create("Soldier", 100.0f));
        group._audioSource.push_back(soldierVoice);
        sounds._buttonSound = buttonSound;
        sounds._robotReadySound = robotSound;
        sounds._goblinReadySound = goblinSound;
        sounds._soldierReadySound = &group;
    }
    // The clips last 100 s and do not run out during a test, so a test that checks several sounds
    // in turn has to silence the previous one.
    void StopSounds() {
        for (auto* source : {buttonSound, robotSound, goblinSound, soldierVoice}) source->Stop();
    }
    // Leaves out the button sound, which a press starts and which is still playing when the unit
    // comes out.
    bool AnyReadySound() const {
        return robotSound->isPlaying() || goblinSound->isPlaying() || soldierVoice->isPlaying();
    }

    // The production queue with the test roster; `buildTimes` empty: 1 s each.
    CharacterManager& BuildQueue(std::vector<float> buildTimes = {}, int rosterSize = kRosterSize) {
        auto& object = scene().CreateGameObject("Character manager");
        manager = &object.AddComponent<CharacterManager>();
        for (int i = 0; i < rosterSize; ++i) {
            Troop troop;
            troop.deployableTroops = units[static_cast<std::size_t>(i)];
            troop.troopCosts = kPrices[i];
            // A list that is not empty needs an entry for each roster position, because the index
            // is not checked.
            troop.buildTime = buildTimes.empty() ? 1.0f : buildTimes[static_cast<std::size_t>(i)];
            troop.buttonImage = engine::Sprite::Create("Picture" + std::to_string(i), {64, 64});
            manager->troops.push_back(std::move(troop));
        }
        manager->button = buttonTemplate;
        manager->buttonHighlight = kHighlight;
        manager->newUnitEffect = effectTemplate;
        return *manager;
    }
    // Start, then the delayed creation of the unit buttons.
    CharacterManager& StartBattle(std::vector<float> buildTimes = {}) {
        BuildQueue(std::move(buildTimes));
        // The buttons come 0.02 s after the start, so 0.05 s covers the start, the delay and some
        // frame rounding.
        StepSeconds(0.05f);
        return *manager;
    }

    // Finds hidden objects too, which the notices need since they are inactive for most of a test.
    // Gives null when the name is absent.
    engine::GameObject* Object(const std::string& name) {
        return scene().FindIncludingInactive(name);
    }
    // Requires that entry i has a button. Entries at or beyond the location's unit count have
    // none, even though they are in the roster.
    engine::GameObject& ButtonObject(int i) {
        return manager->troops[static_cast<std::size_t>(i)].button->gameObject();
    }
    buttonStats& Stats(int i) { return *ButtonObject(i).GetComponent<buttonStats>(); }
    bool BadgeShown(int i) { return Stats(i).BuildQueueVisuals->activeSelf(); }
    std::string BadgeText(int i) { return Stats(i).BuildQueueText->text; }
    engine::Slider& SliderOf(int i) {
        // The true includes inactive children: the slider is hidden unless its unit is in
        // production.
        return *ButtonObject(i).GetComponentInChildren<engine::Slider>(true);
    }
    engine::Color Tint(int i) { return ButtonObject(i).GetComponent<engine::Image>()->color; }
    // The units under "Characters", by template name, in the order they came out.
    std::vector<std::string> UnitsOut() {
        std::vector<std::string> names;
        for (engine::Transform* child : manager->characterParent->transform().children())
            if (!child->gameObject().IsDestroyPending())
                names.push_back(child->gameObject().name());
        return names;
    }

    std::vector<engine::PrefabRef> units;
    engine::PrefabRef buttonTemplate;
    engine::PrefabRef effectTemplate;
    // Null until BuildQueue runs. The first mission test relies on that to start the battle only
    // once.
    CharacterManager* manager = nullptr;
    engine::AudioSource* buttonSound = nullptr;
    engine::AudioSource* robotSound = nullptr;
    engine::AudioSource* goblinSound = nullptr;
    engine::AudioSource* soldierVoice = nullptr;
};

TEST_F(CharacterManagerTest, StartAnnouncesDefendPublishesAndHidesTheNotices) {
    // Starts from the other tactic, so that finding Defend later proves the start has set it.
    GameModel::PlayerTactic = TacticTypes::Attack;
    GameModel::OnPlayerDefenseStart.Subscribe(engine::Delegate::Of<&CountDefenseStart>());
    BuildQueue();
    ASSERT_NE(Object("Characters"), nullptr) << "made when the component is created";
    // Instance is filled by the start and not by the creation, unlike the "Characters" object
    // checked above.
    EXPECT_FALSE(CharacterManager::Instance);
    Step();
    // The event is static. Left subscribed, the counter would also run for managers started by
    // later tests.
    GameModel::OnPlayerDefenseStart.Clear();

    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Defend);
    EXPECT_EQ(gDefenseStarts, 1);
    EXPECT_TRUE(CharacterManager::Instance.Is(manager));
    EXPECT_FALSE(Object("added gold text")->activeSelf());
    EXPECT_FALSE(Object("gold warning")->activeSelf());
    EXPECT_TRUE(manager->IsProductionIdle());
    EXPECT_EQ(Object("Character buttons")->transform().childCount(), 0)
        << "the buttons come 0.02 s later";
    StepSeconds(0.05f);
    EXPECT_EQ(Object("Character buttons")->transform().childCount(), kRosterSize);
    EXPECT_EQ(log.Count("CharacterManager"), 0);
}

TEST_F(CharacterManagerTest, ButtonsForTheLocationsUnitsInRosterOrder) {
    SetLocation(3, 1000);
    BuildQueue().highlightSelectedButton = true;
    StepSeconds(0.05f);

    engine::Transform& list = Object("Character buttons")->transform();
    ASSERT_EQ(list.childCount(), 3) << "entries from the location's count on get no button";
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& button = list.GetChild(i)->gameObject();
        // The name is what a click turns back into a roster index, so it must be the plain number.
        EXPECT_EQ(button.name(), std::to_string(i));
        EXPECT_TRUE(manager->troops[static_cast<std::size_t>(i)].button.Is(
            button.GetComponent<engine::Button>()));
        EXPECT_EQ(button.GetComponentInChildren<engine::Text>(true)->text,
                  std::to_string(kPrices[i]));
        EXPECT_EQ(button.GetComponent<engine::Image>()->sprite,
                  manager->troops[static_cast<std::size_t>(i)].buttonImage);
        auto* outline = button.GetComponent<engine::Outline>();
        EXPECT_EQ(outline->effectColor, kHighlight);
        EXPECT_EQ(outline->enabled(), i == 0) << "only the first is outlined at the start";
        EXPECT_FALSE(BadgeShown(i));
        EXPECT_FALSE(SliderOf(i).gameObject().activeSelf());
    }
    // The fourth entry is in the roster, but the location offers only three unit types.
    EXPECT_FALSE(manager->troops[3].button);
    EXPECT_EQ(manager->characterBuildSliders.size(), 3u);
    EXPECT_EQ(manager->characterButtonStatsList.size(), 3u);
}

TEST_F(CharacterManagerTest, OutlinesStayOffWithoutHighlighting) {
    StartBattle();
    for (int i = 0; i < kRosterSize; ++i)
        EXPECT_FALSE(ButtonObject(i).GetComponent<engine::Outline>()->enabled()) << i;
}

TEST_F(CharacterManagerTest, RosterShorterThanTheLocationIsLoggedAndOnlyItsEntriesGetButtons) {
    // Nine unit types against seven roster entries: the smaller number has to limit the buttons,
    // or the roster would be read past its end.
    SetLocation(9, 1000);
    StartBattle();
    EXPECT_EQ(Object("Character buttons")->transform().childCount(), kRosterSize);
    EXPECT_EQ(log.Count("CharacterManager: roster shorter than the location's unit types: 7"), 1);
}

TEST_F(CharacterManagerTest, AClickSelectsTheUnitNamedByTheButton) {
    StartBattle();
    ASSERT_TRUE(manager->troops[2].button->Click());
    EXPECT_EQ(manager->selectedUnit, 2);
    EXPECT_EQ(manager->buildQueue, std::vector<std::int32_t>{2});

    // Renaming after creation shows that the index is read from the name at the click. "four"
    // gives no number, so the purchase is dropped and the queue keeps its single entry.
    ButtonObject(4).SetName("four");
    manager->troops[4].button->Click();
    EXPECT_EQ(manager->buildQueue, std::vector<std::int32_t>{2});
    EXPECT_TRUE(log.Contains("CharacterManager: unit button name is not a number: four"));
}

TEST_F(CharacterManagerTest, TheHighlightMovesToTheButtonThatHoldsTheSelection) {
    BuildQueue().highlightSelectedButton = true;
    StepSeconds(0.05f);
    // Calling selectUnit directly bypasses the pointer click, so the event system's selection is
    // set by hand. It has to come first, because the outline goes to the button that holds it.
    engine::EventSystem::current()->SetSelectedGameObject(&ButtonObject(3));
    manager->selectUnit(3);
    for (int i = 0; i < kRosterSize; ++i)
        EXPECT_EQ(ButtonObject(i).GetComponent<engine::Outline>()->enabled(), i == 3) << i;
}

TEST_F(CharacterManagerTest, IndexOutsideTheRosterIsLoggedAndIgnored) {
    StartBattle();
    // The nearest invalid index on each side: -1 before the first entry and 7 after the last one,
    // 6.
    for (int index : {-1, kRosterSize}) {
        manager->selectUnit(index);
        EXPECT_TRUE(log.Contains("CharacterManager: no roster entry " + std::to_string(index)));
    }
    EXPECT_EQ(manager->selectedUnit, 0);
    EXPECT_TRUE(manager->buildQueue.empty());
    EXPECT_EQ(GameModel::Gold, 1000);
}

TEST_F(CharacterManagerTest, GoldExactlyThePriceQueuesTheUnitAndLeavesNothing) {
    StartBattle();
    // Gold equal to the price, 30, is the lowest amount that must still buy, so a strict
    // comparison would fail here.
    GameModel::Gold = kPrices[1];
    manager->selectUnit(1);
    EXPECT_EQ(GameModel::Gold, 0);
    EXPECT_EQ(manager->buildQueue, std::vector<std::int32_t>{1});
    EXPECT_FALSE(manager->IsProductionIdle());
    EXPECT_FALSE(Object("gold warning")->activeSelf());
    EXPECT_TRUE(buttonSound->isPlaying());
}

TEST_F(CharacterManagerTest, TooLittleGoldWarnsForTwoSecondsWithoutRestarting) {
    StartBattle();
    // 29 gold for a price of 30: one short.
    GameModel::Gold = kPrices[1] - 1;
    manager->selectUnit(1);
    EXPECT_TRUE(manager->buildQueue.empty());
    EXPECT_EQ(GameModel::Gold, kPrices[1] - 1) << "no gold is taken";
    EXPECT_TRUE(Object("gold warning")->activeSelf());
    EXPECT_TRUE(buttonSound->isPlaying()) << "the click sounds in either case";

    // Times from the first press: the press at 1.5 s is ignored and the warning is gone by 2.1 s.
    // Pressed again then, it runs until 4.1 s. The look at 3.7 s comes after 3.5 s, when a timer
    // left by the ignored press would have hidden it.
    StepSeconds(1.5f);
    manager->selectUnit(1);  // neither extends nor restarts the warning
    StepSeconds(0.6f);
    EXPECT_FALSE(Object("gold warning")->activeSelf());
    manager->selectUnit(1);
    EXPECT_TRUE(Object("gold warning")->activeSelf()) << "a hidden warning shows again";
    StepSeconds(1.6f);
    EXPECT_TRUE(Object("gold warning")->activeSelf())
        << "the press at 1.5 s left nothing behind that would end this warning early";
    StepSeconds(0.5f);
    EXPECT_FALSE(Object("gold warning")->activeSelf());
}

TEST_F(CharacterManagerTest, ThreeQuickPressesPayAtOnceAndTheBadgeCountsDown) {
    StartBattle();
    for (int press = 0; press < 3; ++press) manager->selectUnit(1);
    // The full 90 gold goes at the presses, not as each unit begins building.
    EXPECT_EQ(GameModel::Gold, 1000 - 3 * kPrices[1]);
    EXPECT_EQ(manager->buildQueue.size(), 3u);
    EXPECT_TRUE(BadgeShown(1));
    EXPECT_EQ(BadgeText(1), "3");
    EXPECT_TRUE(SliderOf(1).gameObject().activeSelf()) << "the first unit builds at once";

    StepSeconds(0.5f);
    EXPECT_NEAR(manager->CurrentBuildProgress(), 0.5f, 0.05f);
    EXPECT_NEAR(SliderOf(1).value(), manager->CurrentBuildProgress(), 0.02f);

    // The checks fall at 1.1 s and 2.1 s after the presses, each 0.1 s into the next one-second
    // build. Progress is then about 0.1, while a countdown that was not restarted would read
    // higher. The closing 0.4 s keeps that rhythm for the next pass.
    for (const char* expected : {"2", "1"}) {
        StepSeconds(0.6f);
        EXPECT_EQ(BadgeText(1), expected);
        EXPECT_TRUE(SliderOf(1).gameObject().activeSelf());
        EXPECT_LT(manager->CurrentBuildProgress(), 0.2f) << "a fresh countdown";
        StepSeconds(0.4f);
    }
    StepSeconds(0.6f);
    EXPECT_FALSE(BadgeShown(1));
    EXPECT_FALSE(SliderOf(1).gameObject().activeSelf());
    EXPECT_TRUE(manager->IsProductionIdle());
    EXPECT_EQ(UnitsOut().size(), 3u);
}

TEST_F(CharacterManagerTest, MixedPurchasesComeOutInPurchaseOrderOneAtATime) {
    StartBattle({1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    // Build times in this order are 2, 1, 2 and 1 s, so the units come out at 2, 3, 5 and 6 s. If
    // different units were built side by side, Unit0 would appear before Unit1.
    for (int unit : {1, 0, 1, 2}) manager->selectUnit(unit);
    EXPECT_EQ(BadgeText(0), "1");
    EXPECT_EQ(BadgeText(1), "2") << "the unit in production counts too";
    EXPECT_EQ(BadgeText(2), "1");
    EXPECT_FALSE(BadgeShown(3));

    StepSeconds(2.1f);  // unit 1 takes two seconds
    EXPECT_EQ(UnitsOut(), std::vector<std::string>{"Unit1"});
    EXPECT_EQ(BadgeText(1), "1");
    EXPECT_TRUE(SliderOf(0).gameObject().activeSelf());
    EXPECT_FALSE(SliderOf(1).gameObject().activeSelf()) << "only the unit in production shows";

    StepSeconds(1.0f);
    EXPECT_EQ(UnitsOut(), (std::vector<std::string>{"Unit1", "Unit0"}));
    StepSeconds(4.0f);
    EXPECT_EQ(UnitsOut(), (std::vector<std::string>{"Unit1", "Unit0", "Unit1", "Unit2"}));
}

TEST_F(CharacterManagerTest, BuildTimeOfZeroOrLessComesOutOnTheNextProductionRun) {
    // Both values run in one test, so each pass creates a manager and has to clear it away before
    // the next.
    for (float buildTime : {0.0f, -1.0f}) {
        std::vector<float> times(kRosterSize, buildTime);
        StartBattle(times);
        manager->selectUnit(2);
        EXPECT_EQ(manager->CurrentBuildProgress(), 1.0f) << "no division by a zero build time";
        Step();
        EXPECT_EQ(UnitsOut(), std::vector<std::string>{"Unit2"}) << buildTime;
        EXPECT_TRUE(manager->IsProductionIdle());
        EXPECT_FALSE(std::isnan(manager->CurrentBuildProgress())) << buildTime;
        EXPECT_FALSE(log.Contains("Slider value is not a number"));

        // The units' parent and the buttons are separate objects and need their own removal, or
        // the next pass would find the old ones by name. Destruction takes effect during the step,
        // which is why the manager can still be read on the next line.
        engine::Destroy(manager->gameObject());
        engine::Destroy(manager->characterParent.get());
        for (engine::Transform* button : Object("Character buttons")->transform().children())
            engine::Destroy(button->gameObject());
        Step();
    }
}

TEST_F(CharacterManagerTest, AUnitComesOutAtTheGateTwiceItsSizeAndIsRegistered) {
    StartBattle();
    manager->selectUnit(0);
    manager->selectUnit(3);
    // Two builds of one second each, one after the other.
    StepSeconds(2.1f);

    ASSERT_EQ(manager->characterParent->transform().childCount(), 2);
    for (engine::Transform* unit : manager->characterParent->transform().children()) {
        EXPECT_NEAR(glm::distance(unit->position(), kGate), 0.0f, 1e-4f);
        // The template's 1.5 doubled. An absolute scale of 2 would fail.
        EXPECT_NEAR(unit->localScale.x, 3.0f, 1e-5f);
        EXPECT_NEAR(unit->localScale.z, 3.0f, 1e-5f);
        EXPECT_NEAR(unit->eulerAngles().y, 90.0f, 1e-3f) << "the template's own rotation";
    }
    // Children stand in the order they came out, so the first is entry 0 and the second entry 3.
    engine::Transform& miner = *manager->characterParent->transform().GetChild(0);
    engine::Transform& soldier = *manager->characterParent->transform().GetChild(1);
    ASSERT_EQ(GameModel::PlayerGoldCollectors.size(), 1u) << "entry 0 is the gold collector";
    EXPECT_TRUE(GameModel::PlayerGoldCollectors[0].Is(&miner));
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    EXPECT_TRUE(GameModel::PlayerTroops[0].Is(&soldier));
    // This list holds collectors and troops together, while each unit appears in just one of the
    // two lists above.
    EXPECT_EQ(GameModel::PlayerAllUnits.size(), 2u);

    int effects = 0;
    for (engine::GameObject* object : scene().Objects())
        if (object->name() == "NewUnit") {
            // Effects are recognised by name, which is the last part of the template path
            // "TestEffects/NewUnit".
            ++effects;
            EXPECT_NEAR(glm::distance(object->transform().position(), kGate), 0.0f, 1e-4f);
        }
    EXPECT_EQ(effects, 2);
}

TEST_F(CharacterManagerTest, ReadySoundFollowsTheRosterPosition) {
    enum class Sound { Soldier, Goblin, Robot };
    struct Case {
        int unit;
        Sound sound;
        float pitch;  // of the soldier call
    };
    // The pitch is checked only for soldier calls, so the 0.0 of the goblin and robot rows is a
    // filler.
    const Case cases[] = {
        {0, Sound::Soldier, 1.2f}, {1, Sound::Soldier, 1.0f}, {2, Sound::Goblin, 0.0f},
        {3, Sound::Soldier, 0.7f}, {4, Sound::Soldier, 1.0f}, {5, Sound::Soldier, 1.0f},
        {6, Sound::Robot, 0.0f},
    };
    StartBattle();
    for (const Case& c : cases) {
        StopSounds();
        // No case expects 0.1, so even the normal pitch of 1.0 must be set by the call itself and
        // cannot be left over from an earlier case.
        soldierVoice->SetPitch(0.1f);
        manager->selectUnit(c.unit);
        StepSeconds(1.1f);
        EXPECT_EQ(soldierVoice->isPlaying(), c.sound == Sound::Soldier) << "unit " << c.unit;
        EXPECT_EQ(goblinSound->isPlaying(), c.sound == Sound::Goblin) << "unit " << c.unit;
        EXPECT_EQ(robotSound->isPlaying(), c.sound == Sound::Robot) << "unit " << c.unit;
        if (c.sound == Sound::Soldier) {
            EXPECT_NEAR(soldierVoice->pitch(), c.pitch, 1e-5f) << "unit " << c.unit;
        }
    }
}

TEST_F(CharacterManagerTest, AfterVictoryQueuedUnitsStillComeOutWithoutAReadySound) {
    StartBattle();
    manager->selectUnit(1);
    manager->selectUnit(6);
    // Set after the purchases and before the first unit is done, so it affects units already
    // queued.
    Manager::victory = true;
    StepSeconds(2.1f);
    EXPECT_EQ(UnitsOut(), (std::vector<std::string>{"Unit1", "Unit6"}));
    EXPECT_FALSE(AnyReadySound());
}

TEST_F(CharacterManagerTest, AfterDefeatTheQueueDrainsButNothingComesOut) {
    StartBattle();
    manager->selectUnit(1);
    manager->selectUnit(2);
    // 1000 - 30 - 20 = 950, read before the defeat so that a refund would show.
    const int paid = GameModel::Gold;
    Manager::gameOver = true;
    // The queue still takes its usual time: entry 1 leaves it at 1 s and entry 2 at 2 s. Emptying
    // it at once on defeat would fail the next check.
    StepSeconds(1.1f);
    EXPECT_EQ(manager->buildQueue, std::vector<std::int32_t>{2}) << "one unit per build time";
    StepSeconds(1.0f);
    EXPECT_TRUE(manager->buildQueue.empty());
    EXPECT_TRUE(manager->IsProductionIdle());
    EXPECT_TRUE(UnitsOut().empty());
    EXPECT_TRUE(GameModel::PlayerAllUnits.empty());
    EXPECT_FALSE(AnyReadySound());
    EXPECT_EQ(GameModel::Gold, paid) << "the gold paid is not returned";
}

TEST_F(CharacterManagerTest, ButtonsStayWhiteUntilTheFirstChangeThenFollowGoldAndQueue) {
    // With no gold each unit is out of reach, yet the buttons are white at first: the tints are
    // worked out on a gold or queue change and not at the start.
    SetLocation(kRosterSize, 0);
    StartBattle();
    for (int i = 0; i < kRosterSize; ++i) EXPECT_EQ(Tint(i), engine::Color::white) << i;

    // 45 gold covers the prices 45, 30 and 20, while the next cheapest is 70.
    manager->AddGold(kPrices[0], false);  // affords entries 0, 1 and 2
    for (int i = 0; i < kRosterSize; ++i)
        EXPECT_EQ(Tint(i), i <= 2 ? engine::Color::white : kGrey) << i;

    manager->selectUnit(0);  // 45 gold: nothing else is affordable now
    EXPECT_EQ(Tint(0), engine::Color::white) << "a queued unit stays white";
    EXPECT_EQ(Tint(1), kGrey);
    EXPECT_EQ(Tint(2), kGrey);

    // At 1 s the unit leaves the queue. Gold is still 0, so its button loses the only reason to
    // stay white.
    StepSeconds(1.1f);  // it comes out: no longer queued
    EXPECT_EQ(Tint(0), kGrey);
}

TEST_F(CharacterManagerTest, GoldTextShowsTheGoldEveryFrame) {
    StartBattle();
    // Written past the manager, so the text can be right only if it is refreshed from the gold
    // itself and not just in AddGold.
    GameModel::Gold = 321;
    Step();
    EXPECT_EQ(Object("gold text")->GetComponent<engine::Text>()->text, "321");
}

TEST_F(CharacterManagerTest, AddGoldPaysInAndOnlyNotifiesWhenAsked) {
    StartBattle();
    manager->AddGold(12, false);
    EXPECT_EQ(GameModel::Gold, 1012);
    EXPECT_EQ(manager->amountAdded, 12);
    EXPECT_FALSE(Object("added gold text")->activeSelf());

    // A negative amount lowers the gold, 1012 - 5 = 1007. The label puts a plus before the amount
    // whatever its sign, hence "+-5".
    manager->AddGold(-5, true);
    EXPECT_EQ(GameModel::Gold, 1007);
    EXPECT_TRUE(Object("added gold text")->activeSelf());
    EXPECT_EQ(Object("added gold text")->GetComponent<engine::Text>()->text, "+-5");
}

TEST_F(CharacterManagerTest, TwoNoticesApartShowTheSecondAmountAndEndWithTheFirst) {
    StartBattle();
    engine::GameObject& label = *Object("added gold text");
    manager->AddGold(20, true);
    // From the first notice on, the second comes at 0.3 s, the label is still up at 0.65 s and
    // gone at 0.75 s. Had the second restarted the time, it would last until 1.0 s. The last look,
    // at 1.25 s, is after that moment too, so a late effect of the second notice would be seen.
    StepSeconds(0.3f);
    manager->AddGold(34, true);
    EXPECT_EQ(label.GetComponent<engine::Text>()->text, "+34");
    StepSeconds(0.35f);
    EXPECT_TRUE(label.activeSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(label.activeSelf()) << "gone 0.7 s after the first notice";
    StepSeconds(0.5f);
    EXPECT_FALSE(label.activeSelf());
}

TEST_F(CharacterManagerTest, NoticesAndBuildsStandStillWhilePaused) {
    StartBattle();
    manager->selectUnit(1);
    manager->AddGold(20, true);
    engine::Time::timeScale = 0.0f;
    // Far longer than the 0.7 s notice and the 1 s build, so either would have ended if it ran on
    // unscaled time.
    StepSeconds(3.0f);
    EXPECT_TRUE(Object("added gold text")->activeSelf());
    EXPECT_TRUE(UnitsOut().empty());
    engine::Time::timeScale = 1.0f;
    StepSeconds(1.1f);
    EXPECT_FALSE(Object("added gold text")->activeSelf());
    EXPECT_EQ(UnitsOut().size(), 1u);
}

TEST_F(CharacterManagerTest, FirstMissionCountsPressesBeforeThePriceCheck) {
    struct Case {
        int locationIndex;
        int expectedMiners;
        int expectedSoldiers;
    };
    // In location 0, two presses of entry 0 count as miners and one of entry 1 as a soldier, while
    // entry 2 counts as neither. In location 1 the same presses count nothing.
    for (auto [locationIndex, miners, soldiers] : {Case{0, 2, 1}, Case{1, 0, 0}}) {
        GameModel::CurrentLocationIndex = locationIndex;
        TutorialController::TrainedGoldMiners = TutorialController::TrainedSoldiers = 0;
        GameModel::Gold = 10;  // affords nothing
        // The second case keeps the manager of the first, so the location index has to be read at
        // the press and not stored at the start.
        if (!manager) StartBattle();
        manager->selectUnit(0);
        manager->selectUnit(0);
        manager->selectUnit(1);
        manager->selectUnit(2);
        EXPECT_EQ(TutorialController::TrainedGoldMiners, miners) << locationIndex;
        EXPECT_EQ(TutorialController::TrainedSoldiers, soldiers) << locationIndex;
        EXPECT_TRUE(manager->buildQueue.empty());
    }
}

TEST_F(CharacterManagerTest, MissingSceneContentIsLoggedAndProductionStillRuns) {
    Object("gold warning")->SetActive(false);  // inactive objects are not found
    StartBattle();
    EXPECT_TRUE(log.Contains("CharacterManager: scene object missing: gold warning"));
    GameModel::Gold = 0;
    manager->selectUnit(1);  // the warning has nothing to show

    // Cleared after the start, because the gate is needed only when a unit comes out.
    PlayerCastleVisuals::Instance.Reset();
    manager->troops[2].deployableTroops.reset();
    GameModel::Gold = 1000;
    manager->selectUnit(2);
    manager->selectUnit(1);
    // Entry 2 takes its second and yields only a log line, then entry 1 is built and appears. A
    // missing template must not block the units behind it.
    StepSeconds(2.1f);
    EXPECT_TRUE(log.Contains("CharacterManager: roster entry has no unit template: 2"));
    EXPECT_TRUE(log.Contains("CharacterManager: no player gate; the unit comes out at the origin"));
    ASSERT_EQ(UnitsOut(), std::vector<std::string>{"Unit1"});
    EXPECT_TRUE(manager->IsProductionIdle());
}

TEST_F(CharacterManagerTest, NoButtonTemplateIsLoggedAndBuysStillWork) {
    // Has to happen before the first step, since the buttons are created soon after the start.
    BuildQueue().button.reset();
    StepSeconds(0.05f);
    EXPECT_TRUE(log.Contains("CharacterManager: no unit button template"));
    // Called directly, as there is no button to click. The purchase has no badge, slider or tint
    // to update and must still go through.
    manager->selectUnit(1);
    StepSeconds(1.1f);
    EXPECT_EQ(UnitsOut(), std::vector<std::string>{"Unit1"});
}

}  // namespace
}  // namespace game
