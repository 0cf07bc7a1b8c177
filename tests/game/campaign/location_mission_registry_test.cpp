// The campaign catalogue and its star and lock rules, over the in-memory preference store.
#include "game/campaign/location_mission_registry.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "support/scene_test.h"

namespace game {
namespace {

using Registry = LocationMissionRegistry;

// The catalogue is static and outlives a test, so it is emptied and rebuilt before each one and
// emptied again afterwards. The stars are not part of it; they are kept in the preference store.
class LocationMissionRegistryTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Registry::ResetForTests();
        Registry::Init();
    }
    void TearDown() override {
        Registry::ResetForTests();
        SceneTest::TearDown();
    }

    // Completes the first `count` locations of a zone, in index order.
    static void Complete(int zone, int count) {
        // Only adds stars. A smaller count on a later call does not take away the ones already
        // set.
        for (int i = 0; i < count; ++i) Registry::GetLocationInfo(zone, i)->SetIsCompleted(true);
    }
};

// Counts blanks from the end: "Low  " has its last other character at 2, so 5 - 1 - 2 = 2. A text
// of nothing but blanks counts in full. Working on bytes is fine for UTF-8, where the blank byte
// never occurs inside a longer character.
int TrailingBlanks(const std::string& text) {
    const auto last = text.find_last_not_of(' ');
    return static_cast<int>(last == std::string::npos ? text.size() : text.size() - 1 - last);
}

TEST_F(LocationMissionRegistryTest, CatalogueHoldsFiveZonesOf34RecordsNamedByZoneAndIndex) {
    ASSERT_EQ(Registry::LocationInfoList.size(), 5u);
    // Zone 2 is the short one with six locations; 7 + 7 + 6 + 7 + 7 gives the 34 checked at the
    // end.
    const std::size_t sizes[] = {7, 7, 6, 7, 7};
    // Gathers record addresses. If two places in the catalogue shared one record, the set would
    // end up smaller than 34.
    std::set<const LocationInfo*> distinct;
    for (int zone = 0; zone < 5; ++zone) {
        // An assertion and not an expectation, because the inner loop indexes up to this size.
        ASSERT_EQ(Registry::LocationInfoList[zone].size(), sizes[zone]) << "zone " << zone;
        EXPECT_EQ(Registry::GetStarsMax(zone), static_cast<int>(sizes[zone]));
        for (int i = 0; i < static_cast<int>(sizes[zone]); ++i) {
            const auto record = Registry::GetLocationInfo(zone, i);
            EXPECT_EQ(record->UniquePrefsName(), std::to_string(zone) + "_" + std::to_string(i));
            distinct.insert(record.get());
        }
    }
    EXPECT_EQ(distinct.size(), 34u);
}

TEST_F(LocationMissionRegistryTest, RecordsCarryTheirRowValues) {
    // One catalogue row to compare. The text is split into its visible part and its number of
    // trailing blanks, so a lost blank shows up as a number in the failure message.
    struct Row {
        int zone, index, background, playerCastle, opponentCastle, starsToUnlock, unitKinds, gold;
        bool dark;
        int opponentGold, trailingBlanks;
        const char* textStart;
    };
    // Spread over all five zones, and includes the rows 3_4 and 4_4 whose opponent starts with 400
    // gold where the others here have 100.
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0, 2, 500, false, 100, 8, "摧毁巨石"},
        {0, 4, 4, 6, 41, 3, 4, 200, false, 100, 4, "保护森林营地"},
        {0, 6, 6, 0, 43, 4, 5, 200, false, 100, 10, "清除Z-Orb感染"},
        {1, 3, 15, 0, 15, 2, 6, 300, true, 100, 0, "确保区域安全"},
        {1, 5, 29, 0, 48, 3, 7, 300, true, 100, 0, "Investigate the snow huts"},
        {2, 3, 31, 0, 27, 3, 8, 250, true, 100, 12, "破坏钉嘴"},
        {3, 4, 39, 0, 53, 3, 8, 200, false, 400, 0, "The Demon Kingdom must fall!"},
        {4, 0, 42, 0, 31, 0, 8, 200, false, 100, 2, "摧毁 z-34f-x"},
        {4, 4, 42, 0, 37, 3, 9, 200, false, 400, 0, "The LP-34 Kingdom must fall!"},
        {4, 6, 46, 0, 35, 4, 9, 200, false, 100, 0, "Vanquish the AP-XOR Kingdom"},
    };
    for (const Row& row : rows) {
        const auto r = Registry::GetLocationInfo(row.zone, row.index);
        const std::string where = r->UniquePrefsName();
        EXPECT_EQ(r->BackgroundIndex(), row.background) << where;
        EXPECT_EQ(r->PlayerCastleIndex(), row.playerCastle) << where;
        EXPECT_EQ(r->OpponentCastleIndex(), row.opponentCastle) << where;
        EXPECT_EQ(r->StarsToUnlock(), row.starsToUnlock) << where;
        EXPECT_EQ(r->PlayerAvailableUnitTypes(), row.unitKinds) << where;
        EXPECT_EQ(r->PlayerStartGold(), row.gold) << where;
        EXPECT_EQ(r->ShowUnitActionsDarkBackground(), row.dark) << where;
        EXPECT_EQ(r->OpponentStartGold(), row.opponentGold) << where;
        EXPECT_EQ(TrailingBlanks(r->MissionText()), row.trailingBlanks) << where;
        // rfind with position 0 can match only at the start, so this is a "starts with" test. The
        // next line adds that the visible text ends right there, which leaves only blanks after
        // it.
        EXPECT_EQ(r->MissionText().rfind(row.textStart, 0), 0u) << where;
        EXPECT_EQ(r->MissionText().find_last_not_of(' ') + 1, std::string(row.textStart).size()) << where;
    }
}

