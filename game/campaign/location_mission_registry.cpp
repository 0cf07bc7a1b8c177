#include "game/campaign/location_mission_registry.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/campaign/location_records.h"
#include "kit/bool_prefs.h"

namespace game {

namespace {

// Out-of-range indexes are programming errors: they fail the call instead of reading past
// the tables, and say which index was wrong.
[[noreturn]] void ThrowOutOfRange(const char* what, std::int32_t index) {
    throw std::out_of_range(std::string("LocationMissionRegistry: no ") + what + " " + std::to_string(index));
}

const std::vector<std::shared_ptr<LocationInfo>>& Zone(std::int32_t zone) {
    if (zone < 0 || static_cast<std::size_t>(zone) >= LocationMissionRegistry::LocationInfoList.size())
        ThrowOutOfRange("zone", zone);
    return LocationMissionRegistry::LocationInfoList[static_cast<std::size_t>(zone)];
}

std::string NotificationKey(std::int32_t zoneIndex) {
    return LocationMissionRegistry::ZONE_UNLOCKED_NOTIFICATION_SHOWED + std::to_string(zoneIndex);
}

}  // namespace

std::int32_t LocationMissionRegistry::ZonesCount() { return static_cast<std::int32_t>(ZoneNames.size()); }

void LocationMissionRegistry::Init() {
    if (_inited) return;

    // The zones and their records come from the campaign's table; trailing blanks in names
    // and mission texts are part of them (the map lays them out). The records given an
    // opponent purse of 400 are the zones' toughest castles.
    LocationRecords records = LocationRecords::Load();
    ZoneNames = records.zoneNames;
    std::array<std::vector<std::shared_ptr<LocationInfo>>, kZoneCount> zones;
    for (std::size_t z = 0; z < zones.size(); ++z)
        for (const LocationRecord& r : records.zones[z])
            zones[z].push_back(std::make_shared<LocationInfo>(
                r.prefsUniqueName, r.backgroundIndex, r.playerCastleIndex, r.opponentCastleIndex,
                r.starsToUnlock, r.missionText, r.playerAvailableUnitTypes, r.playerStartGold,
                r.showUnitActionsDarkBackground, r.opponentStartGold));

    LocationInfoList.clear();
    for (auto& zone : zones) LocationInfoList.push_back(std::move(zone));
    _inited = true;
}

std::shared_ptr<LocationInfo> LocationMissionRegistry::GetLocationInfo(std::int32_t zone, std::int32_t location) {
    const auto& records = Zone(zone);
    if (location < 0 || static_cast<std::size_t>(location) >= records.size()) ThrowOutOfRange("location", location);
    return records[static_cast<std::size_t>(location)];
}

std::int32_t LocationMissionRegistry::GetStarsCount(std::int32_t zone) {
    std::int32_t stars = 0;
    for (const auto& record : Zone(zone))
        if (record->IsCompleted()) ++stars;   // read from the store on every call
    return stars;
}

std::int32_t LocationMissionRegistry::GetStarsMax(std::int32_t zone) {
    return static_cast<std::int32_t>(Zone(zone).size());
}

bool LocationMissionRegistry::IsZoneLocked(std::int32_t zoneIndex) {
    if (zoneIndex <= 0) return false;
    // Only the zone directly before counts: stars are earned only in open zones anyway.
    return GetStarsCount(zoneIndex - 1) < MinStarsToUnlockNextZone(zoneIndex);
}

bool LocationMissionRegistry::GetIsLocationLocked(std::int32_t zone, std::int32_t location) {
    const bool zoneLocked = IsZoneLocked(zone);
    engine::Log("IsZoneLocked " + std::to_string(zone) + " = " + (zoneLocked ? "True" : "False"));
    const auto record = GetLocationInfo(zone, location);   // checks both indexes, zone 4 too
    if (zone == kEndlessZone) return false;   // the map checks the endless zone's own lock
    if (zoneLocked) return true;
    return record->StarsToUnlock() > GetStarsCount(zone);
}

std::int32_t LocationMissionRegistry::MinStarsToUnlockNextZone(std::int32_t currentZoneIndex) {
    if (currentZoneIndex < 0 || static_cast<std::size_t>(currentZoneIndex) >= _minStarsToUnlockNextZone.size())
        ThrowOutOfRange("zone threshold", currentZoneIndex);
    return _minStarsToUnlockNextZone[static_cast<std::size_t>(currentZoneIndex)];
}

std::int32_t LocationMissionRegistry::GetNeededStarsToUnlockZone(std::int32_t zoneIndex) {
    return MinStarsToUnlockNextZone(zoneIndex);
}

bool LocationMissionRegistry::IsZoneUnlockedNotificationShowed(std::int32_t zoneIndex) {
    return engine::PlayerPrefs::GetInt(NotificationKey(zoneIndex), 0) == 1;
}

void LocationMissionRegistry::SetZoneUnlockedNotificationShowed(std::int32_t zoneIndex) {
    kit::BoolPrefs::RaiseToTrue(NotificationKey(zoneIndex));   // never cleared
}

std::string LocationMissionRegistry::GetObjectiveText(const MissionObjective& objective) {
    (void)objective;   // no location carries an objective yet, so none has a text
    return {};
}

void LocationMissionRegistry::ResetForTests() {
    LocationInfoList.clear();
    ZoneNames = {};
    _inited = false;
}

}  // namespace game
