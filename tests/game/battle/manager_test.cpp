// The battle manager: set-up from the mission record, the endless zone's random scenery,
// passive income, objectives, the end-of-round sequences and the head-up display.
#include "game/battle/manager.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/delegate.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/battle/castle.h"
#include "game/battle/game_model.h"
#include "game/battle/units_registry.h"
#include "game/campaign/location_info.h"
#include "game/command/character_manager.h"
#include "game/content/effect_templates.h"
#include "game/content/game_scene.h"
#include "game/services/interstitial_integration.h"
#include "game/units/character.h"
#include "support/scene_test.h"

namespace game {
namespace {

namespace ui = engine::ui;

// Lives of the pieces the test castles are built with; an empty list builds a castle
// without pieces.
std::vector<float> gPlayerPieces{100.0f};
// The template lambdas read both lists when they run, not when SetUp registers them, so a test
// sets its lists before the battle starts.
std::vector<float> gEnemyPieces{100.0f};

// Makes one child per entry and numbers the names from 0, so {120.7, 80, -5} gives Piece0, Piece1
// and Piece2. Both sides use the same names: a search by name is only clear when the other castle
// has fewer pieces, as with Piece1 in the display test.
void BuildPieces(engine::GameObject& root, const char* tag, const std::vector<float>& lives) {
    for (std::size_t i = 0; i < lives.size(); ++i) {
        engine::GameObject& piece =
            root.scene().CreateGameObject("Piece" + std::to_string(i), &root.transform());
        // The tag is what sets a player's piece apart from an enemy's; name and component are the
        // same for both.
        piece.SetTag(tag);
        piece.AddComponent<Castle>().lives = lives[i];
    }
}

// Records what the game model shows at the moment the round's end is announced.
bool gTutorialFinishedAtRoundOver = false;
// Counts the calls, so that a round's end announced again in a later frame shows up as 2.
int gRoundOverCount = 0;
// A free function, because the delegate takes its target as a template argument; its results
// therefore go through the two globals. It reads the tutorial flag inside the event, which is the
// only way to tell whether the flag was set before the announcement or just after it.
void OnRoundOverProbe() {
    gTutorialFinishedAtRoundOver = GameModel::TutorialFinished();
    ++gRoundOverCount;
}

// Fixture that registers plain scenery, castles and scenes, then builds a small battle by hand. A
// test sets the castle lists, the record and any queued random numbers, calls BuildBattle, and
// steps the frames; the manager does its set-up during the first Step.
class ManagerTest : public engine::testing::SceneTest {
protected:
    // The game model and the manager keep their state in statics, which outlive a test, so each
    // value a test relies on is put back here.
    void SetUp() override {
        SceneTest::SetUp();
        // With no record set, the manager falls back to its default one; a record left from an
        // earlier test would be played instead.
        GameModel::LocationInfo.reset();
        GameModel::CurrentLocationIndex = 0;
        GameModel::Gold = 0;
        // Handlers subscribed by an earlier test would otherwise still be called.
        GameModel::OnRoundOver.Clear();
        Manager::gameOver = Manager::victory = false;
        Manager::enemiesKilled = 0;
        InterstitialIntegration::ReturnedFromGame = false;
        gPlayerPieces = {100.0f};
        gEnemyPieces = {100.0f};
        gTutorialFinishedAtRoundOver = false;
        gRoundOverCount = 0;

        RegisterEffectTemplates();
        // Backgrounds need no content, as the tests only look at the logged path. The indices 0 to
        // 47 cover the endless draw, which ends at 45, and the 42 and 31 used in records.
        for (int i = 0; i < 48; ++i)
            engine::Resources::Register("Backgrounds/Background" + std::to_string(i),
                                        [](engine::GameObject&) {});
        // Indices 0 to 55 cover the highest opponent castle drawn, 54. Both sides get the full
        // range, so a wrong index shows as a wrong path in the log.
        for (int i = 0; i < 56; ++i) {
            engine::Resources::Register(
                "EnemyCastles/EnemyCastle" + std::to_string(i), [](engine::GameObject& root) {
                    BuildPieces(root, Castle::kEnemyCastleTag, gEnemyPieces);
                });
            engine::Resources::Register(
                "PlayerCastles/PlayerCastle" + std::to_string(i), [](engine::GameObject& root) {
                    BuildPieces(root, Castle::kPlayerCastleTag, gPlayerPieces);
                });
        }
        // Empty scenes are enough here: the tests only ask for the name of the active scene after
        // a battle.
        engine::SceneManager::Register("Map", [](engine::Scene&) {});
        engine::SceneManager::Register("Outro0", [](engine::Scene&) {});
    }

