/*
 * Checks the campaign location record, the mission objective value and the numbers of the
 * objective types. A record holds fixed battle settings, while its completion and its "already
 * reported" mark live in the preference store under keys built from its name. Records with equal
 * names therefore share both facts. Analytics reports are caught by an observer that the fixture
 * installs for each test, so a test can count how often a completion was sent.
 */
#include "game/campaign/location_info.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "game/services/analytics_integration.h"
#include "game/campaign/campaign_types.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Collects analytics event names in order. The observer is a static hook that captures this
// fixture, so TearDown has to clear it before the fixture goes away, or a later report would call
// into a dead object.
class LocationInfoTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        AnalyticsIntegration::observer = [this](const std::string& name) { events.push_back(name); };
    }
    void TearDown() override {
        AnalyticsIntegration::observer = nullptr;
        SceneTest::TearDown();
    }

    // For tests where only the name matters; the other values are fillers and nothing reads them
    // back.
    static LocationInfo Record(const std::string& name) {
        return LocationInfo(name, 0, 0, 0, 0, "Default", 6, 600, false);
    }

    std::vector<std::string> events;
};

TEST_F(LocationInfoTest, ConstructorsStoreEveryValueAndDefaultTheOpponentPurseTo100) {
    const LocationInfo nine("0_2", 2, 1, 39, 1, "清除被感染的掩体      ", 3, 200, true);
    EXPECT_EQ(nine.UniquePrefsName(), "0_2");
    EXPECT_EQ(nine.BackgroundIndex(), 2);
    EXPECT_EQ(nine.PlayerCastleIndex(), 1);
    EXPECT_EQ(nine.OpponentCastleIndex(), 39);
    EXPECT_EQ(nine.StarsToUnlock(), 1);
    EXPECT_EQ(nine.MissionText(), "清除被感染的掩体      ");
    // Comparing byte lengths works whatever the characters take up: both strings share the same
    // text, so the difference of 6 is the blanks alone.
    EXPECT_EQ(nine.MissionText().size(), std::string("清除被感染的掩体").size() + 6) << "trailing blanks kept";
    EXPECT_EQ(nine.PlayerAvailableUnitTypes(), 3);
    EXPECT_EQ(nine.PlayerStartGold(), 200);
    EXPECT_TRUE(nine.ShowUnitActionsDarkBackground());
    // The nine-argument form was used, so the opponent's purse falls back to 100; the tenth
    // argument below replaces it with 400.
    EXPECT_EQ(nine.OpponentStartGold(), 100);

    const LocationInfo ten("3_4", 39, 0, 53, 3, "The Demon Kingdom must fall!", 8, 200, false, 400);
    EXPECT_EQ(ten.OpponentStartGold(), 400);
    EXPECT_FALSE(ten.ShowUnitActionsDarkBackground());
}

TEST_F(LocationInfoTest, CompletionIsStoredUnderTheNameFollowedByCompleteAndReadAsOneOnly) {
    LocationInfo location = Record("0_0");
    EXPECT_FALSE(location.IsCompleted()) << "fresh install";
    // Asking whether a location is completed must not create the key.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("0_0COMPLETE"));

    location.SetIsCompleted(true);
    // The fallback of -1 tells a missing key from a stored 0, which matters below, where clearing
    // the completion writes 0 and does not delete the key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("0_0COMPLETE", -1), 1);
    EXPECT_TRUE(location.IsCompleted());
    location.SetIsCompleted(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("0_0COMPLETE", -1), 0);
    EXPECT_FALSE(location.IsCompleted());

    // Only exactly 1 counts as completed. A test for "not zero" would wrongly accept both of
    // these.
    for (int stored : {2, -1}) {
        engine::PlayerPrefs::SetInt("0_0COMPLETE", stored);
        EXPECT_FALSE(location.IsCompleted()) << stored;
    }
}

