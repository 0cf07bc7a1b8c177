/*
 * Exercises the static GameModel: its tactic and round events, the unit lists, the reset done by
 * StartGame and the values kept in PlayerPrefs. Since the model outlives each test, the fixture
 * clears events and lists both before and after a test. Event tests subscribe small handler
 * objects that append to the shared calls vector, then compare the whole vector, which checks
 * order, count and the state seen by the handlers at once.
 */
#include "game/battle/game_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/campaign/location_info.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Records which handler ran and the tactics at that moment.
std::vector<std::string> calls;

struct Recorder {
    std::string name;
    // Appends both tactics to the name at call time, so a handler called "start" that runs during
    // a player attack leaves "start:P-Attack:O-Defend". An event fired before the tactic was set
    // would leave the old value here.
    void Handle() {
        calls.push_back(name + (GameModel::PlayerTactic == TacticTypes::Attack ? ":P-Attack" : ":P-Defend") +
                        (GameModel::OpponentTactic == TacticTypes::Attack ? ":O-Attack" : ":O-Defend"));
    }
    // Builds a new delegate on each call, yet Unsubscribe finds the one subscribed earlier, so
    // delegates match by their object and method. The delegate refers to this object, which must
    // therefore stay alive for as long as the event may fire.
    engine::Delegate Callback() { return engine::Delegate::Of<&Recorder::Handle>(this); }
};

// ResetModel and TearDown clear just the events listed here. An event of the model that is missing
// from the list would carry its subscribers, often dead locals, into the next test.
engine::Event* const kAllEvents[] = {
    &GameModel::OnPlayerTacticChange,   &GameModel::OnPlayerAttackStart,   &GameModel::OnPlayerDefenseStart,
    &GameModel::OnOpponentTacticChange, &GameModel::OnOpponentAttackStart, &GameModel::OnOpponentDefenseStart,
    &GameModel::OnPressMission,         &GameModel::OnRoundOver,
};

// The model is static: every test starts from the state of an app start.
class GameModelTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ResetModel();
    }
    // The order matters: the record goes first, so StartGame takes its path without one and logs a
    // line, which the final log.Clear removes. OpponentTactic needs its own assignment because
    // StartGame leaves it as it was.
    void ResetModel() {
        for (engine::Event* event : kAllEvents) event->Clear();
        calls.clear();
        GameModel::LocationInfo.reset();
        GameModel::StartGame();
        GameModel::Gold = 0;
        GameModel::PlayerTactic = TacticTypes::Defend;
        GameModel::OpponentTactic = TacticTypes::Defend;
        log.Clear();
    }
    void TearDown() override {
        // Handlers are locals of the test body and are already gone by now, so their delegates
        // must be dropped before anything can fire.
        for (engine::Event* event : kAllEvents) event->Clear();
        GameModel::LocationInfo.reset();
        GameModel::StartGame();   // drop handles into this test's scene
        SceneTest::TearDown();
    }

    engine::Transform& Unit(const std::string& name) { return engine::GameObject::Create(name).transform(); }
};

TEST_F(GameModelTest, TacticOperationsSetTheTacticThenFireChangeThenStartEvenWhenUnchanged) {
    struct Case {
        void (*operation)();
        engine::Event* change;
        engine::Event* start;
        const char* expected;   // what each handler sees when it runs
    };
    const Case cases[] = {
        {&GameModel::OnPlayerSelectAttackInvoke, &GameModel::OnPlayerTacticChange, &GameModel::OnPlayerAttackStart,
         ":P-Attack:O-Defend"},
        {&GameModel::OnPlayerSelectDefenseInvoke, &GameModel::OnPlayerTacticChange, &GameModel::OnPlayerDefenseStart,
         ":P-Defend:O-Defend"},
        {&GameModel::OnOpponentSelectAttackInvoke, &GameModel::OnOpponentTacticChange,
         &GameModel::OnOpponentAttackStart, ":P-Defend:O-Attack"},
        {&GameModel::OnOpponentSelectDefenseInvoke, &GameModel::OnOpponentTacticChange,
         &GameModel::OnOpponentDefenseStart, ":P-Defend:O-Defend"},
    };
    for (const Case& c : cases) {
        // The recorders of the previous case were destroyed at the end of its iteration but are
        // still subscribed; the reset removes them before the next operation fires.
        ResetModel();
        Recorder change{"change"}, start{"start"}, other{"other"};
        // Puts "other" on each listed event and then takes it off the two expected ones. If an
        // operation fired one of the remaining six, an "other" entry would break the comparison
        // below.
        for (engine::Event* event : kAllEvents) event->Subscribe(other.Callback());
        c.change->Unsubscribe(other.Callback());
        c.start->Unsubscribe(other.Callback());
        c.change->Subscribe(change.Callback());
        c.start->Subscribe(start.Callback());

        c.operation();
        c.operation();   // the tactic is already the chosen one: both events fire again

        // In the first case the expected list is "change:P-Attack:O-Defend",
        // "start:P-Attack:O-Defend", then the same pair again. The change handler already sees the
        // new tactic, so the assignment has to come before both events.
        const std::string e = c.expected;
        EXPECT_EQ(calls, (std::vector<std::string>{"change" + e, "start" + e, "change" + e, "start" + e}))
            << "case " << (&c - cases);
    }
}