    // The head-up display the manager finds by name, the production queue, and the manager.
    Manager& BuildBattle(bool destroyCastle = true, int killEnemies = 0, int timeSeconds = 0) {
        // Nothing has started when this returns, so a test can still add objects before its first
        // Step. The manager is added before the elements it finds by name, which works because it
        // looks them up no earlier than that Step.
        engine::GameObject& canvas = ui::CreateCanvas(scene(), "Canvas");
        scene().CreateGameObject("Character manager").AddComponent<CharacterManager>();
        auto& manager = scene().CreateGameObject("Manager").AddComponent<Manager>();
        // The objectives have to be in place before the first Step, since the mission text is made
        // from them there.
        manager.destroyCastle = destroyCastle;
        manager.killEnemies = killEnemies;
        manager.timeSeconds = timeSeconds;
        // The start panel loses this much alpha per second, so a fade from 1 to 0 takes half a
        // second. The waits in the fade and minimap tests depend on it.
        manager.fadespeed = 2.0f;

        ui::CreatePanel(canvas, Manager::kCharacterPanel);
        ui::CreateButton(canvas, Manager::kShowHideUnits, "-", ui::Stretch());
        ui::CreateButton(canvas, Manager::kShowHideMinimap, "+", ui::Stretch());
        ui::CreateText(ui::CreateObject(canvas, Manager::kUnitsLabel), "Text", "", ui::Stretch());
        ui::CreateText(canvas, Manager::kPlayerCastleStrengthText, "", ui::Stretch());
        ui::CreateText(canvas, Manager::kEnemyCastleStrengthText, "", ui::Stretch());
        ui::CreateImage(canvas, Manager::kPlayerCastleStrengthBar, ui::Stretch());
        ui::CreateImage(canvas, Manager::kEnemyCastleStrengthBar, ui::Stretch());
        // Opaque black at the start, so the fade can be read from alpha alone.
        auto& start =
            ui::CreatePanel(canvas, Manager::kStartPanel, ui::Stretch(), engine::Color{0, 0, 0, 1});
        ui::CreateText(start.gameObject(), "Start title", "Battle", ui::Stretch());
        ui::CreatePanel(canvas, Manager::kGameOverPanel);
        ui::CreatePanel(canvas, Manager::kVictoryPanel);
        ui::CreateObject(canvas, Manager::kGamePanel);
        auto& mission = ui::CreatePanel(canvas, Manager::kMissionPanel);
        ui::CreateText(mission.gameObject(), Manager::kMissionText, "", ui::Stretch());
        auto& minimap = ui::CreatePanel(canvas, "Minimap");
        // The minimap is handed over as a pointer, unlike the elements above, which carry names
        // from the Manager constants.
        manager.Minimap = &minimap.gameObject();
        return manager;
    }

