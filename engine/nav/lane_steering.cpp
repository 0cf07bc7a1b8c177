#include "engine/nav/lane_steering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <DetourCommon.h>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/path_corridor.h"

namespace engine {

namespace {

constexpr int kMaxNeighbours = DT_CROWDAGENT_MAX_NEIGHBOURS;
constexpr int kOverlapIterations = 4;
constexpr float kOverlapResolveShare = 0.7f;   // of half the overlap, per iteration
constexpr float kMinCellSize = 0.5f;
constexpr long kMaxGridCells = 1L << 20;       // agents scattered far apart get coarser cells
constexpr int kRankedAtOnce = 16;   // more agents within range than this are ranked in turn

// Towards the first corner, bending early towards the second (anticipating the turn).
void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (ag.ncorners == 0) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.cornerVerts[0];
    const float* p1 = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag.npos);
    dtVsub(dir1, p1, ag.npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
    if (ag.ncorners == 0) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

// Distance to the end of the path, capped at `range`; `range` while the end is out of sight.
float DistanceToGoal(const dtCrowdAgent& ag, float range) {
    if (ag.ncorners == 0) return range;
    const bool endInSight = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (endInSight) return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
    return range;
}

// The new velocity within the acceleration limit, and the move it makes.
void Integrate(float* pos, float* vel, const float* nvel, float maxAcceleration, float dt) {
    const float maxDelta = maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, nvel, vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(vel, vel, dv);
    if (dtVlen(vel) > 0.0001f) {
        dtVmad(pos, pos, vel, dt);
    } else {
        dtVset(vel, 0, 0, 0);
    }
}

}  // namespace

void LaneSteering::Step(std::vector<SteeredAgent>& agents, NavQuery& query, const dtObstacleAvoidanceParams& avoidance,
                        float deltaTime, int lookAheadFrames) {
    ++_frame;
    const int count = static_cast<int>(agents.size());
    _x.resize(count);
    _y.resize(count);
    _z.resize(count);
    _radius.resize(count);
    _height.resize(count);
    _neighbours.resize(static_cast<size_t>(count) * kMaxNeighbours);
    _neighbourCount.assign(count, 0);
    // A search keeps at most every other agent, and writes one more.
    _nearSquared.resize(count + 1);
    _nearOrder.resize(count + 1);
    _nearIndex.resize(count + 1);
    float maxRange = 0.0f;
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent& ag = *agents[i].agent;
        _x[i] = ag.npos[0];
        _y[i] = ag.npos[1];
        _z[i] = ag.npos[2];
        _radius[i] = ag.params.radius;
        _height[i] = ag.params.height;
        if (!agents[i].standing) maxRange = std::max(maxRange, ag.params.collisionQueryRange);
    }
    // Neighbours at equal distances rank as they come by cells of twice the range.
    BuildGrid(std::max(2.0f * maxRange, kMinCellSize));

