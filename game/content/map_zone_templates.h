// The map's zone layouts, "MenuMap/ZonesNewUI/MapZone0" to "MapZone4": world-space panels
// with the zone's picture and one location button per location (the endless zone also has
// its endless button), each showing a generated mission picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace game {

void RegisterMapZoneTemplates();

// The name of a location's button in its layout: "Location 0_3".
std::string LocationButtonName(std::int32_t zone, std::int32_t location);
inline constexpr const char* kEndlessButtonName = "Infinity button";
inline constexpr const char* kZoneButtonsName = "Buttons";
// Canvas units of a zone layout and world units per canvas unit: the layout covers the
// 12.8 x 7.2 world units the map camera sees.
inline constexpr float kZoneLayoutWidth = 1280.0f;
inline constexpr float kZoneLayoutHeight = 720.0f;
inline constexpr float kZoneLayoutWorldScale = 0.01f;

// Generated once per run and shared: the mission picture of a location and the full star.
std::shared_ptr<engine::Sprite> MissionPicture(std::int32_t zone, std::int32_t location);
std::shared_ptr<engine::Sprite> StarFullPicture();

}  // namespace game
