#include "engine/nav/lane_steering.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <tuple>
#include <utility>
#include <vector>

#include <DetourCommon.h>
#include <gtest/gtest.h>

#include "engine/nav/grid_nav_mesh.h"

namespace engine {
namespace {

using testing::GridCell;

constexpr float kRadius = 0.5f;
constexpr float kRange = 3.0f * kRadius;
constexpr float kRankCell = 2.0f * kRange;

struct Place {
    float x, z;
};

// Agents at rest with no destination on one flat 250 x 250 polygon: a step finds each one's
// neighbours and moves it only out of overlaps.
class LaneSteeringNeighbours {
public:
    explicit LaneSteeringNeighbours(const std::vector<Place>& places) : _places(places) {
        _mesh = testing::MakeGridNavMesh({GridCell{0, 0}}, 250);
        _query.Bind(*_mesh, 1);
        const dtPolyRef poly = std::as_const(*_mesh).getPolyRefBase(std::as_const(*_mesh).getTile(0));
        const int count = static_cast<int>(places.size());
        _records.resize(count);
        _walls.resize(count);
        _stale.assign(count, 1);
        _polys.assign(count, 0);
        for (int i = 0; i < count; ++i) {
            dtCrowdAgent& ag = _records[i];
            const float pos[3] = {places[i].x, 0.0f, places[i].z};
            ag.corridor.init(256);
            ag.corridor.reset(poly, pos);
            dtVcopy(ag.npos, pos);
            ag.params.radius = kRadius;
            ag.params.height = 2.0f;
            ag.params.collisionQueryRange = kRange;
            ag.params.updateFlags = 0;
            ag.targetState = DT_CROWDAGENT_TARGET_NONE;
            _steered.push_back({&ag, i, false, reinterpret_cast<bool*>(&_stale[i]), &_polys[i], &_walls[i]});
        }
    }

    void Step() { _lane.Step(_steered, _query, dtObstacleAvoidanceParams{}, 1.0f / 60.0f, 4); }

    // What a search over every agent picks: those within range, nearest first, at equal
    // distances the one that comes first by cells of twice the range, then by place.
    std::vector<int> Expected(int index) const {
        float minX = _places[0].x, minZ = _places[0].z, maxX = minX;
        for (const Place& p : _places) {
            minX = std::min(minX, p.x);
            minZ = std::min(minZ, p.z);
            maxX = std::max(maxX, p.x);
        }
        const int columns = static_cast<int>((maxX - minX) / kRankCell) + 1;
        std::vector<std::tuple<float, int, int>> near;
        for (int other = 0; other < static_cast<int>(_places.size()); ++other) {
            if (other == index) continue;
            const float dx = _places[index].x - _places[other].x, dz = _places[index].z - _places[other].z;
            const float squared = dx * dx + dz * dz;
            if (squared > kRange * kRange) continue;
            const int cell = static_cast<int>((_places[other].z - minZ) / kRankCell) * columns +
                             static_cast<int>((_places[other].x - minX) / kRankCell);
            near.emplace_back(squared, cell, other);
        }
        std::sort(near.begin(), near.end());
        std::vector<int> picked;
        for (const auto& n : near)
            if (picked.size() < DT_CROWDAGENT_MAX_NEIGHBOURS) picked.push_back(std::get<2>(n));
        return picked;
    }

    std::vector<int> Found(int index) const {
        const dtCrowdAgent& ag = _records[index];
        std::vector<int> found;
        for (int j = 0; j < ag.nneis; ++j) found.push_back(ag.neis[j].idx);
        return found;
    }

private:
    std::vector<Place> _places;
    testing::GridNavMesh _mesh;
    NavQuery _query;
    std::deque<dtCrowdAgent> _records;   // dtCrowdAgent owns its corridor: never moved
    std::vector<LocalWalls> _walls;
    std::vector<char> _stale;
    std::vector<dtPolyRef> _polys;
    std::vector<SteeredAgent> _steered;
    LaneSteering _lane;
};

// A square of `side` x `side` agents `spacing` apart from (x, z).
void AddBlock(std::vector<Place>& places, float x, float z, int side, float spacing) {
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            places.push_back({x + column * spacing, z + row * spacing});
}

// Eight agents at the same distance round (x, z), and the one in the middle.
void AddRing(std::vector<Place>& places, float x, float z) {
    places.push_back({x, z});
    for (const auto& [dx, dz] : {std::pair{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}, {0.6f, 0.8f},
                                {-0.6f, 0.8f}, {0.6f, -0.8f}, {-0.6f, -0.8f}})
        places.push_back({x + dx, z + dz});
}

std::vector<Place> DenseCrowd() {
    std::vector<Place> places;
    AddBlock(places, 20.0f, 20.0f, 20, 0.9f);
    AddRing(places, 45.0f, 25.0f);
    return places;
}

// Far more cells of the grid than agents: a small group, a ring and stragglers far apart.
std::vector<Place> FewAgentsFarApart() {
    std::vector<Place> places;
    AddBlock(places, 2.0f, 2.0f, 3, 1.0f);
    AddRing(places, 120.0f, 30.0f);
    AddRing(places, 121.5f, 31.0f);
    for (const Place straggler : {Place{240.0f, 5.0f}, Place{60.0f, 240.0f}, Place{241.0f, 241.0f}})
        places.push_back(straggler);
    return places;
}

std::vector<Place> OneAgent() { return {{10.0f, 10.0f}}; }

// Far more agents within each one's range than it keeps: a pile of them, with ties.
std::vector<Place> APile() {
    std::vector<Place> places;
    AddBlock(places, 30.0f, 30.0f, 9, 0.2f);
    AddRing(places, 30.8f, 30.8f);
    return places;
}

TEST(LaneSteeringTest, NeighboursAreTheNearestWithTiesInGridOrderHoweverSparseTheCrowd) {
    for (const auto& [name, places] : {std::pair{"dense crowd", DenseCrowd()},
                                       std::pair{"few agents far apart", FewAgentsFarApart()},
                                       std::pair{"one agent", OneAgent()},
                                       std::pair{"a pile", APile()}}) {
        LaneSteeringNeighbours crowd(places);
        crowd.Step();
        for (int i = 0; i < static_cast<int>(places.size()); ++i)
            EXPECT_EQ(crowd.Found(i), crowd.Expected(i)) << name << ", agent " << i;
    }
}

}  // namespace
}  // namespace engine
