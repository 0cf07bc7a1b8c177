#!/usr/bin/env bash
# The navigation's per-frame work and its plans call none of Detour's compiled arithmetic, whose
# arm64 build fuses multiply-adds and rounds otherwise than x86-64's: every query, corridor step
# and velocity sample is the game's own (engine/nav). Detour is left keeping the mesh data, the
# agents' records and their corridors' polygon lists, and Recast the bake past rasterizing
# (its digest is checked by NavSameOnEveryCpuTest). DetourCrowd's own update stays for
# comparisons (NavMeshCrowdSettings::DetourDefaults), not for the game's crowd.
# Usage: no_detour_arithmetic.sh NM ENGINE_LIBRARY
set -euo pipefail
nm=$1
library=$2
# Members are named by their source's base name.
members=':(nav_[a-z_]+|lane_steering|path_corridor|velocity_sampler)\.cpp\.o:'
symbols=$("$nm" -C -A --undefined-only "$library" | grep -E "$members" || true)
[[ -n "$symbols" ]] || { echo "no navigation objects found in $library" >&2; exit 1; }
forbidden='dtNavMeshQuery::[a-zA-Z]+\(|dtPathCorridor::(movePosition|moveTargetPosition|findCorners|optimizePath|trimInvalidPath|isValid|fixPathStart|moveOverOffmeshConnection)|dtLocalBoundary::update|dtObstacleAvoidanceQuery::|dtNavMesh::[a-zA-Z]+\(|dt(Closest|Distance|Intersect|PointInPolygon|Overlap|CalcPolyCenter|RandomPoint)[A-Za-z0-9]*\(|rcRasterize'
allowed='dtNavMeshQuery::init\(|dtNavMesh::(init|getMaxTiles|getTile|getPolyRefBase)\('
found=$(grep -E "$forbidden" <<<"$symbols" | grep -Ev "$allowed" || true)
if [[ -n "$found" ]]; then
    echo "the navigation calls Detour's arithmetic:" >&2
    echo "$found" >&2
    exit 1
fi
echo "no Detour arithmetic called by $(grep -c . <<<"$symbols") undefined navigation symbols"