TEST_F(GameModelTest, MissionAndRoundEventsCallEachSubscriberOnceInOrderAndNothingWithoutSubscribers) {
    // Firing with an empty subscriber list must be harmless and leave no entry.
    GameModel::OnPressMissionInvoke();
    GameModel::OnRoundOverInvoke();
    EXPECT_TRUE(calls.empty());

    Recorder a{"a"}, b{"b"};
    GameModel::OnRoundOver.Subscribe(a.Callback());
    GameModel::OnRoundOver.Subscribe(b.Callback());
    GameModel::OnRoundOver.Subscribe(a.Callback());   // twice: called twice
    GameModel::OnPressMission.Subscribe(b.Callback());
    GameModel::OnRoundOverInvoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:P-Defend:O-Defend", "b:P-Defend:O-Defend", "a:P-Defend:O-Defend"}));

    calls.clear();
    // The list a, b, a becomes a, b. The mission event then adds b, and the round event adds a and
    // b, giving b, a, b; removing the first match instead would give b, b, a.
    GameModel::OnRoundOver.Unsubscribe(a.Callback());   // the most recent match only
    GameModel::OnRoundOver.Unsubscribe(Recorder{"never"}.Callback());
    GameModel::OnPressMissionInvoke();
    GameModel::OnRoundOverInvoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b:P-Defend:O-Defend", "a:P-Defend:O-Defend", "b:P-Defend:O-Defend"}));
}

// A unit that leaves the round-over event from inside its own handler, as units do.
struct LeavingUnit {
    std::string name;
    std::vector<LeavingUnit*> alsoRemove;
    void Handle() {
        calls.push_back(name);
        // Changes the subscriber list while OnRoundOver is still walking it, the situation this
        // type exists to produce.
        GameModel::OnRoundOver.Unsubscribe(Callback());
        for (LeavingUnit* other : alsoRemove) GameModel::OnRoundOver.Unsubscribe(other->Callback());
    }
    engine::Delegate Callback() { return engine::Delegate::Of<&LeavingUnit::Handle>(this); }
};

TEST_F(GameModelTest, UnsubscribingWhileFiringDoesNotDisturbTheWalk) {
    LeavingUnit first{"first", {}}, second{"second", {}}, third{"third", {}};
    // When first runs, it removes itself and also third, whose turn has not come yet.
    first.alsoRemove = {&third};
    for (LeavingUnit* unit : {&first, &second, &third}) GameModel::OnRoundOver.Subscribe(unit->Callback());

    GameModel::OnRoundOverInvoke();
    // Third is still called although it was removed before its turn, so a firing works through the
    // subscribers present when it began. Second is not skipped by first's removal, and third's
    // repeated removal of itself does nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(GameModel::OnRoundOver.Count(), 0);

    calls.clear();
    GameModel::OnRoundOverInvoke();
    EXPECT_TRUE(calls.empty());
}