    // Each walker's surroundings, look-ahead and desired velocity: these read the others only
    // through the step's copies (_x, _z, the grid), so one pass over the agents does them all.
    // Then what avoidance reads of each agent, side by side instead of across agent records,
    // and what a walker's move reads of its own.
    _motion.resize(count);
    _walks.resize(count);
    for (int i = 0; i < count; ++i) {
        dtCrowdAgent& ag = *agents[i].agent;
        if (!agents[i].standing) {
            // Walls near the agent, looked up again once it has gone a quarter of its range.
            const float wallRefresh = ag.params.collisionQueryRange * 0.25f;
            LocalWalls& walls = *agents[i].walls;
            if (dtVdist2DSqr(ag.npos, walls.center) > dtSqr(wallRefresh))
                query.FindLocalWalls(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, walls);
            FindNeighbours(agents, i);
            LookAhead(agents[i], query, deltaTime, lookAheadFrames);
            Steer(agents, i);
            Walk& walk = _walks[i];
            dtVcopy(walk.pos, ag.npos);
            dtVcopy(walk.vel, ag.vel);
            walk.desiredSpeed = ag.desiredSpeed;
            walk.maxAcceleration = ag.params.maxAcceleration;
            walk.avoids = (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
        }
        Motion& motion = _motion[i];
        dtVcopy(motion.pos, ag.npos);
        dtVcopy(motion.vel, ag.vel);
        dtVcopy(motion.dvel, ag.dvel);
        motion.radius = ag.params.radius;
    }

    // Velocity sampling around neighbours (as they were: _motion) and walls, then the move
    // within the acceleration limit; the agents' records are written once it is all done.
    for (int i = 0; i < count; ++i) {
        if (agents[i].standing) continue;
        Walk& walk = _walks[i];
        const Motion& own = _motion[i];
        if (walk.avoids) {
            _avoidance.Reset();
            const int* neighbours = &_neighbours[static_cast<size_t>(i) * kMaxNeighbours];
            for (int j = 0; j < _neighbourCount[i]; ++j) {
                const Motion& other = _motion[neighbours[j]];
                _avoidance.AddCircle(other.pos, other.radius, other.vel, other.dvel);
            }
            const LocalWalls& walls = *agents[i].walls;
            for (int j = 0; j < walls.count; ++j) {
                const float* segment = walls.Segment(j);
                if (nav_geometry::TriArea2D(own.pos, segment, segment + 3) < 0.0f) continue;   // behind the agent
                _avoidance.AddSegment(segment, segment + 3);
            }
            _avoidance.SampleAdaptive(own.pos, own.radius, walk.desiredSpeed, own.vel, own.dvel, walk.nvel,
                                      avoidance);
        } else {
            dtVcopy(walk.nvel, own.dvel);
        }
        Integrate(walk.pos, walk.vel, walk.nvel, walk.maxAcceleration, deltaTime);
        _x[i] = walk.pos[0];
        _z[i] = walk.pos[2];
    }
    ResolveOverlaps(agents);

    // The move into the records, then the slide along the mesh to where the agent went;
    // without a target the corridor is only the polygon it stands on.
    for (int i = 0; i < count; ++i) {
        if (agents[i].standing) continue;
        dtCrowdAgent& ag = *agents[i].agent;
        const Walk& walk = _walks[i];
        dtVcopy(ag.vel, walk.vel);
        dtVcopy(ag.nvel, walk.nvel);
        dtVset(ag.npos, _discs[i].x, walk.pos[1], _discs[i].z);
        dtVset(ag.disp, 0, 0, 0);
        path_corridor::MovePosition(ag.corridor, ag.npos, query);
        dtVcopy(ag.npos, ag.corridor.getPos());
        if (ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
            ag.partial = false;
        }
    }
}

void LaneSteering::BuildGrid(float rankCellSize) {
    const int count = static_cast<int>(_x.size());
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (i == 0 || _x[i] < minX) minX = _x[i];
        if (i == 0 || _x[i] > maxX) maxX = _x[i];
        if (i == 0 || _z[i] < minZ) minZ = _z[i];
        if (i == 0 || _z[i] > maxZ) maxZ = _z[i];
    }
    _minX = minX;
    _minZ = minZ;
    // An agent's rank is where a sort into the coarse cells, then by place in the list, would
    // put it. A few agents over a wide field make far more cells than agents: those are ranked
    // by sorting the agents themselves, so that no step walks cells nobody stands in.
    LayCells(rankCellSize, maxX, maxZ, kMaxGridCells);
    _order.resize(count);
    _ranked.resize(count);   // sized with the rest, so that the step allocates only when the crowd grows
    if (static_cast<long>(_columns) * _rows <= CellBudget(count)) {
        CountCells();
        for (int i = 0; i < count; ++i) _order[i] = _cursor[_cellOf[i]]++;
    } else {
        for (int i = 0; i < count; ++i)
            _ranked[i] = (static_cast<std::uint64_t>(_cellOf[i]) << 32) | static_cast<std::uint32_t>(i);
        std::sort(_ranked.begin(), _ranked.end());
        for (int k = 0; k < count; ++k) _order[static_cast<std::uint32_t>(_ranked[k])] = k;
    }
    // The search grid only decides which agents a search reads, never which it picks: its
    // cells grow until there are not many more of them than agents.
    LayCells(0.25f * _cellSize, maxX, maxZ, std::min(kMaxGridCells, CellBudget(count)));
    CountCells();
    _sorted.resize(count);
    for (int i = 0; i < count; ++i)
        _sorted[_cursor[_cellOf[i]]++] = {_x[i], _y[i], _z[i], 0.5f * _height[i], i, _order[i]};
}

