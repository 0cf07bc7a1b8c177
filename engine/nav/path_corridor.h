// An agent's corridor (its position, its target and the polygons between) moved and read with
// the game's own queries (engine/nav/nav_query.h): the same steps as dtPathCorridor's own
// movePosition, moveTargetPosition, findCorners and optimizePathVisibility, whose compiled
// arithmetic differs between CPUs. The corridor itself stays Detour's, so that DetourCrowd's
// update (kept for comparisons) walks the same paths.
#pragma once

#include <DetourPathCorridor.h>

#include "engine/nav/nav_query.h"

namespace engine::path_corridor {

// DetourCrowd's corridors hold 256 polygons, and take fewer than that many.
constexpr int kMaxPolys = 255;

// Moves the start to `pos` along the surface (stopping at walls), dropping the polygons
// walked past and taking in those walked into off the path; its height sits on the surface.
bool MovePosition(dtPathCorridor& corridor, const float* pos, NavQuery& query);
// Moves the target to `pos` along the surface from where it is; the path follows it.
bool MoveTarget(dtPathCorridor& corridor, const float* pos, NavQuery& query);
// The corners ahead, the ones closer than a hundredth to the position left out.
int FindCorners(const dtPathCorridor& corridor, float* verts, unsigned char* flags, dtPolyRef* polys,
                int maxCorners, const NavQuery& query);
// Straightens the start of the path when the ground is open from the position towards `next`
// (up to `range` away): the polygons along the ray replace the path's detour.
void OptimizeVisibility(dtPathCorridor& corridor, const float* next, float range, const NavQuery& query);

}  // namespace engine::path_corridor
