// Bakes each battlefield's navigation mesh once in the simulator's own process, before any run
// is forked, so that every forked run takes its mesh from the kept bakes instead of baking the
// same ground again inside its first frame.
#pragma once

#include <vector>

#include "app/replay.h"

namespace battlesim {

// Loads each location's battle for one frame and unloads it again, leaving behind only the
// kept meshes: game time starts again at 0 and no scene is active (a run sets its own
// battle, seed and screen). Returns how many meshes are kept afterwards.
int BakeAhead(const std::vector<app::LocationName>& locations, double dt);

}  // namespace battlesim