long LaneSteering::CellBudget(int agentCount) {
    return 4L * agentCount + 64;
}

// The grid's cells, at least `cellSize` wide and at most `maxCells` of them from the lowest
// corner (_minX, _minZ) to (maxX, maxZ), and each agent's cell.
void LaneSteering::LayCells(float cellSize, float maxX, float maxZ, long maxCells) {
    long columns = 1, rows = 1;
    for (;;) {
        columns = static_cast<long>((maxX - _minX) / cellSize) + 1;
        rows = static_cast<long>((maxZ - _minZ) / cellSize) + 1;
        if (columns * rows <= maxCells) break;
        cellSize *= 2.0f;
    }
    _cellSize = cellSize;
    _columns = static_cast<int>(columns);
    _rows = static_cast<int>(rows);
    const int count = static_cast<int>(_x.size());
    _cellOf.resize(count);
    for (int i = 0; i < count; ++i) {
        const int column = std::clamp(static_cast<int>((_x[i] - _minX) / _cellSize), 0, _columns - 1);
        const int row = std::clamp(static_cast<int>((_z[i] - _minZ) / _cellSize), 0, _rows - 1);
        _cellOf[i] = row * _columns + column;
    }
}

// Where each cell's run of agents starts, and the cursors at those starts.
void LaneSteering::CountCells() {
    const int cells = _columns * _rows;
    // The grid's extent follows the agents every step, its cells never outnumber the budget:
    // room for the budget keeps a moving crowd from allocating, but when it grows.
    const size_t needed = static_cast<size_t>(cells) + 1;
    const size_t room = std::max(needed, static_cast<size_t>(CellBudget(static_cast<int>(_x.size()))) + 1);
    if (_cellStart.capacity() < needed) _cellStart.reserve(room);
    if (_cursor.capacity() < needed) _cursor.reserve(room);
    _cellStart.assign(needed, 0);
    for (const int cell : _cellOf) ++_cellStart[cell + 1];
    for (int c = 0; c < cells; ++c) _cellStart[c + 1] += _cellStart[c];
    _cursor.assign(_cellStart.begin(), _cellStart.end() - 1);
}

// Up to kMaxNeighbours agents whose centres lie within the agent's range, nearest first, as
// DetourCrowd picks them (a height difference of half their heights or more keeps apart).
void LaneSteering::FindNeighbours(const std::vector<SteeredAgent>& agents, int index) {
    dtCrowdAgent& ag = *agents[index].agent;
    const float range = ag.params.collisionQueryRange;
    const float x = _x[index], y = _y[index], z = _z[index], halfHeight = 0.5f * _height[index];
    auto cell = [this](float v, float min, int limit) {
        return std::clamp(static_cast<int>(std::floor((v - min) / _cellSize)), 0, limit - 1);
    };
    const int column0 = cell(x - range, _minX, _columns), column1 = cell(x + range, _minX, _columns);
    const int row0 = cell(z - range, _minZ, _rows), row1 = cell(z + range, _minZ, _rows);
    // Those within range, in the order the cells hold them: every candidate is written and
    // only those that pass are kept, so that the test is no branch to guess.
    const float rangeSquared = range * range;
    float* nearSquared = _nearSquared.data();
    int* nearOrder = _nearOrder.data();
    int* nearIndex = _nearIndex.data();
    int candidates = 0;
    bool unordered = false;   // a distance that is not a number: ranked as it comes
    // The cells of one row of the search box lie side by side in the sorted agents.
    for (int row = row0; row <= row1; ++row) {
        const int end = _cellStart[row * _columns + column1 + 1];
        for (int k = _cellStart[row * _columns + column0]; k < end; ++k) {
            const Packed& candidate = _sorted[k];
            const float dx = x - candidate.x, dz = z - candidate.z;
            const float squared = dx * dx + dz * dz;
            // A height difference of half their heights or more keeps them apart.
            const bool within = (candidate.index != index) &
                                !(std::fabs(y - candidate.y) >= halfHeight + candidate.halfHeight) &
                                !(squared > rangeSquared);
            nearSquared[candidates] = squared;
            nearOrder[candidates] = candidate.order;
            nearIndex[candidates] = candidate.index;
            unordered |= within & (squared != squared);
            candidates += within;
        }
    }
    int* found = &_neighbours[static_cast<size_t>(index) * kMaxNeighbours];
    float distances[kMaxNeighbours];
    const int n = unordered || candidates > kRankedAtOnce ? KeepNearestInTurn(candidates, found, distances)
                                                          : KeepNearestByRank(candidates, found, distances);
    _neighbourCount[index] = n;
    ag.nneis = n;
    for (int j = 0; j < n; ++j) {
        ag.neis[j].idx = agents[found[j]].crowdIndex;
        ag.neis[j].dist = distances[j];
    }
}