TEST_F(LocationMissionRegistryTest, SharedMissionTextsAreEqualValues) {
    const std::string infected = "清除感染体      ";
    // Three separate records carry this text, and each must match it down to the six trailing
    // blanks.
    for (auto [zone, index] : {std::pair{1, 0}, std::pair{1, 4}, std::pair{2, 2}})
        EXPECT_EQ(Registry::GetLocationInfo(zone, index)->MissionText(), infected) << zone << "_" << index;
}

TEST_F(LocationMissionRegistryTest, ZoneNamesKeepTheirTrailingBlanks) {
    EXPECT_EQ(Registry::ZonesCount(), 5);
    const int blanks[] = {3, 5, 3, 0, 0};
    for (int zone = 0; zone < 5; ++zone) EXPECT_EQ(TrailingBlanks(Registry::ZoneNames[zone]), blanks[zone]) << zone;
    EXPECT_EQ(Registry::ZoneNames[1], "高地区     ");
    EXPECT_EQ(Registry::ZoneNames[4], "Infinityland");
}

TEST_F(LocationMissionRegistryTest, FreshInstallOpensOnlyZeroZeroInZoneZero) {
    EXPECT_FALSE(Registry::IsZoneLocked(0));
    for (int zone = 1; zone <= 4; ++zone) EXPECT_TRUE(Registry::IsZoneLocked(zone)) << zone;
    EXPECT_FALSE(Registry::GetIsLocationLocked(0, 0));
    // With no stars in zone 0 each of these is short of its requirement; only 0_0 asks for none.
    for (int i = 1; i < 7; ++i) EXPECT_TRUE(Registry::GetIsLocationLocked(0, i)) << "0_" << i;
    for (int zone = 0; zone < 5; ++zone) EXPECT_EQ(Registry::GetStarsCount(zone), 0);
}

TEST_F(LocationMissionRegistryTest, ZoneOpensOnTheSixthStarOfThePreviousZone) {
    struct Case { int zone, starsInPrevious; bool locked; };
    // Five stars and six are the two sides of the threshold. Seven, possible only where the
    // previous zone has seven locations, must keep the zone open too.
    for (auto [zone, stars, locked] : {Case{1, 5, true}, Case{1, 6, false}, Case{1, 7, false},
                                       Case{3, 5, true}, Case{3, 6, false},   // all of zone 2
                                       Case{4, 5, true}, Case{4, 6, false}}) {
        // Writes every location of the previous zone, true below the star count and false from
        // there on, so stars left by an earlier case cannot add to this one.
        for (int i = 0; i < Registry::GetStarsMax(zone - 1); ++i)
            Registry::GetLocationInfo(zone - 1, i)->SetIsCompleted(i < stars);
        EXPECT_EQ(Registry::IsZoneLocked(zone), locked) << "zone " << zone << " stars " << stars;
    }
}