    // Panels are often hidden when a test asks for them, so the search has to cover inactive
    // objects too.
    engine::GameObject* Object(const char* name) { return scene().FindIncludingInactive(name); }
    // A name that is not found counts as inactive. For an object that exists, its parents matter
    // as well: a child of a hidden panel is inactive.
    bool Active(const char* name) {
        engine::GameObject* object = Object(name);
        return object && object->activeInHierarchy();
    }
    std::string TextOf(const char* name) {
        engine::GameObject* object = Object(name);
        auto* text = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text : "<none>";
    }
};

// SetUp leaves no record, so the manager has to supply one itself and also move the location index
// from 0 to 1.
TEST_F(ManagerTest, OpenedDirectlyPlaysTheDefaultRecord) {
    BuildBattle();
    Step();

    ASSERT_TRUE(GameModel::LocationInfo);
    EXPECT_EQ(GameModel::LocationInfo->UniquePrefsName(), "0_1");
    EXPECT_EQ(GameModel::LocationInfo->MissionText(), "Default");
    EXPECT_EQ(GameModel::LocationInfo->PlayerAvailableUnitTypes(), 6);
    EXPECT_FALSE(GameModel::LocationInfo->ShowUnitActionsDarkBackground());
    EXPECT_EQ(GameModel::CurrentLocationIndex, 1) << "not the first mission: no tutorial";
    EXPECT_EQ(GameModel::Gold, 600);
    // Starting a battle also fills the unit registry; nothing in this test calls Init.
    EXPECT_EQ(UnitsRegistry::UnitsInfo.size(), 30u);
    EXPECT_TRUE(log.Contains("GameModel.LocationInfo.BackgroundIndex = 0"));
    EXPECT_TRUE(log.Contains("path = Backgrounds/Background0"));
    EXPECT_TRUE(log.Contains("path = EnemyCastles/EnemyCastle0"));
    EXPECT_TRUE(log.Contains("path = PlayerCastles/PlayerCastle0"));
    EXPECT_EQ(Manager::Instance.get(),
              scene().FindIncludingInactive("Manager")->GetComponent<Manager>());
}

// Outside the endless zone the castles and the background come straight from the record, with no
// random draw. The numbers all differ, so swapped constructor arguments would be noticed:
// background 31, player castle 1, enemy castle 27, gold 250.
TEST_F(ManagerTest, RecordFromTheMapChoosesSceneryAndCastles) {
    GameModel::LocationInfo =
        std::make_shared<LocationInfo>("2_3", 31, 1, 27, 3, "x", 8, 250, true);
    GameModel::SetLastPlayedZone(2);
    BuildBattle();
    Step();

    EXPECT_EQ(GameModel::Gold, 250);
    EXPECT_TRUE(log.Contains("GameModel.LocationInfo.BackgroundIndex = 31"));
    EXPECT_TRUE(log.Contains("path = Backgrounds/Background31"));
    EXPECT_TRUE(log.Contains("path = EnemyCastles/EnemyCastle27"));
    EXPECT_TRUE(log.Contains("path = PlayerCastles/PlayerCastle1"));
}

TEST_F(ManagerTest, EndlessZoneDrawsSceneryAndReplacesMissingCastles) {
    // Draws in order: background 0 .. 45, opponent castle 24 .. 54, player castle slot 0 .. 4.
    struct Case {
        int background, enemyDraw, playerSlot;
        const char* enemy;
        const char* player;
    };
    // Opponent draws 29 and 30 both become castle 45, while their neighbours 24 and 31 stay as
    // drawn. Player slots 0 and 1 keep their number and slots 2, 3 and 4 map to castles 6, 7 and
    // 8, so slot 4 gives PlayerCastle8.
    const Case cases[] = {
        {7, 29, 0, "EnemyCastle45", "PlayerCastle0"}, {45, 30, 4, "EnemyCastle45", "PlayerCastle8"},
        {0, 24, 2, "EnemyCastle24", "PlayerCastle6"}, {12, 54, 3, "EnemyCastle54", "PlayerCastle7"},
        {3, 31, 1, "EnemyCastle31", "PlayerCastle1"},
    };
    // Zone 4 is the endless one and switches the random draws on.
    GameModel::SetLastPlayedZone(4);
    for (const Case& c : cases) {
        auto battle = std::make_unique<engine::Scene>("Endless");
        // Each case gets its own active scene, so that lookups by name cannot find objects of the
        // case before.
        engine::Scene::SetActive(battle.get());
        GameModel::LocationInfo =
            std::make_shared<LocationInfo>("4_0", 42, 0, 31, 0, "x", 8, 200, false);
        // Queued numbers are handed out in order, so these three lines must follow the order of
        // the manager's draws and come before the first Step.
        engine::Random::QueueInt(c.background);
        engine::Random::QueueInt(c.enemyDraw);
        engine::Random::QueueInt(c.playerSlot);
        // The first two cases both expect EnemyCastle45; without clearing, the line of the first
        // would satisfy the second.
        log.Clear();
        BuildBattle();
        Step();
        const std::string background =
            "path = Backgrounds/Background" + std::to_string(c.background);
        EXPECT_TRUE(log.Contains(background)) << background;
        EXPECT_TRUE(log.Contains(std::string("path = EnemyCastles/") + c.enemy)) << c.enemy;
        EXPECT_TRUE(log.Contains(std::string("path = PlayerCastles/") + c.player)) << c.player;
        EXPECT_TRUE(log.Contains(
            "GameModel.LocationInfo.BackgroundIndex = 42"));  // the record's, as logged
        // The scene is destroyed at the end of the loop body, so it must stop being the active one
        // first.
        engine::Scene::SetActive(nullptr);
    }
}

// Covers a castle with no pieces and one whose pieces are at 0 and -3. Neither has any strength
// left, as pieces at or below zero add nothing.
TEST_F(ManagerTest, PlayerCastleWithoutStrengthLosesInTheFirstFrame) {
    for (const std::vector<float>& pieces :
         {std::vector<float>{}, std::vector<float>{0.0f, -3.0f}}) {
        auto battle = std::make_unique<engine::Scene>("Lost");
        engine::Scene::SetActive(battle.get());
        // The flag is static and still true from the previous case, which would make the check
        // below pass for nothing.
        Manager::gameOver = false;
        gPlayerPieces = pieces;
        BuildBattle();
        Step();
        EXPECT_TRUE(Manager::gameOver) << pieces.size() << " pieces";
        EXPECT_TRUE(Active(Manager::kGameOverPanel));
        EXPECT_FALSE(Active(Manager::kGamePanel));
        EXPECT_FALSE(Manager::victory);
        engine::Scene::SetActive(nullptr);
    }
}

TEST_F(ManagerTest, DefeatReturnsToTheMapAfterThreeSeconds) {
    gPlayerPieces = {};
    BuildBattle();
    Step();
    StepSeconds(2.9f);
    EXPECT_FALSE(InterstitialIntegration::ReturnedFromGame);
    StepSeconds(0.2f);
    EXPECT_TRUE(InterstitialIntegration::ReturnedFromGame);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Map");
    EXPECT_EQ(GameModel::LocationInfo->IsCompleted(), false);  // a defeat stores nothing
}

TEST_F(ManagerTest, PassiveIncomeOnlyWhileThePlayerHasNoGoldCollectors) {
    BuildBattle();
    Step();
    engine::GameObject& miner = scene().CreateGameObject("Miner");
    // The second argument lists the troop as a gold collector; a troop listed with false would not
    // hold back the income.
    GameModel::AddPlayerTroop(miner.transform(), true);

    // Well past the 30 seconds of the first income, so the timer has run out by the time the miner
    // is removed.
    StepSeconds(40.0f);
    EXPECT_EQ(GameModel::Gold, 600) << "no income while a collector is listed";

    // The object itself stays in the scene: income depends on the list of collectors, not on what
    // stands on the field.
    GameModel::RegisterPlayerTroopDeath(miner.transform(), true);
    engine::Random::QueueInt(7);  // gold
    engine::Random::QueueInt(5);  // seconds to the next income
    Step();
    EXPECT_EQ(GameModel::Gold, 607)
        << "the timer ran out long ago: income in the first frame without collectors";
    EXPECT_EQ(CharacterManager::Instance->amountAdded, 7);

    // The next pair, 9 gold and then 10 seconds, has to be queued before the income falls due. The
    // 5 drawn above sets the wait: nothing at 4.9 seconds, and 607 + 9 = 616 at 5.1.
    engine::Random::QueueInt(9);
    engine::Random::QueueInt(10);
    StepSeconds(4.9f);
    EXPECT_EQ(GameModel::Gold, 607);
    StepSeconds(0.2f);
    EXPECT_EQ(GameModel::Gold, 616);
}

// Nothing is queued here, so the amount is a real draw. The bounds 605 and 609 are the starting
// 600 plus 5 to 9.
TEST_F(ManagerTest, FirstIncomeComesAfterThirtySeconds) {
    BuildBattle();
    Step();
    StepSeconds(29.9f);
    EXPECT_EQ(GameModel::Gold, 600);
    StepSeconds(0.2f);
    EXPECT_GE(GameModel::Gold, 605);
    EXPECT_LE(GameModel::Gold, 609);
}

TEST_F(ManagerTest, WinningTheFirstMissionFinishesTheTutorialBeforeTheRoundEnds) {
    struct Case {
        int zone;
        int location;
        bool finished;
    };
    // Both numbers have to be 0. The other two cases change one each, so a check on the zone alone
    // or on the location alone would fail.
    for (const Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{1, 0, false}}) {
        auto battle = std::make_unique<engine::Scene>("Won");
        engine::Scene::SetActive(battle.get());
        // The flag is kept in the preferences; left in place, the true from the first case would
        // spoil the two that follow.
        engine::PlayerPrefs::DeleteKey(GameModel::TUTORIAL_FINISHED);
        GameModel::SetLastPlayedZone(c.zone);
        GameModel::CurrentLocationIndex = c.location;
        GameModel::LocationInfo = std::make_shared<LocationInfo>(
            std::to_string(c.zone) + "_" + std::to_string(c.location), 0, 0, 0, 0, "Won", 6, 600, false);
        // Without clearing, each case would add one more subscription and the count would reach 2
        // in the second case.
        GameModel::OnRoundOver.Clear();
        GameModel::OnRoundOver.Subscribe(engine::Delegate::Of<&OnRoundOverProbe>());
        gRoundOverCount = 0;
        gTutorialFinishedAtRoundOver = false;
        // One piece without lives leaves the opponent no strength, so the battle is won at once.
        gEnemyPieces = {0.0f};
        BuildBattle();
        // Many more frames than the win needs, to catch an announcement that is repeated while
        // victory stays true.
        StepFrames(30);
        EXPECT_TRUE(Manager::victory);
        EXPECT_EQ(gRoundOverCount, 1) << "the round's end is announced once";
        EXPECT_EQ(gTutorialFinishedAtRoundOver, c.finished)
            << "zone " << c.zone << " location " << c.location;
        EXPECT_EQ(GameModel::TutorialFinished(), c.finished);
        engine::Scene::SetActive(nullptr);
        Manager::victory = false;
    }
}

// Follows the win along its timeline: the panel after 1.4 seconds, the map after about 5.4. The
// checks fall at 1.3, 1.5, 5.2 and 5.6 seconds, just before and just after each step.
TEST_F(ManagerTest, VictoryShowsThePanelRecordsTheMissionAndReturnsToTheMap) {
    gEnemyPieces = {};
    BuildBattle();
    Step();
    EXPECT_TRUE(Manager::victory);
    StepSeconds(1.3f);
    EXPECT_FALSE(Active(Manager::kVictoryPanel));
    // The mission is recorded together with the panel, not at the moment of the win.
    EXPECT_FALSE(GameModel::LocationInfo->IsCompleted());
    StepSeconds(0.2f);
    EXPECT_TRUE(Active(Manager::kVictoryPanel));
    EXPECT_FALSE(Active(Manager::kGamePanel));
    EXPECT_TRUE(GameModel::LocationInfo->IsCompleted());
    // The key is a fixed prefix followed by the record's unique name, here "0_1".
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LOG_COMPLETE0_1"), 1);
    EXPECT_FALSE(log.Contains("GameModel.AfterMissions"));
    StepSeconds(3.7f);  // the panel came up 1.4 s after the win: the map follows 4 s later
    EXPECT_FALSE(InterstitialIntegration::ReturnedFromGame);
    StepSeconds(0.4f);
    EXPECT_TRUE(InterstitialIntegration::ReturnedFromGame);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Map");
}

TEST_F(ManagerTest, EndlessVictoriesCountTowardsTheOutro) {
    struct Case {
        int zone;
        int afterMissionsBefore;
        const char* next;
    };
    // The win is counted before the next scene is chosen, and the outro starts at 42: 40 becomes
    // 41 and leads to the map, 41 becomes 42 and leads to the outro. In zone 3 even 60 earlier
    // wins change nothing, because wins there are not counted.
    const Case cases[] = {
        {4, 0, "Map"}, {4, 40, "Map"}, {4, 41, "Outro0"}, {4, 57, "Outro0"}, {3, 60, "Map"}};
    for (const Case& c : cases) {
        // The previous case ended by loading the map or the outro, which is now the active scene
        // and has to go before the new battle takes its place.
        engine::SceneManager::UnloadActive();
        auto battle = std::make_unique<engine::Scene>("Endless");
        engine::Scene::SetActive(battle.get());
        Manager::victory = false;
        GameModel::SetLastPlayedZone(c.zone);
        GameModel::SetAfterMissions(c.afterMissionsBefore);
        GameModel::SetProgress(1000);
        gEnemyPieces = {};
        // Only the endless zone draws these. The first three are used at set-up and the fourth
        // when the win is recorded, so 250 raises the progress from 1000 to 1250.
        if (c.zone == 4) {
            engine::Random::QueueInt(0);    // background
            engine::Random::QueueInt(24);   // opponent castle
            engine::Random::QueueInt(0);    // player castle
            engine::Random::QueueInt(250);  // progress
        }
        log.Clear();
        BuildBattle();
        // Just past the 1.4 seconds after which the panel appears and the win is counted.
        StepSeconds(1.5f);
        const int expectedAfter = c.zone == 4 ? c.afterMissionsBefore + 1 : c.afterMissionsBefore;
        EXPECT_EQ(GameModel::AfterMissions(), expectedAfter);
        EXPECT_EQ(GameModel::Progress(), c.zone == 4 ? 1250 : 1000);
        if (c.zone == 4) {
            EXPECT_TRUE(
                log.Contains(" GameModel.AfterMissions = " + std::to_string(expectedAfter)));
        }
        // 1.5 and 4.1 make 5.6 seconds, past the change of scene at about 5.4.
        StepSeconds(4.1f);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.next)
            << "zone " << c.zone << ", wins before " << c.afterMissionsBefore;
        battle.reset();
    }
}

