// The look of a battlefield by its background index: the zone's ground, backdrop, sky and fog
// colours, and props beside the lane (trees and rocks in the lowlands, pines in the highlands,
// snowy pines and ice in the snow, spires and glowing orbs in the alien lands, lava pools and
// black rocks in hell, neon pillars in the endless lands). Props stand clear of the lane and of
// the gold fields and carry no walkable or obstacle parts: they never change where units walk.
#pragma once

#include "engine/core/game_object.h"
#include "engine/render/color.h"

namespace game::art {

enum class SceneryZone { Lowlands, Highlands, Snow, ZLands, Hell, Cyber };

struct SceneryTheme {
    SceneryZone zone = SceneryZone::Lowlands;
    engine::Color ground;
    engine::Color backdrop;
    engine::Color fog;
    float fogDensity = 0.004f;
    engine::Color sky;          // the zenith; the horizon takes the fog colour
};

// Every index has a theme; indexes outside 0 .. 47 get the lowlands.
const SceneryTheme& SceneryThemeFor(int backgroundIndex);

// The zone's props under `root`, placed from the index alone (no game random draws), so a
// battle replays the same with or without them.
void BuildSceneryProps(engine::GameObject& root, int backgroundIndex);

}  // namespace game::art