TEST_F(LocationInfoTest, WinningTwiceReportsTheCompletionOnce) {
    LocationInfo location = Record("2_3");
    for (int win = 0; win < 2; ++win) {
        location.SetIsCompleted(true);
        location.OnLogLevelComplete();
    }
    // The second win finds LOG_COMPLETE2_3 already at 1 and sends nothing. This mark is separate
    // from 2_3COMPLETE, which is written by SetIsCompleted.
    EXPECT_EQ(events, std::vector<std::string>{"Completed 2_3"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LOG_COMPLETE2_3", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("2_3COMPLETE", -1), 1);
}

TEST_F(LocationInfoTest, ARecordedReportIsNotSentAgainAndOtherValuesStillSend) {
    struct Case {
        // An empty value stands for a key that was never written, which must behave like a stored
        // 0.
        std::optional<int> stored;
        bool sends;
    };
    for (Case c : {Case{std::nullopt, true}, Case{0, true}, Case{2, true}, Case{1, false}}) {
        // Each case reports the same location, so the mark left by the case before would silence
        // this one.
        engine::PlayerPrefs::DeleteAll();
        events.clear();
        if (c.stored) engine::PlayerPrefs::SetInt("LOG_COMPLETE1_4", *c.stored);
        Record("1_4").OnLogLevelComplete();
        // The -99 is only a label in the failure message for the case with no stored value.
        EXPECT_EQ(events.size(), c.sends ? 1u : 0u) << (c.stored ? *c.stored : -99);
        // Holds for every start value: a stored 2 still sends and is then overwritten with 1.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("LOG_COMPLETE1_4", -1), 1);
    }
}

TEST_F(LocationInfoTest, RecordsWithTheSameNameShareBothFacts) {
    LocationInfo fallback = Record("0_1");   // the battle's own record when the map was skipped
    const LocationInfo campaign("0_1", 1, 1, 1, 1, "拆除方尖碑场        ", 3, 200, false);
    fallback.SetIsCompleted(true);
    fallback.OnLogLevelComplete();
    EXPECT_TRUE(campaign.IsCompleted());
    // The campaign record is const and reporting is not, so a copy is used. The copy has the same
    // name, finds the mark set by the fallback record, and adds no second event.
    LocationInfo(campaign).OnLogLevelComplete();
    EXPECT_EQ(events.size(), 1u);
    // The keys are 0_1COMPLETE and 0_10COMPLETE, so finishing the first says nothing about the
    // second.
    EXPECT_FALSE(Record("0_10").IsCompleted()) << "names are not prefixes of each other's keys";
}

TEST_F(LocationInfoTest, WithoutAnAnalyticsSinkTheReportIsStillRecorded) {
    AnalyticsIntegration::observer = nullptr;
    Record("4_0").OnLogLevelComplete();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LOG_COMPLETE4_0", -1), 1);
}

TEST_F(LocationInfoTest, ObjectivesKeepOnlyTheAmountTheyWereBuiltWith) {
    // The type of the amount picks the constructor: 12 fills the integer counter and 90.5f the
    // float one. The counter not chosen reads zero.
    const MissionObjective kills(MissionObjectiveTypes::KillBossWhite, 12);
    EXPECT_EQ(kills.ObjectiveType(), MissionObjectiveTypes::KillBossWhite);
    EXPECT_EQ(kills.CounterInt(), 12);
    EXPECT_EQ(kills.CounterFloat(), 0.0f);

    const MissionObjective survive(MissionObjectiveTypes::SurviveTime, 90.5f);
    EXPECT_EQ(survive.CounterFloat(), 90.5f);
    EXPECT_EQ(survive.CounterInt(), 0);
}

TEST_F(LocationInfoTest, ObjectiveTypesKeepTheirStoredNumbers) {
    struct Case {
        MissionObjectiveTypes type;
        int value;
    };
    // Samples from the start, middle and end of the list, so that inserting or reordering a type
    // shifts at least one of them and fails here.
    for (Case c : {Case{MissionObjectiveTypes::KillEnemyStickmen, 0}, Case{MissionObjectiveTypes::SurviveTime, 5},
                   Case{MissionObjectiveTypes::CollectGold, 6}, Case{MissionObjectiveTypes::KillBossWhite, 28},
                   Case{MissionObjectiveTypes::KillCyberBulls, 45},
                   Case{MissionObjectiveTypes::KillStickmanApocRaiderBoss, 51}}) {
        EXPECT_EQ(static_cast<int>(c.type), c.value);
    }
    // The count is tied to the last type: 51 + 1 = 52. A type added after it needs the count
    // raised as well.
    EXPECT_EQ(static_cast<int>(MissionObjectiveTypes::KillStickmanApocRaiderBoss) + 1, kMissionObjectiveTypesCount);
}

}  // namespace
}  // namespace game
