// The living part of a battlefield's look, by background index: the zone's light, fog and sky
// (an AmbientLightSettings on the scenery root) and its slow decorative movers: drifting
// clouds or smoke, windmills and spinning holograms, pulsing water sheens, flickering fire
// pits, and a sun that creeps across the sky. Like the props, everything is placed from the
// index alone and stays clear of the lane; only the fire lights draw from the game's random
// numbers (each fire's place in the flicker noise), a fixed number of draws per background.
#pragma once

#include "engine/core/game_object.h"

namespace game::art {

// Adds the settings and the movers under `root`. The sun's turning goes on the scene's
// "Directional Light" when it exists by now (it is the scene's, not the scenery's).
void BuildSceneryAmbience(engine::GameObject& root, int backgroundIndex);

}  // namespace game::art