TEST_F(LocationMissionRegistryTest, ZoneDependsOnlyOnTheZoneBeforeIt) {
    // Zone 2 looks only at the six stars in zone 1 and opens, although zone 1 is itself still
    // closed. Zone 3 stays locked because zone 2 has none.
    Complete(1, 6);   // zone 1 itself is still locked: zone 0 has no star
    EXPECT_TRUE(Registry::IsZoneLocked(1));
    EXPECT_FALSE(Registry::IsZoneLocked(2));
    EXPECT_TRUE(Registry::IsZoneLocked(3));
}

TEST_F(LocationMissionRegistryTest, LocationsOfAnOpenZoneNeedStarsOfThatZone) {
    Complete(0, 6);
    // While the zone is locked its locations are locked too, which would hide the effect of their
    // own star requirements.
    ASSERT_FALSE(Registry::IsZoneLocked(1));
    struct Case { int starsInZone1; bool locked[7]; };
    // The rows follow the requirements in the catalogue: indexes 0 to 2 are open from the start,
    // two stars add 3 and 4, three add 5, and four add 6.
    const Case cases[] = {
        {0, {false, false, false, true, true, true, true}},
        {2, {false, false, false, false, false, true, true}},
        {3, {false, false, false, false, false, false, true}},
        {4, {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Clears zone 1 first, since the loop below only sets stars.
        for (int i = 0; i < 7; ++i) Registry::GetLocationInfo(1, i)->SetIsCompleted(false);
        // Stars from the end of the zone, so the counted locations are not the ones tested open.
        for (int i = 0; i < c.starsInZone1; ++i) Registry::GetLocationInfo(1, 6 - i)->SetIsCompleted(true);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Registry::GetIsLocationLocked(1, i), c.locked[i]) << "1_" << i << " stars " << c.starsInZone1;
    }
}

TEST_F(LocationMissionRegistryTest, EndlessZoneLocationsAreOpenEvenWhileTheZoneIsLocked) {
    // Guards the point of the test: in other zones a locked zone locks its locations as well, and
    // zone 4 is the exception.
    ASSERT_TRUE(Registry::IsZoneLocked(4));
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Registry::GetIsLocationLocked(4, i)) << "4_" << i;
}

TEST_F(LocationMissionRegistryTest, LocationLockLogsTheZoneState) {
    // Opens zone 1 and leaves zone 2 closed, as zone 1 has no stars. Each query must log its zone
    // exactly once, and zone 4 is logged as locked even though its locations are open regardless.
    Complete(0, 6);
    Registry::GetIsLocationLocked(1, 0);
    Registry::GetIsLocationLocked(2, 0);
    Registry::GetIsLocationLocked(4, 0);
    EXPECT_EQ(log.Count("IsZoneLocked 1 = False"), 1);
    EXPECT_EQ(log.Count("IsZoneLocked 2 = True"), 1);
    EXPECT_EQ(log.Count("IsZoneLocked 4 = True"), 1);
}

TEST_F(LocationMissionRegistryTest, StarsFollowTheStoreOnEveryCall) {
    Complete(2, 3);
    EXPECT_EQ(Registry::GetStarsCount(2), 3);
    // Stars are now at 2_0 and 2_2. No running total is kept that this write could leave out of
    // date.
    Registry::GetLocationInfo(2, 1)->SetIsCompleted(false);
    EXPECT_EQ(Registry::GetStarsCount(2), 2);
    // Written behind the registry's back, straight into the store. The 1 counts and the 2 does
    // not, so the total goes from two to three.
    engine::PlayerPrefs::SetInt("2_5COMPLETE", 1);
    engine::PlayerPrefs::SetInt("2_4COMPLETE", 2);   // only a stored 1 is a star
    EXPECT_EQ(Registry::GetStarsCount(2), 3);
    EXPECT_EQ(Registry::GetStarsCount(1), 0);
}

TEST_F(LocationMissionRegistryTest, ThresholdIsSixForEveryLaterZoneWhateverTheStars) {
    // Indexed by zone. Zone 0 needs nothing, and the entry for zone 5, one past the last real
    // zone, still answers 6; the range test below has 6 itself throwing.
    const int expected[] = {0, 6, 6, 6, 6, 6};
    // Complete only adds, so these counts must rise for zone 0 to hold exactly that many stars on
    // each pass.
    for (int stars : {0, 3, 7}) {
        Complete(0, stars);
        for (int zone = 0; zone <= 5; ++zone) {
            EXPECT_EQ(Registry::GetNeededStarsToUnlockZone(zone), expected[zone]) << zone;
            EXPECT_EQ(Registry::MinStarsToUnlockNextZone(zone), expected[zone]) << zone;
        }
    }
}

