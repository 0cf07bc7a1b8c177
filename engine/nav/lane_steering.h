// The crowd step the game's crowd settings use: DetourCrowd's agents (their paths, walls and
// velocities) moved the way DetourCrowd's own update moves them, with what that update does
// for every agent every frame trimmed to what a battle lane needs:
//   - agents standing still are only obstacles: no neighbour search, steering or movement;
//   - neighbours come from a compact grid of agent centres rebuilt each frame, so that the
//     search reads a few packed positions instead of walking every agent's record;
//   - a walker looks ahead on its path (corners and the visibility shortcut) every few frames,
//     and at once when its path or polygon changed or it nears a turn, instead of every frame;
//   - no path validity checks: the mesh only changes by a new bake, which re-plans everything.
// The rest (steering towards the corners, separation, velocity sampling around neighbours
// and walls, the acceleration limit, resolving overlaps, sliding along the mesh) follows
// DetourCrowd's update, so agents move as they do under it. Every query and every sum of it
// is the game's own code (nav_query.h, path_corridor.h, velocity_sampler.h): Detour's
// compiled ones round differently on arm64, and a replay must end the same on a phone.
#pragma once

#include <cstdint>
#include <vector>

#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

#include "engine/nav/nav_query.h"
#include "engine/nav/velocity_sampler.h"

namespace engine {

// One agent of the crowd as the step sees it.
struct SteeredAgent {
    dtCrowdAgent* agent = nullptr;
    int crowdIndex = -1;
    bool standing = false;            // an obstacle only, this step
    bool* cornersStale = nullptr;     // set when the path changed; cleared once looked ahead
    dtPolyRef* cornersPoly = nullptr; // the path's first polygon when last looked ahead
    LocalWalls* walls = nullptr;      // the walls around it, looked up again as it moves
};

class LaneSteering {
public:
    // Moves every agent that is not standing by `deltaTime` (> 0). `lookAheadFrames` >= 1.
    void Step(std::vector<SteeredAgent>& agents, NavQuery& query, const dtObstacleAvoidanceParams& avoidance,
              float deltaTime, int lookAheadFrames);

private:
    void BuildGrid(float rankCellSize);
    void FindNeighbours(const std::vector<SteeredAgent>& agents, int index);
    void LookAhead(SteeredAgent& steered, const NavQuery& query, float deltaTime, int lookAheadFrames);
    void Steer(const std::vector<SteeredAgent>& agents, int index);
    void ResolveOverlaps(const std::vector<SteeredAgent>& agents);

    VelocitySampler _avoidance;
    unsigned _frame = 0;
    // Per agent of the current step, by its place in the step's list.
    std::vector<float> _x, _y, _z, _radius, _height;
    std::vector<int> _neighbours;   // DT_CROWDAGENT_MAX_NEIGHBOURS places per agent
    std::vector<int> _neighbourCount;
    // The grid: agents sorted by cell, each with what a neighbour search reads of it packed
    // together, and where each cell's run starts. Its cells are half the range wide so that
    // a search reads few agents outside the range even in a dense crowd. Neighbours at equal
    // distances are ranked by `order`: where the agent comes when agents are walked by cells
    // of twice the range and then by place in the list, the order the crowd has always used.
    struct Packed {
        float x, y, z, halfHeight;
        int index;
        int order;
    };
    static long CellBudget(int agentCount);
    void LayCells(float cellSize, float maxX, float maxZ, long maxCells);
    void CountCells();
    std::vector<int> _cellOf;
    std::vector<std::uint64_t> _ranked;   // coarse cell and place, when ranked by sorting
    std::vector<int> _cellStart;
    std::vector<Packed> _sorted;
    std::vector<int> _cursor;
    std::vector<int> _order;   // per agent
    // A neighbour search's agents within range: squared distance, rank and place.
    std::vector<float> _nearSquared;
    std::vector<int> _nearOrder, _nearIndex;
    int KeepNearestByRank(int candidates, int* found, float* distances) const;
    int KeepNearestInTurn(int candidates, int* found, float* distances) const;
    std::vector<float> _pushX, _pushZ;   // overlap resolution, per agent
    struct Motion {
        float pos[3], vel[3], dvel[3], radius;
    };
    std::vector<Motion> _motion;   // per agent, once desired velocities are known
    // What a walker's move reads of its own record, and where the move takes it.
    struct Walk {
        float pos[3], vel[3], nvel[3];
        float desiredSpeed, maxAcceleration;
        bool avoids;
    };
    std::vector<Walk> _walks;   // per agent; walkers only
    struct Disc {
        float x, z, radius;
    };
    std::vector<Disc> _discs;   // per agent, while overlaps are resolved
    float _cellSize = 1.0f;
    float _minX = 0.0f, _minZ = 0.0f;
    int _columns = 0, _rows = 0;
};

}  // namespace engine