TEST_F(GameModelTest, StartGameResetsTheBattleButKeepsOpponentTacticAndSubscriptions) {
    // The battle's fallback record.
    GameModel::LocationInfo = std::make_shared<LocationInfo>("0_1", 0, 0, 0, 0, "Default", 6, 600, false);
    // Gold and both tactics get values that differ from their starting ones, and each list gets an
    // entry, so a field that StartGame misses cannot pass by chance.
    GameModel::Gold = 17;
    GameModel::PlayerTactic = TacticTypes::Attack;
    GameModel::OpponentTactic = TacticTypes::Attack;
    GameModel::AddPlayerTroop(Unit("miner"), true);
    GameModel::AddPlayerTroop(Unit("soldier"), false);
    GameModel::AddEnemyTroop(Unit("enemy miner"), true);
    GameModel::AddEnemyTroop(Unit("enemy soldier"), false);
    GameModel::GoldResources.emplace_back();
    Recorder listener{"listener"};
    GameModel::OnRoundOver.Subscribe(listener.Callback());

    GameModel::StartGame();

    // The 600 comes from the location record above and replaces the 17; it is not added to it.
    EXPECT_EQ(GameModel::Gold, 600);
    EXPECT_EQ(GameModel::PlayerTactic, TacticTypes::Defend);
    EXPECT_EQ(GameModel::OpponentTactic, TacticTypes::Attack);
    EXPECT_TRUE(GameModel::GoldResources.empty());
    EXPECT_TRUE(GameModel::PlayerGoldCollectors.empty());
    EXPECT_TRUE(GameModel::PlayerTroops.empty());
    EXPECT_TRUE(GameModel::PlayerAllUnits.empty());
    EXPECT_TRUE(GameModel::EnemyGoldCollectors.empty());
    EXPECT_TRUE(GameModel::EnemyTroops.empty());
    EXPECT_TRUE(GameModel::EnemyAllUnits.empty());
    EXPECT_EQ(GameModel::OnRoundOver.Count(), 1);
    EXPECT_TRUE(calls.empty()) << "StartGame fires nothing";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameModelTest, StartGameWithoutAMissionRecordStartsWithNoGoldAndSaysSo) {
    // SetUp has already dropped the record and cleared the log, so the single line counted below
    // comes from this call. A nonzero start shows that gold is overwritten and not just left
    // alone.
    GameModel::Gold = 55;
    GameModel::StartGame();
    EXPECT_EQ(GameModel::Gold, 0);
    EXPECT_EQ(log.Count("GameModel.StartGame without LocationInfo"), 1);
}

TEST_F(GameModelTest, RegistrationsCountOccurrencesAndDeathRemovesOneFromEachListItTouches) {
    using Add = void (*)(engine::Transform&, bool);
    // Holds one side's functions and lists as pointers, so the same steps run for player and
    // opponent and the two cannot drift apart unnoticed.
    struct Side {
        Add add;
        Add death;
        std::vector<engine::Ref<engine::Transform>>* collectors;
        std::vector<engine::Ref<engine::Transform>>* troops;
        std::vector<engine::Ref<engine::GameObject>>* all;
    };
    const Side sides[] = {
        {&GameModel::AddPlayerTroop, &GameModel::RegisterPlayerTroopDeath, &GameModel::PlayerGoldCollectors,
         &GameModel::PlayerTroops, &GameModel::PlayerAllUnits},
        {&GameModel::AddEnemyTroop, &GameModel::RegisterEnemyTroopDeath, &GameModel::EnemyGoldCollectors,
         &GameModel::EnemyTroops, &GameModel::EnemyAllUnits},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(&side == &sides[0] ? "player" : "opponent");
        GameModel::StartGame();
        engine::Transform& soldier = Unit("soldier");
        engine::Transform& miner = Unit("miner");
        engine::Transform& stranger = Unit("stranger");

        side.add(soldier, false);
        side.add(soldier, false);   // twice: listed twice
        side.add(miner, true);
        ASSERT_EQ(side.troops->size(), 2u);
        ASSERT_EQ(side.collectors->size(), 1u);
        ASSERT_EQ(side.all->size(), 3u);
        EXPECT_TRUE(side.collectors->front().Is(&miner));
        // Units are appended in order of registration: soldier, soldier, miner. The miner
        // therefore sits at index 2 of the combined list.
        EXPECT_TRUE((*side.all)[2].Is(&miner.gameObject()));

        // One death removes one of the two equal entries, taking troops from 2 to 1 and the
        // combined list from 3 to 2.
        side.death(soldier, false);
        EXPECT_EQ(side.troops->size(), 1u);
        EXPECT_EQ(side.all->size(), 2u);

        // A miner that turned soldier dies with the flag false: its collector entry stays.
        side.death(miner, false);
        EXPECT_EQ(side.collectors->size(), 1u);
        EXPECT_EQ(side.troops->size(), 1u);
        EXPECT_EQ(side.all->size(), 1u);
        EXPECT_TRUE(side.all->front().Is(&soldier.gameObject()));

        // A unit that was never registered changes no list, whichever flag it is reported with.
        side.death(stranger, false);
        side.death(stranger, true);
        EXPECT_EQ(side.collectors->size(), 1u);
        EXPECT_EQ(side.troops->size(), 1u);
        EXPECT_EQ(side.all->size(), 1u);
    }
}

