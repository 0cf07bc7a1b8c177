#include "game/campaign/location_mission_registry.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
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

    // Trailing blanks in names and mission texts are part of them: the map lays them out.
    ZoneNames = {"低地区   ", "高地区     ", "z 地区   ", "地狱", "Infinityland"};

    // Zone 4 is the endless zone: the battle swaps its scenery and castles for random ones.
    // The records given an opponent purse of 400 are the zones' toughest castles.
    std::array<std::vector<std::shared_ptr<LocationInfo>>, 5> zones;
    zones[0].push_back(std::make_shared<LocationInfo>("0_0", 0, 0, 0, 0, "摧毁巨石        ", 2, 500, false));
    zones[0].push_back(std::make_shared<LocationInfo>("0_1", 1, 1, 1, 1, "拆除方尖碑场        ", 3, 200, false));
    zones[0].push_back(std::make_shared<LocationInfo>("0_2", 2, 1, 39, 1, "清除被感染的掩体      ", 3, 200, false));
    zones[0].push_back(std::make_shared<LocationInfo>("0_3", 3, 1, 40, 2, "摧毁医疗站!        ", 4, 200, false));
    zones[0].push_back(std::make_shared<LocationInfo>("0_4", 4, 6, 41, 3, "保护森林营地    ", 4, 200, false));
    zones[0].push_back(std::make_shared<LocationInfo>("0_5", 5, 0, 42, 4, "摧毁z球       ", 5, 200, false));
    zones[0].push_back(std::make_shared<LocationInfo>("0_6", 6, 0, 43, 4, "清除Z-Orb感染          ", 5, 200, false));
    zones[1].push_back(std::make_shared<LocationInfo>("1_0", 20, 7, 44, 0, "清除感染体      ", 6, 300, false));
    zones[1].push_back(std::make_shared<LocationInfo>("1_1", 21, 8, 46, 0, "摧毁金字塔     ", 6, 300, false));
    zones[1].push_back(std::make_shared<LocationInfo>("1_2", 22, 8, 45, 0, "摧毁魔像      ", 6, 300, false));
    zones[1].push_back(std::make_shared<LocationInfo>("1_3", 15, 0, 15, 2, "确保区域安全", 6, 300, true));
    zones[1].push_back(std::make_shared<LocationInfo>("1_4", 18, 0, 47, 2, "清除感染体      ", 7, 300, true));
    zones[1].push_back(std::make_shared<LocationInfo>("1_5", 29, 0, 48, 3, "Investigate the snow huts", 7, 300, true));
    zones[1].push_back(std::make_shared<LocationInfo>("1_6", 28, 0, 49, 4, "Winter is Coming!", 7, 300, true));
    zones[2].push_back(std::make_shared<LocationInfo>("2_0", 24, 0, 24, 0, "Land in the z-lands", 8, 250, true));
    zones[2].push_back(std::make_shared<LocationInfo>("2_1", 25, 0, 25, 1, "摧毁长钉塔         ", 8, 250, true));
    zones[2].push_back(std::make_shared<LocationInfo>("2_2", 30, 0, 26, 2, "清除感染体      ", 8, 250, true));
    zones[2].push_back(std::make_shared<LocationInfo>("2_3", 31, 0, 27, 3, "破坏钉嘴            ", 8, 250, true));
    zones[2].push_back(std::make_shared<LocationInfo>("2_4", 32, 0, 50, 3, "清除僵尸     ", 8, 250, true));
    zones[2].push_back(std::make_shared<LocationInfo>("2_5", 33, 0, 29, 4, "摧毁镭僵尸           ", 8, 250, true));
    zones[3].push_back(std::make_shared<LocationInfo>("3_0", 35, 0, 51, 0, "Enter hell", 8, 200, false));
    zones[3].push_back(std::make_shared<LocationInfo>("3_1", 36, 0, 52, 0, "The Doubbicuria Kingdom must fall", 8, 200, false));
    zones[3].push_back(std::make_shared<LocationInfo>("3_2", 37, 0, 19, 1, "拆除地狱小屋    ", 8, 200, false));
    zones[3].push_back(std::make_shared<LocationInfo>("3_3", 38, 0, 20, 2, "摧毁僵尸王国           ", 8, 200, false));
    zones[3].push_back(std::make_shared<LocationInfo>("3_4", 39, 0, 53, 3, "The Demon Kingdom must fall!", 8, 200, false, 400));
    zones[3].push_back(std::make_shared<LocationInfo>("3_5", 40, 0, 54, 4, "Obliterate the Ekraiccoburg Empire", 8, 200, false));
    zones[3].push_back(std::make_shared<LocationInfo>("3_6", 41, 0, 55, 4, "Vanquish the Okathen Kingdom", 8, 200, false));
    zones[4].push_back(std::make_shared<LocationInfo>("4_0", 42, 0, 31, 0, "摧毁 z-34f-x  ", 8, 200, false));
    zones[4].push_back(std::make_shared<LocationInfo>("4_1", 43, 0, 32, 0, "sd-1111-d must fall", 8, 200, false));
    zones[4].push_back(std::make_shared<LocationInfo>("4_2", 44, 0, 33, 1, "34A-LOP must end", 8, 200, false));
    zones[4].push_back(std::make_shared<LocationInfo>("4_3", 45, 0, 34, 2, "摧毁HRH-33王国        ", 8, 200, false));
    zones[4].push_back(std::make_shared<LocationInfo>("4_4", 42, 0, 37, 3, "The LP-34 Kingdom must fall!", 9, 200, false, 400));
    zones[4].push_back(std::make_shared<LocationInfo>("4_5", 47, 0, 36, 4, "Obliterate the zol-23 Empire", 9, 200, false));
    zones[4].push_back(std::make_shared<LocationInfo>("4_6", 46, 0, 35, 4, "Vanquish the AP-XOR Kingdom", 9, 200, false));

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