// The nearest of a search's agents within range (at equal distances the one that ranks
// first), nearest first, into `found` and `distances`: each agent's place is the number of
// those before it. Every pair is compared, so that this is for searches that find few.
// Distances are numbers here and ranks are unique: the places are too.
int LaneSteering::KeepNearestByRank(int candidates, int* found, float* distances) const {
    const float* nearSquared = _nearSquared.data();
    const int* nearOrder = _nearOrder.data();
    for (int c = 0; c < candidates; ++c) {
        const float squared = nearSquared[c];
        const int order = nearOrder[c];
        int place = 0;
        for (int d = 0; d < candidates; ++d)
            place += (nearSquared[d] < squared) | ((nearSquared[d] == squared) & (nearOrder[d] < order));
        if (place < kMaxNeighbours) {
            found[place] = _nearIndex[c];
            distances[place] = squared;
        }
    }
    return std::min(candidates, kMaxNeighbours);
}

// The same, taking the agents in turn into a list kept sorted: for any number of them.
int LaneSteering::KeepNearestInTurn(int candidates, int* found, float* distances) const {
    int orders[kMaxNeighbours];
    int n = 0;
    for (int c = 0; c < candidates; ++c) {
        const float squared = _nearSquared[c];
        const int order = _nearOrder[c];
        // Nearest first; at equal distances, the one that ranks first.
        auto before = [&](int at) {
            return squared < distances[at] || (squared == distances[at] && order < orders[at]);
        };
        if (n == kMaxNeighbours && !before(n - 1)) continue;
        int at = n < kMaxNeighbours ? n : n - 1;
        while (at > 0 && before(at - 1)) {
            distances[at] = distances[at - 1];
            orders[at] = orders[at - 1];
            found[at] = found[at - 1];
            --at;
        }
        distances[at] = squared;
        orders[at] = order;
        found[at] = _nearIndex[c];
        if (n < kMaxNeighbours) ++n;
    }
    return n;
}

// The corners of the path ahead and the visibility shortcut, when they may have changed:
// the path or its first polygon changed, the agent nears a turn, or its turn in the round
// of `lookAheadFrames` frames has come (the last keeps shortcuts coming on open ground).
void LaneSteering::LookAhead(SteeredAgent& steered, const NavQuery& query, float deltaTime, int lookAheadFrames) {
    dtCrowdAgent& ag = *steered.agent;
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
        ag.ncorners = 0;
        return;
    }
    const dtPolyRef first = ag.corridor.getFirstPoly();
    bool due = *steered.cornersStale || *steered.cornersPoly != first || ag.ncorners == 0 ||
               (_frame + static_cast<unsigned>(steered.crowdIndex)) % static_cast<unsigned>(lookAheadFrames) == 0;
    if (!due && !(ag.cornerFlags[0] & DT_STRAIGHTPATH_END)) {
        const float reach = ag.params.maxSpeed * deltaTime * static_cast<float>(lookAheadFrames) + ag.params.radius;
        due = dtVdist2DSqr(ag.npos, &ag.cornerVerts[0]) < reach * reach;
    }
    if (!due) return;
    ag.ncorners = path_corridor::FindCorners(ag.corridor, ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                             DT_CROWDAGENT_MAX_CORNERS, query);
    if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0) {
        const float* target = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
        path_corridor::OptimizeVisibility(ag.corridor, target, ag.params.pathOptimizationRange, query);
    }
    *steered.cornersStale = false;
    *steered.cornersPoly = ag.corridor.getFirstPoly();
}

