// The campaign's table (data/locations.json): the zones in order, each with its display name
// (trailing blanks are part of it) and its location records by named field. Compiled in (or
// read from a designer's content folder) and validated: a record with a missing or bad field is
// one log line naming the field and is left out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The zones of the campaign; the last one is the endless zone.
inline constexpr std::int32_t kZoneCount = 5;
// The endless zone: the battle swaps its scenery and castles for random ones and its
// locations never lock (the map checks the zone's own lock).
inline constexpr std::int32_t kEndlessZone = 4;

struct LocationRecord {
    std::string prefsUniqueName;
    std::int32_t backgroundIndex = 0;
    std::int32_t playerCastleIndex = 0;
    std::int32_t opponentCastleIndex = 0;
    std::int32_t starsToUnlock = 0;
    std::string missionText;
    std::int32_t playerAvailableUnitTypes = 1;
    std::int32_t playerStartGold = 0;
    bool showUnitActionsDarkBackground = false;
    std::int32_t opponentStartGold = 100;   // optional in the table
};

struct LocationRecords {
    static constexpr const char* kFile = "locations.json";
    static constexpr std::int32_t kMaxIndex = 999;   // a sanity bound on indexes and counts
    static constexpr std::int32_t kMaxGold = 1000000;

    std::array<std::string, kZoneCount> zoneNames;
    std::array<std::vector<LocationRecord>, kZoneCount> zones;

    // `source` names the table in log lines ("locations.json").
    static LocationRecords Parse(std::string_view jsonText, std::string_view source);
    // The content's table, read and parsed on every call (the registry keeps what it builds).
    static LocationRecords Load();
};

}  // namespace game