// Surrender stops the game's time, and the 3-second return to the map runs on that time, so it
// never comes due. The panel still appears, as frames go on being processed.
TEST_F(ManagerTest, SurrenderShowsDefeatButFreezesTheReturn) {
    BuildBattle();
    StepFrames(5);
    Manager::Instance->surrender();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Step();
    EXPECT_TRUE(Manager::gameOver);
    EXPECT_TRUE(Active(Manager::kGameOverPanel));
    StepSeconds(20.0f);
    EXPECT_FALSE(InterstitialIntegration::ReturnedFromGame);
    EXPECT_NE(engine::SceneManager::ActiveSceneName(), "Map");
}

TEST_F(ManagerTest, ObjectivesDecideVictory) {
    struct Case {
        bool destroyCastle;
        int killEnemies, timeSeconds, killed;
        float seconds;
        bool won;
    };
    // A kill or time objective above 0 is active, and all active ones must be met. With 2 kills
    // and 2 seconds wanted, 5 kills after 1.9 seconds do not win, and neither does 1 kill after
    // 2.1. Having no active objective means no victory, not an instant one.
    const Case cases[] = {
        {false, 3, 0, 2, 0.1f, false}, {false, 3, 0, 3, 0.1f, true},
        {false, 0, 2, 0, 1.9f, false}, {false, 0, 2, 0, 2.1f, true},
        {false, 2, 2, 5, 1.9f, false},  // both objectives: the kills alone are not enough
        {false, 2, 2, 5, 2.1f, true},  {false, 2, 2, 1, 2.1f, false},
        {true, 1, 0, 1, 0.1f, true},    // kills count even while the castle stands
        {false, 0, 0, 9, 5.0f, false},  // no objective at all
    };
    for (const Case& c : cases) {
        auto battle = std::make_unique<engine::Scene>("Objectives");
        engine::Scene::SetActive(battle.get());
        Manager::victory = false;
        BuildBattle(c.destroyCastle, c.killEnemies, c.timeSeconds);
        Step();
        // Set once the manager has started, and left unchanged while the seconds run.
        Manager::enemiesKilled = c.killed;
        StepSeconds(c.seconds);
        EXPECT_EQ(Manager::victory, c.won)
            << "kill " << c.killEnemies << " time " << c.timeSeconds << " killed " << c.killed
            << " after " << c.seconds << " s";
        engine::Scene::SetActive(nullptr);
    }
}

