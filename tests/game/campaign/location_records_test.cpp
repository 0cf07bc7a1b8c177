/*
 * Checks how the JSON table of campaign locations is parsed. Each test builds a small table text,
 * hands it to LocationRecords::Parse with a file name used in messages, and looks at both the
 * records and the captured log. Bad input does not throw: a faulty record is dropped with a single
 * log line, and a table of the wrong shape yields no locations at all. The order is table text
 * first, log capture before the parse, then the checks.
 */
#include "game/campaign/location_records.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace game {
namespace {

// Five zones, the first with the given records, the others empty.
std::string Table(const std::string& firstZoneRecords) {
    // The argument is pasted in unchecked between the brackets of the first zone, so it may be
    // broken on purpose. The other four zones are there because a table needs exactly this number
    // to be accepted.
    return R"({"zones": [{"name": "Low  ", "locations": [)" + firstZoneRecords +
           R"(]}, {"name": "b", "locations": []}, {"name": "c", "locations": []},
                  {"name": "d", "locations": []}, {"name": "e", "locations": []}]})";
}

// Left without its closing brace, so a test can add further fields and then close it. On its own
// it is not valid JSON.
const std::string kRecord =
    R"({"prefsUniqueName": "0_0", "backgroundIndex": 1, "playerCastleIndex": 2, "opponentCastleIndex": 3,
        "starsToUnlock": 4, "missionText": "Go  ", "playerAvailableUnitTypes": 5, "playerStartGold": 600,
        "showUnitActionsDarkBackground": true)";

TEST(LocationRecordsTest, ARecordKeepsEveryNamedFieldAndItsTrailingBlanks) {
    engine::LogCapture log;
    const LocationRecords records = LocationRecords::Parse(Table(kRecord + ", \"opponentStartGold\": 400}"), "t.json");
    // A complete record must not cause any message, so this also catches a field wrongly reported.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(records.zoneNames[0], "Low  ");
    ASSERT_EQ(records.zones[0].size(), 1u);
    const LocationRecord& r = records.zones[0][0];
    EXPECT_EQ(r.prefsUniqueName, "0_0");
    EXPECT_EQ(r.backgroundIndex, 1);
    EXPECT_EQ(r.playerCastleIndex, 2);
    EXPECT_EQ(r.opponentCastleIndex, 3);
    EXPECT_EQ(r.starsToUnlock, 4);
    EXPECT_EQ(r.missionText, "Go  ");
    EXPECT_EQ(r.playerAvailableUnitTypes, 5);
    EXPECT_EQ(r.playerStartGold, 600);
    EXPECT_TRUE(r.showUnitActionsDarkBackground);
    EXPECT_EQ(r.opponentStartGold, 400);

    // Without an opponent purse the record gets the usual one.
    EXPECT_EQ(LocationRecords::Parse(Table(kRecord + "}"), "t.json").zones[0][0].opponentStartGold, 100);
}

TEST(LocationRecordsTest, ABadRecordIsOneLineNamingItsFieldAndIsLeftOut) {
    struct Case {
        std::string record;
        const char* line;
    };
    // Only the first fault is reported: the first record lacks nearly everything, yet gives one
    // line about backgroundIndex. In the third case playerStartGold appears twice, and the later
    // 1.5 is the value judged, not the 600 before it. The last one is no object at all, so its
    // line names no field.
    const Case cases[] = {
        {R"({"prefsUniqueName": "x"})", "t.json: zones[0].locations[0].backgroundIndex is missing, record left out"},
        {kRecord + R"(, "opponentStartGold": -1})",
         "t.json: zones[0].locations[0].opponentStartGold must be a whole number from 0 to 1000000, record left out"},
        {kRecord + R"(, "playerStartGold": 1.5})",
         "t.json: zones[0].locations[0].playerStartGold must be a whole number from 0 to 1000000, record left out"},
        {R"({"prefsUniqueName": "", "backgroundIndex": 1})",
         "t.json: zones[0].locations[0].prefsUniqueName must be a non-empty text, record left out"},
        {R"(7)", "t.json: zones[0].locations[0] must be an object, record left out"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the count of one line belongs to this record alone.
        engine::LogCapture log;
        const LocationRecords records = LocationRecords::Parse(Table(c.record), "t.json");
        EXPECT_TRUE(records.zones[0].empty()) << c.record;
        ASSERT_EQ(log.Lines().size(), 1u) << c.record;
        EXPECT_EQ(log.Lines()[0], c.line);
    }
}

TEST(LocationRecordsTest, ATableWithoutFiveZonesGivesNoLocations) {
    // An array at the top, a table with one zone, and text that is not JSON. The three fail at
    // different depths but must end alike: no exception, every zone empty and one line logged.
    for (const char* text : {"[]", R"({"zones": [{"name": "a", "locations": []}]})", "{not json"}) {
        engine::LogCapture log;
        const LocationRecords records = LocationRecords::Parse(text, "t.json");
        for (const auto& zone : records.zones) EXPECT_TRUE(zone.empty()) << text;
        EXPECT_EQ(log.Lines().size(), 1u) << text;
    }
}

}  // namespace
}  // namespace game
