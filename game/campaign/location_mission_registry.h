// The campaign catalogue: five zones of locations, the zones' display names, and the rules
// that turn completed locations into stars and stars into open zones and locations. Also
// remembers, per zone, whether the player has been told that the zone opened.
//
// All state is static and lives for the whole process. Star counts, lock states and the
// notification flags are read from the preference store on every call, so they follow a
// battle's completion at once. Zone indexes run 0..4, location indexes 0..count-1 and the
// threshold table 0..5: an index outside throws std::out_of_range (a programming error;
// callers that take indexes from outside must check them first).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/campaign_types.h"
#include "game/campaign/location_info.h"
#include "game/campaign/location_records.h"

namespace game {

class LocationMissionRegistry {
public:
    LocationMissionRegistry() = delete;

    // One inner list per zone, zones 0..4 in order, each in location-index order. Empty
    // until Init has run.
    static inline std::vector<std::vector<std::shared_ptr<LocationInfo>>> LocationInfoList;
    static inline std::array<std::string, kZoneCount> ZoneNames;   // trailing blanks are part of them
    static constexpr const char* ZONE_UNLOCKED_NOTIFICATION_SHOWED = "ZONE_UNLOCKED_NOTIFICATION_SHOWED";

    static std::int32_t ZonesCount();   // the number of zone names: 5, with or without Init

    // Builds the zone names and the 34 records from the campaign's table (location_records.h)
    // once; later calls do nothing.
    static void Init();

    // Needs Init. Throws std::out_of_range outside the zone / location bounds.
    static std::shared_ptr<LocationInfo> GetLocationInfo(std::int32_t zone, std::int32_t location);
    static std::int32_t GetStarsCount(std::int32_t zone);   // completed locations of the zone
    static std::int32_t GetStarsMax(std::int32_t zone);     // locations of the zone
    // Zone 0 (and below) is always open; zone z opens with enough stars in zone z - 1.
    static bool IsZoneLocked(std::int32_t zoneIndex);
    // Logs "IsZoneLocked <zone> = True|False"; zone 4's locations are always open.
    static bool GetIsLocationLocked(std::int32_t zone, std::int32_t location);
    // Stars zone (currentZoneIndex - 1) needs for currentZoneIndex to open; accepts 0..5.
    static std::int32_t MinStarsToUnlockNextZone(std::int32_t currentZoneIndex);
    static std::int32_t GetNeededStarsToUnlockZone(std::int32_t zoneIndex);   // same value

    // Stored as the integer 1 under ZONE_UNLOCKED_NOTIFICATION_SHOWED + zone; never cleared.
    static bool IsZoneUnlockedNotificationShowed(std::int32_t zoneIndex);
    static void SetZoneUnlockedNotificationShowed(std::int32_t zoneIndex);

    // No objective has a display text yet: always the empty text.
    static std::string GetObjectiveText(const MissionObjective& objective);

    static void ResetForTests();   // back to the process-start state (no catalogue)

private:
    static inline bool _inited = false;
    static constexpr std::array<std::int32_t, 6> _minStarsToUnlockNextZone{0, 6, 6, 6, 6, 6};
};

}  // namespace game