// The count goes from 2 to 4 and is never 3 when the manager looks, so the objective needs a test
// for at least 3, not for exactly 3.
TEST_F(ManagerTest, TwoKillsInOneFrameReachTheKillObjective) {
    BuildBattle(false, 3, 0);
    Step();
    Manager::enemiesKilled = 2;
    Step();
    EXPECT_FALSE(Manager::victory);
    Manager::enemiesKilled += 2;  // the third and the fourth fall in the same frame
    Step();
    EXPECT_TRUE(Manager::victory);
}

TEST_F(ManagerTest, MissionTextFollowsTheObjectives) {
    struct Case {
        bool destroyCastle;
        int kill, seconds;
        const char* text;
    };
    // The castle objective hides the others: the first case also has 5 kills and 30 seconds, yet
    // shows only the castle line. A value of -1 counts as not set. The dashes and the line break
    // appear only when both objectives are active.
    const Case cases[] = {
        {true, 5, 30, "摧毁敌人的城堡         "},
        {false, 0, 0, "No mission"},
        {false, -1, 45, "Battle at least 45 seconds."},
        {false, 12, 0, "Kill 12 enemies."},
        {false, 5, 30, "- Kill 5 enemies. \n- Battle at least 30 seconds."},
    };
    for (const Case& c : cases) {
        auto battle = std::make_unique<engine::Scene>("Mission");
        engine::Scene::SetActive(battle.get());
        BuildBattle(c.destroyCastle, c.kill, c.seconds);
        Step();
        EXPECT_EQ(TextOf(Manager::kMissionText), c.text);
        // The text is ready from the first frame, but the panel stays closed until it is opened by
        // call.
        EXPECT_FALSE(Active(Manager::kMissionPanel));
        Manager::Instance->openMissionPanel();
        EXPECT_TRUE(Active(Manager::kMissionPanel));
        engine::Scene::SetActive(nullptr);
    }
    // Each of these characters takes three bytes in UTF-8, so the text is 30 bytes long. A changed
    // file encoding or a lost blank shows here.
    EXPECT_EQ(std::string("摧毁敌人的城堡         ").size(),
              7u * 3u + 9u);  // seven characters, nine blanks
}