// The desired velocity: towards the corners at full speed, slowing within two radii of the
// end, pushed apart from close neighbours (separation), never faster than the desired speed.
void LaneSteering::Steer(const std::vector<SteeredAgent>& agents, int index) {
    dtCrowdAgent& ag = *agents[index].agent;
    float dvel[3] = {0, 0, 0};
    ag.desiredSpeed = 0.0f;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
        if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) {
            SmoothSteerDirection(ag, dvel);
        } else {
            StraightSteerDirection(ag, dvel);
        }
        const float slowDownRadius = ag.params.radius * 2.0f;
        const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
        ag.desiredSpeed = ag.params.maxSpeed;
        dtVscale(dvel, dvel, ag.desiredSpeed * speedScale);
    }
    if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
        const float separation = ag.params.collisionQueryRange;
        const float invSeparation = 1.0f / separation;
        float weight = 0.0f;
        float push[3] = {0, 0, 0};
        const int* neighbours = &_neighbours[static_cast<size_t>(index) * kMaxNeighbours];
        for (int j = 0; j < _neighbourCount[index]; ++j) {
            const int other = neighbours[j];
            float diff[3] = {_x[index] - _x[other], 0.0f, _z[index] - _z[other]};
            const float squared = dtVlenSqr(diff);
            if (squared < 0.00001f || squared > dtSqr(separation)) continue;
            const float distance = std::sqrt(squared);
            const float share = ag.params.separationWeight * (1.0f - dtSqr(distance * invSeparation));
            dtVmad(push, push, diff, share / distance);
            weight += 1.0f;
        }
        if (weight > 0.0001f) {
            dtVmad(dvel, dvel, push, 1.0f / weight);
            const float speedSquared = dtVlenSqr(dvel);
            const float desiredSquared = dtSqr(ag.desiredSpeed);
            if (speedSquared > desiredSquared) dtVscale(dvel, dvel, desiredSquared / speedSquared);
        }
    }
    dtVcopy(ag.dvel, dvel);
}

// Walkers step out of overlaps with their neighbours, a share at a time; standing agents
// do not move, so a walker takes its half of an overlap with one and no more. Where they
// end up is left in _discs.
void LaneSteering::ResolveOverlaps(const std::vector<SteeredAgent>& agents) {
    const int count = static_cast<int>(agents.size());
    _pushX.assign(count, 0.0f);
    _pushZ.assign(count, 0.0f);
    // Every round reads each neighbour's place and radius: kept side by side.
    _discs.resize(count);
    for (int i = 0; i < count; ++i) _discs[i] = {_x[i], _z[i], _radius[i]};
    for (int iteration = 0; iteration < kOverlapIterations; ++iteration) {
        for (int i = 0; i < count; ++i) {
            if (agents[i].standing) continue;
            float pushX = 0.0f, pushZ = 0.0f;
            float weight = 0.0f;
            const int* neighbours = &_neighbours[static_cast<size_t>(i) * kMaxNeighbours];
            for (int j = 0; j < _neighbourCount[i]; ++j) {
                const int other = neighbours[j];
                const Disc& near = _discs[other];
                float dx = _discs[i].x - near.x, dz = _discs[i].z - near.z;
                const float reach = _discs[i].radius + near.radius;
                float distance = dx * dx + dz * dz;
                if (distance > dtSqr(reach)) continue;
                distance = std::sqrt(distance);
                float push;
                if (distance < 0.0001f) {
                    // On top of each other: part along diverging directions.
                    const float* dvel = _motion[i].dvel;
                    const float sign = agents[i].crowdIndex > agents[other].crowdIndex ? -1.0f : 1.0f;
                    dx = sign * dvel[2];
                    dz = -sign * dvel[0];
                    push = 0.01f;
                } else {
                    push = (1.0f / distance) * ((reach - distance) * 0.5f) * kOverlapResolveShare;
                }
                pushX += dx * push;
                pushZ += dz * push;
                weight += 1.0f;
            }
            if (weight > 0.0001f) {
                pushX /= weight;
                pushZ /= weight;
            }
            _pushX[i] = pushX;
            _pushZ[i] = pushZ;
        }
        for (int i = 0; i < count; ++i) {
            if (agents[i].standing) continue;
            _discs[i].x += _pushX[i];
            _discs[i].z += _pushZ[i];
        }
    }
}

}  // namespace engine
