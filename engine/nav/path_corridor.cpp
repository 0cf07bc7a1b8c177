#include "engine/nav/path_corridor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine::path_corridor {

namespace {

constexpr int kMaxMoveVisited = 16;
constexpr int kMaxShortcut = 32;
constexpr float kMinCornerDistance = 0.01f;

struct Furthest {
    int path = -1, visited = -1;
};

// The last polygon of the path (searching from `fromEnd`'s side) that the visited list holds,
// and the earliest place it has there.
Furthest FindShared(const dtPolyRef* path, int count, const dtPolyRef* visited, int visitedCount, bool fromEnd) {
    Furthest found;
    for (int k = 0; k < count; ++k) {
        const int i = fromEnd ? count - 1 - k : k;
        for (int j = visitedCount - 1; j >= 0; --j)
            if (path[i] == visited[j]) found = {i, j};
        if (found.path >= 0) break;
    }
    return found;
}

// Writes the path back into the corridor, keeping the target.
void Store(dtPathCorridor& corridor, const float* pos, const float* target, const std::vector<dtPolyRef>& path) {
    float end[3];
    std::memcpy(end, target, sizeof end);
    corridor.reset(path[0], pos);
    corridor.setCorridor(end, path.data(), static_cast<int>(path.size()));
}

// A move along the surface: where it ended and the polygons it went through.
struct Move {
    float result[3];
    dtPolyRef visited[kMaxMoveVisited];
    int count = 0;

    bool Along(NavQuery& query, dtPolyRef from, const float* start, const float* end) {
        return query.MoveAlongSurface(from, start, end, result, visited, count, kMaxMoveVisited);
    }
};

std::vector<dtPolyRef>& Scratch() {
    static thread_local std::vector<dtPolyRef> path;
    return path;
}

}  // namespace

bool MovePosition(dtPathCorridor& corridor, const float* pos, NavQuery& query) {
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    Move move;
    if (count <= 0 || !move.Along(query, path[0], corridor.getPos(), pos)) return false;
    float* result = move.result;
    const dtPolyRef* visited = move.visited;
    const int visitedCount = move.count;
    // The polygons walked through, backwards, then the path beyond the furthest one it shares.
    const Furthest shared = FindShared(path, count, visited, visitedCount, true);
    if (shared.path == 0 && shared.visited == visitedCount - 1 && count <= kMaxPolys) {
        // It ended on the path's first polygon, having walked through no other: the path stays
        // as it is, only the position moves (most moves of a step). The corridor has no setter
        // for the position alone; the object is not const, so writing it in place is sound.
        float height = corridor.getPos()[1];
        query.PolyHeight(path[0], result, height);
        float* position = const_cast<float*>(corridor.getPos());
        position[0] = result[0];
        position[1] = height;
        position[2] = result[2];
        return true;
    }
    std::vector<dtPolyRef>& merged = Scratch();
    merged.clear();
    if (shared.path >= 0) {
        for (int i = visitedCount - 1; i >= shared.visited; --i) merged.push_back(visited[i]);
        merged.insert(merged.end(), path + shared.path + 1, path + count);
        if (static_cast<int>(merged.size()) > kMaxPolys) merged.resize(kMaxPolys);
    } else {
        merged.assign(path, path + count);
    }
    float height = corridor.getPos()[1];
    query.PolyHeight(merged[0], result, height);
    result[1] = height;
    Store(corridor, result, corridor.getTarget(), merged);
    return true;
}

bool MoveTarget(dtPathCorridor& corridor, const float* pos, NavQuery& query) {
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    Move move;
    if (count <= 0 || !move.Along(query, path[count - 1], corridor.getTarget(), pos)) return false;
    const float* result = move.result;
    const dtPolyRef* visited = move.visited;
    const int visitedCount = move.count;
    // The path up to the first polygon it shares with the move, then the rest of the move.
    std::vector<dtPolyRef>& merged = Scratch();
    const Furthest shared = FindShared(path, count, visited, visitedCount, false);
    if (shared.path >= 0) {
        merged.assign(path, path + shared.path + 1);
        const int room = kMaxPolys - static_cast<int>(merged.size());
        const int extra = std::min(visitedCount - shared.visited - 1, room);
        merged.insert(merged.end(), visited + shared.visited + 1, visited + shared.visited + 1 + std::max(extra, 0));
    } else {
        merged.assign(path, path + count);
    }
    float position[3];
    std::memcpy(position, corridor.getPos(), sizeof position);
    Store(corridor, position, result, merged);
    return true;
}

int FindCorners(const dtPathCorridor& corridor, float* verts, unsigned char* flags, dtPolyRef* polys,
                int maxCorners, const NavQuery& query) {
    int count = query.FindStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                       corridor.getPathCount(), verts, flags, polys, maxCorners);
    const float* pos = corridor.getPos();
    int skip = 0;
    while (skip < count) {
        const float dx = verts[skip * 3] - pos[0], dz = verts[skip * 3 + 2] - pos[2];
        if (dx * dx + dz * dz > kMinCornerDistance * kMinCornerDistance) break;
        ++skip;
    }
    if (skip > 0) {
        count -= skip;
        std::memmove(verts, verts + skip * 3, sizeof(float) * 3 * static_cast<size_t>(count));
        std::memmove(flags, flags + skip, static_cast<size_t>(count));
        std::memmove(polys, polys + skip, sizeof(dtPolyRef) * static_cast<size_t>(count));
    }
    return count;
}

void OptimizeVisibility(dtPathCorridor& corridor, const float* next, float range, const NavQuery& query) {
    const float* pos = corridor.getPos();
    const float dx = next[0] - pos[0], dz = next[2] - pos[2];
    float distance = std::sqrt(dx * dx + dz * dz);
    if (distance < 0.01f) return;   // too close to gain anything
    // A little past the next corner, up to the range: on open ground the shortcut reaches on.
    distance = std::min(distance + 0.01f, range);
    const float scale = range / distance;
    const float goal[3] = {pos[0] + (next[0] - pos[0]) * scale, pos[1] + (next[1] - pos[1]) * scale,
                           pos[2] + (next[2] - pos[2]) * scale};
    dtPolyRef crossed[kMaxShortcut];
    int crossedCount = 0;
    const float t = query.Raycast(corridor.getPath()[0], pos, goal, crossed, crossedCount, kMaxShortcut);
    if (crossedCount <= 1 || t <= 0.99f) return;
    // The polygons along the ray up to the furthest one the path shares, then the path on.
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    const Furthest shared = FindShared(path, count, crossed, crossedCount, true);
    if (shared.path < 0 || shared.visited <= 0) return;
    std::vector<dtPolyRef>& merged = Scratch();
    merged.assign(crossed, crossed + shared.visited);
    merged.insert(merged.end(), path + shared.path, path + count);
    if (static_cast<int>(merged.size()) > kMaxPolys) merged.resize(kMaxPolys);
    float position[3];
    std::memcpy(position, pos, sizeof position);
    Store(corridor, position, corridor.getTarget(), merged);
}

}  // namespace engine::path_corridor