TEST_F(ManagerTest, StartPanelFadesIntoTheGamePanel) {
    BuildBattle();
    Step();
    // A surrender leaves the scale at 0, so a battle has to start with it at 1 for its timers to
    // run.
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(Active(Manager::kStartPanel));
    EXPECT_FALSE(Active("Start title")) << "the panel's contents go at once";
    EXPECT_FALSE(Active(Manager::kGamePanel));
    // At 2 per second, 0.25 seconds take alpha from 1 to about 0.5; the bounds leave room for the
    // frame already stepped.
    StepSeconds(0.25f);
    auto* picture = Object(Manager::kStartPanel)->GetComponent<engine::Image>();
    EXPECT_LT(picture->color.a, 0.6f);
    EXPECT_GT(picture->color.a, 0.4f);
    // Fading touches alpha only; the panel stays black.
    EXPECT_EQ(picture->color.r, 0.0f);
    // 0.65 seconds in all, past the half second the fade takes. The two panels then change places.
    StepSeconds(0.4f);
    EXPECT_FALSE(Active(Manager::kStartPanel));
    EXPECT_TRUE(Active(Manager::kGamePanel));
    EXPECT_FALSE(Manager::Instance->fading);
}

TEST_F(ManagerTest, HudShowsStrengthUnitsAndToggles) {
    // 120.7 + 80 = 200.7, shown as 200: the fraction is cut off, and the piece at -5 is left out
    // rather than subtracted.
    gPlayerPieces = {120.7f, 80.0f, -5.0f};
    BuildBattle();
    Step();
    EXPECT_EQ(TextOf(Manager::kPlayerCastleStrengthText), "200");
    auto* bar = Object(Manager::kPlayerCastleStrengthBar)->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    // The bar compares with the strength at the start, so losing the piece of 80 leaves 120.7 /
    // 200.7, about 0.6.
    scene().FindIncludingInactive("Piece1")->GetComponent<Castle>()->lives = 0.0f;
    Step();
    EXPECT_EQ(TextOf(Manager::kPlayerCastleStrengthText), "120");
    EXPECT_NEAR(bar->fillAmount(), 120.7f / 200.7f, 1e-4f);

    // These objects carry a tag and no Character, which shows that the two counts go by tag while
    // the selected count stays at 0.
    scene().CreateGameObject("Knight 1").SetTag("Knight");
    scene().CreateGameObject("Knight 2").SetTag("Knight");
    scene().CreateGameObject("Viking").SetTag("Enemy");
    Step();
    EXPECT_EQ(TextOf(Manager::kUnitsLabel),
              "Player Units: 2  |  Enemy Units: 1  |  Selected Units: 0");

    Manager& manager = *Manager::Instance;
    manager.showHideUnits();
    EXPECT_FALSE(Active(Manager::kCharacterPanel));
    EXPECT_EQ(TextOf(Manager::kShowHideUnits), "+");
    manager.showHideUnits();
    EXPECT_TRUE(Active(Manager::kCharacterPanel));
    EXPECT_EQ(TextOf(Manager::kShowHideUnits), "-");
}