TEST_F(LocationMissionRegistryTest, NotificationFlagIsStoredAsOnePerZone) {
    EXPECT_FALSE(Registry::IsZoneUnlockedNotificationShowed(1));
    Registry::SetZoneUnlockedNotificationShowed(1);
    EXPECT_TRUE(Registry::IsZoneUnlockedNotificationShowed(1));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ZONE_UNLOCKED_NOTIFICATION_SHOWED1", 0), 1);
    EXPECT_FALSE(Registry::IsZoneUnlockedNotificationShowed(2));
    // As with completion, only a stored 1 counts; a 2 reads as not yet shown.
    engine::PlayerPrefs::SetInt("ZONE_UNLOCKED_NOTIFICATION_SHOWED3", 2);
    EXPECT_FALSE(Registry::IsZoneUnlockedNotificationShowed(3));
}

TEST_F(LocationMissionRegistryTest, InitTwiceKeepsOneCatalogue) {
    // Keeps the record from before the second Init. Comparing it afterwards shows that the
    // catalogue was neither extended nor rebuilt with new objects.
    const auto first = Registry::GetLocationInfo(0, 0);
    Registry::Init();
    std::size_t records = 0;
    for (const auto& zone : Registry::LocationInfoList) records += zone.size();
    EXPECT_EQ(records, 34u);
    EXPECT_EQ(Registry::GetLocationInfo(0, 0), first);
}

TEST_F(LocationMissionRegistryTest, ObjectiveTextIsEmpty) {
    // One objective of each kind of amount, integer and float; neither yields any text.
    EXPECT_EQ(Registry::GetObjectiveText(MissionObjective(MissionObjectiveTypes::KillBossWhite, 3)), "");
    EXPECT_EQ(Registry::GetObjectiveText(MissionObjective(MissionObjectiveTypes::SurviveTime, 60.0f)), "");
}

TEST_F(LocationMissionRegistryTest, IndexesOutsideTheTablesThrowOutOfRange) {
    // Wraps each call so that it runs inside the EXPECT_THROW below and not while the table is
    // being built. The text names the failing call.
    struct Case { const char* call; std::function<void()> run; };
    const Case cases[] = {
        {"GetLocationInfo(-1, 0)", [] { Registry::GetLocationInfo(-1, 0); }},
        {"GetLocationInfo(5, 0)", [] { Registry::GetLocationInfo(5, 0); }},
        {"GetLocationInfo(2, 6)", [] { Registry::GetLocationInfo(2, 6); }},
        {"GetLocationInfo(0, -1)", [] { Registry::GetLocationInfo(0, -1); }},
        {"GetStarsCount(5)", [] { Registry::GetStarsCount(5); }},
        {"GetStarsMax(-1)", [] { Registry::GetStarsMax(-1); }},
        {"IsZoneLocked(6)", [] { Registry::IsZoneLocked(6); }},
        {"GetIsLocationLocked(4, 7)", [] { Registry::GetIsLocationLocked(4, 7); }},
        {"GetIsLocationLocked(5, 0)", [] { Registry::GetIsLocationLocked(5, 0); }},
        {"MinStarsToUnlockNextZone(6)", [] { Registry::MinStarsToUnlockNextZone(6); }},
        {"GetNeededStarsToUnlockZone(-1)", [] { Registry::GetNeededStarsToUnlockZone(-1); }},
    };
    // The cases sit just past the edges: zone 2 ends at index 5, so (2, 6) must throw where the
    // same index is valid in the other zones. Location (4, 7) must throw as well, so the open
    // endless zone does not skip the range check.
    for (const Case& c : cases) EXPECT_THROW(c.run(), std::out_of_range) << c.call;
}

// Does not use the fixture, because its SetUp would already have run Init. The zone count must be
// available without the catalogue, while a lookup throws as it does for any other index out of
// range.
TEST(LocationMissionRegistryBeforeInitTest, HasNoRecordsButKnowsTheZoneCount) {
    Registry::ResetForTests();
    EXPECT_EQ(Registry::ZonesCount(), 5);
    EXPECT_TRUE(Registry::LocationInfoList.empty());
    EXPECT_THROW(Registry::GetLocationInfo(0, 0), std::out_of_range);
}

}  // namespace
}  // namespace game
