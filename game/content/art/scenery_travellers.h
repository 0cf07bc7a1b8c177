// Things that cross the sky of a battlefield slowly over a long battle: a flock of birds over
// the green and high lands (MoveTransform, along its own heading), a wheeling drone over the
// neon city and embers drifting up from the hell lands (MoveTransformForward, a fixed world
// course while they turn). Placed from the background index alone, high above and behind the
// lane; nothing of the rules sees them.
#pragma once

#include "engine/core/game_object.h"
#include "game/content/art/scenery_art.h"

namespace game::art {

void BuildSceneryTravellers(engine::GameObject& root, const SceneryTheme& theme, int index);

}  // namespace game::art