TEST_F(GameModelTest, HandlesOfDestroyedUnitsStayListedButReadAsAbsent) {
    engine::Transform& unit = Unit("doomed");
    GameModel::AddPlayerTroop(unit, false);
    engine::Destroy(unit.gameObject());
    Step();
    // Destroying a unit does not shorten the lists; only the handle turns empty. Code that walks
    // them must test each handle before using it.
    ASSERT_EQ(GameModel::PlayerTroops.size(), 1u);
    EXPECT_FALSE(GameModel::PlayerTroops.front());
    EXPECT_FALSE(GameModel::PlayerAllUnits.front());
}

TEST_F(GameModelTest, PersistedFlagsReadTrueOnlyForOneAndFallBackToTheirDefaults) {
    struct Case {
        const char* key;
        // Empty means that the key is absent, which is the case where the reader's default
        // decides: true for the first launch, false for the other two flags.
        std::optional<int> stored;
        bool (*read)();
        bool expected;
    };
    const Case cases[] = {
        {GameModel::FIRST_LAUNCH, std::nullopt, &GameModel::FirstLaunch, true},
        {GameModel::FIRST_LAUNCH, 0, &GameModel::FirstLaunch, false},
        {GameModel::FIRST_LAUNCH, 2, &GameModel::FirstLaunch, false},
        {GameModel::FIRST_MISSION_PRESSED, std::nullopt, &GameModel::FirstMissionPressed, false},
        {GameModel::FIRST_MISSION_PRESSED, 1, &GameModel::FirstMissionPressed, true},
        {GameModel::TUTORIAL_FINISHED, std::nullopt, &GameModel::TutorialFinished, false},
        {GameModel::TUTORIAL_FINISHED, 1, &GameModel::TutorialFinished, true},
        {GameModel::TUTORIAL_FINISHED, 2, &GameModel::TutorialFinished, false},
        {GameModel::TUTORIAL_FINISHED, -1, &GameModel::TutorialFinished, false},
    };
    for (const Case& c : cases) {
        // Removes what the previous case stored; otherwise the cases without a value would read
        // that instead of the default.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) engine::PlayerPrefs::SetInt(c.key, *c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " stored " << (c.stored ? std::to_string(*c.stored) : "nothing");
    }
}

TEST_F(GameModelTest, PersistedPropertiesWriteStraightToTheirKeys) {
    struct BoolCase {
        const char* key;
        void (*write)(bool);
    };
    // Keys are spelled out here and not taken from the model's constants, so changing a constant,
    // which would orphan values already saved, fails this test.
    for (BoolCase c : {BoolCase{"FIRST_LAUNCH", &GameModel::SetFirstLaunch},
                       BoolCase{"FIRST_MISSION_PRESSED", &GameModel::SetFirstMissionPressed},
                       BoolCase{"TUTORIAL_FINISHED", &GameModel::SetTutorialFinished}}) {
        c.write(true);
        // The fallback of -7 is never written here, so a missing key cannot be mistaken for a
        // stored 0 or 1.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -7), 1) << c.key;
        c.write(false);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -7), 0) << c.key;
    }

    struct IntCase {
        const char* key;
        std::int32_t (*read)();
        void (*write)(std::int32_t);
    };
    for (IntCase c : {IntCase{"PROGRESS", &GameModel::Progress, &GameModel::SetProgress},
                      IntCase{"AFTERMISSIONS", &GameModel::AfterMissions, &GameModel::SetAfterMissions},
                      IntCase{"LAST_PLAYED_ZONE", &GameModel::LastPlayedZone, &GameModel::SetLastPlayedZone}}) {
        // Must come before the first write of the key, as it checks the value read when nothing is
        // stored.
        EXPECT_EQ(c.read(), 0) << c.key << " when absent";
        c.write(42);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -7), 42) << c.key;
        engine::PlayerPrefs::SetInt(c.key, 7);   // no cache: a stored change is read at once
        EXPECT_EQ(c.read(), 7) << c.key;
    }
}

TEST_F(GameModelTest, FirstMissionIsTheFirstLocationOfTheFirstZone) {
    struct Case {
        int zone;
        int location;
        bool first;
    };
    // Zone 0 with location 1 and zone 1 with location 0 each break one half of the condition, so a
    // check that looked at only one of the two would fail.
    for (Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{1, 0, false}, Case{4, 0, false}}) {
        GameModel::SetLastPlayedZone(c.zone);
        GameModel::CurrentLocationIndex = c.location;
        EXPECT_EQ(GameModel::IsFirstMission(), c.first) << c.zone << "_" << c.location;
    }
    // ResetModel does not touch this static, so the test puts it back itself and leaves nothing
    // for later tests.
    GameModel::CurrentLocationIndex = 0;
}

}  // namespace
}  // namespace game