// The counts follow behaviours added to units already listed, and units that go.
TEST_F(ManagerTest, SelectedUnitsFollowBehavioursAddedAndUnitsDestroyed) {
    BuildBattle();
    engine::GameObject& first = scene().CreateGameObject("Knight 1");
    engine::GameObject& second = scene().CreateGameObject("Knight 2");
    first.SetTag("Knight");
    second.SetTag("Knight");
    Step();
    EXPECT_EQ(TextOf(Manager::kUnitsLabel), "Player Units: 2  |  Enemy Units: 0  |  Selected Units: 0");

    std::vector<Character*> units;
    // The units were counted without a Character in the frame before, so the display must notice
    // components that arrive later.
    for (engine::GameObject* knight : {&first, &second}) {
        Character& unit = knight->AddComponent<Character>();
        unit.lives = 100.0f;
        units.push_back(&unit);
    }
    Step();   // they start, which clears any selection
    for (Character* unit : units) unit->selected = true;
    Step();
    EXPECT_EQ(TextOf(Manager::kUnitsLabel), "Player Units: 2  |  Enemy Units: 0  |  Selected Units: 2");

    engine::Destroy(first);
    // The first Step carries out the destroy; the second gives the display a full frame without
    // the unit.
    Step();
    Step();
    EXPECT_EQ(TextOf(Manager::kUnitsLabel), "Player Units: 1  |  Enemy Units: 0  |  Selected Units: 1");
}

// The button only records the wish and changes its label; each frame then decides whether the
// minimap may show. That is why the label is checked at once and the minimap after a Step.
TEST_F(ManagerTest, MinimapOnlyWhenWantedAndNothingCoversTheField) {
    BuildBattle();
    Step();
    Manager& manager = *Manager::Instance;
    manager.showHideMinimap();
    EXPECT_EQ(TextOf(Manager::kShowHideMinimap), "-");
    Step();
    EXPECT_FALSE(Active("Minimap")) << "the start panel still covers the field";
    // Longer than the half-second fade, so the start panel is gone.
    StepSeconds(0.6f);
    EXPECT_TRUE(Active("Minimap"));
    manager.showHideMinimap();
    EXPECT_EQ(TextOf(Manager::kShowHideMinimap), "+");
    Step();
    EXPECT_FALSE(Active("Minimap"));
    // The minimap is wanted again, so only the game-over panel can be what hides it below.
    manager.showHideMinimap();
    manager.surrender();
    Step();
    EXPECT_FALSE(Active("Minimap")) << "the game-over panel covers it";
}

// The real battle scene: every object the manager needs is there and a battle runs.
TEST_F(ManagerTest, TheBattleSceneStartsAndFadesIn) {
    // Drops the plain templates from SetUp, so that the scene is built from the real ones.
    engine::Resources::Clear();
    RegisterGameScene();
    ASSERT_TRUE(engine::SceneManager::LoadNow("Game"));
    StepSeconds(1.5f);
    EXPECT_FALSE(log.Contains("Manager: "));
    EXPECT_FALSE(Manager::gameOver);
    EXPECT_FALSE(Manager::victory);
    ASSERT_TRUE(Manager::Instance);
    // A side without strength would end the battle in the first frame, so both totals have to be
    // above 0 for a battle to run.
    EXPECT_GT(Manager::Instance->playerCastleStrengthStart, 0.0f);
    EXPECT_GT(Manager::Instance->enemyCastleStrengthStart, 0.0f);
    // Loading has replaced the fixture's scene, so the lookups go to the scene that is active now.
    engine::Scene& battle = *engine::SceneManager::GetActiveScene();
    EXPECT_TRUE(battle.FindIncludingInactive(Manager::kGamePanel)->activeInHierarchy());
    EXPECT_FALSE(battle.FindIncludingInactive(Manager::kStartPanel)->activeInHierarchy());
    EXPECT_EQ(TextOf(Manager::kMissionText), "摧毁敌人的城堡         ");
}

}  // namespace
}  // namespace game
