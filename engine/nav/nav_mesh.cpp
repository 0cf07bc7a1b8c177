#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <string>
#include <type_traits>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/stable_math.h"
#include "engine/core/transform.h"
#include "engine/nav/agent_turns.h"
#include "engine/nav/lane_steering.h"
#include "engine/nav/nav_bake_cache.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "engine/nav/nav_query.h"
#include "engine/nav/nav_rasterizer.h"
#include "engine/nav/nav_trace.h"
#include "engine/nav/path_corridor.h"

namespace engine {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMeshAgent keeps a polygon as unsigned int");

namespace {

constexpr int kMinCrowdCapacity = 1024;
constexpr float kCrowdMaxAgentRadius = 1.0f;   // sizes the crowd's neighbour grid only
constexpr int kMaxPathPolys = 256;             // the crowd's corridors hold this many
constexpr int kQueryNodes = 4096;
constexpr unsigned short kWalkableFlag = 1;
constexpr long kMaxGridCells = 4'000'000;      // a huge ground gets coarser cells, not gigabytes
// A transform that drifted this far from where the crowd put it was moved by game code.
constexpr float kWarpThreshold = 0.01f;
// Arrival tolerance: closer than this to the end counts as there even with no stopping distance.
constexpr float kArrivalTolerance = 0.05f;
// Braking aims a little inside the stopping distance, so an agent comes to rest within it (as
// the platform's agents do) rather than just outside, where "closer than" tests never hold.
constexpr float kBrakeInsideMargin = 0.3f;   // world units, at most a tenth of the distance
// A destination moved by less than this slides the end of the current path instead of
// planning anew, so chasing a walking target every frame stays cheap.
constexpr float kSlideDestinationDistance = 2.0f;
// Below this speed the heading is left alone (no turning on the spot from jitter).
constexpr float kMinTurnSpeed = 0.1f;
// How far from the mesh a destination may lie and still be reached (its nearest mesh point).
constexpr float kDestinationSearchHorizontal = 10.0f;
constexpr float kDestinationSearchVertical = 10.0f;

constexpr unsigned char kMovingFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                                       DT_CROWD_OPTIMIZE_TOPO;
// A halted agent needs no steering; it still shoves and is shoved out of overlaps.
constexpr unsigned char kRestingFlags = DT_CROWD_ANTICIPATE_TURNS;
// Below this speed a halted agent counts as standing still (it has finished braking).
constexpr float kStandingSpeed = 0.05f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0; }
bool SameBits(const glm::vec3& a, const float* b) { return std::memcmp(&a, b, sizeof(glm::vec3)) == 0; }
// transform.position() without the call for an object at the top of the hierarchy (every unit
// on a battlefield is); the same value.
glm::vec3 PositionOf(const Transform& transform) {
    return transform.parent() ? transform.position() : transform.localPosition;
}

// The step's passes ask for the memory of an agent a few places ahead, so that its transform
// and crowd record (scattered, and pushed out of the caches by the crowd step) are at hand
// when its turn comes. A hint only: it changes no result.
constexpr size_t kPrefetchAhead = 12;
void PrefetchPose(const Transform& transform) {
    const char* pose = reinterpret_cast<const char*>(&transform.localPosition);
    __builtin_prefetch(pose);
    __builtin_prefetch(pose + 64);   // the rotation and parent may lie on the next line
}
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

struct NavMeshDeleter { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
struct QueryDeleter { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };
struct CrowdDeleter { void operator()(dtCrowd* p) const { dtFreeCrowd(p); } };
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// The eight corners of a box given in an object's local space, in world space.
std::vector<glm::vec3> BoxCorners(const Transform& transform, const glm::vec3& center, const glm::vec3& size) {
    std::vector<glm::vec3> corners;
    const glm::vec3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local = center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                   (i & 4) ? half.z : -half.z);
        corners.push_back(transform.TransformPoint(local));
    }
    return corners;
}

// Every setting within the range the crowd can work with; nonsense reads as the tuned value.
NavMeshCrowdSettings Sanitized(const NavMeshCrowdSettings& in) {
    const NavMeshCrowdSettings tuned;
    NavMeshCrowdSettings s = in;
    auto positive = [](float v, float fallback) { return std::isfinite(v) && v > 0.0f ? v : fallback; };
    s.collisionQueryRadii = positive(s.collisionQueryRadii, tuned.collisionQueryRadii);
    s.pathOptimizationRadii = positive(s.pathOptimizationRadii, tuned.pathOptimizationRadii);
    s.separationWeight = std::isfinite(s.separationWeight) && s.separationWeight >= 0.0f
                             ? s.separationWeight : tuned.separationWeight;
    s.avoidanceVelocityBias = std::isfinite(s.avoidanceVelocityBias)
                                  ? std::clamp(s.avoidanceVelocityBias, 0.0f, 1.0f) : tuned.avoidanceVelocityBias;
    // The avoidance pattern holds at most DT_MAX_PATTERN_DIVS x DT_MAX_PATTERN_RINGS samples.
    s.avoidanceDivisions = std::clamp(s.avoidanceDivisions, 1, DT_MAX_PATTERN_DIVS);
    if (s.avoidanceDivisions % 2 == 0) --s.avoidanceDivisions;   // odd only: see the header
    s.avoidanceRings = std::clamp(s.avoidanceRings, 1, DT_MAX_PATTERN_RINGS);
    s.avoidanceDepth = std::clamp(s.avoidanceDepth, 1, 10);
    s.pathPlansPerFrame = std::max(s.pathPlansPerFrame, 0);
    s.lookAheadFrames = std::clamp(s.lookAheadFrames, 1, 60);
    return s;
}

}  // namespace

NavMeshCrowdSettings NavMeshCrowdSettings::DetourDefaults() {
    // What dtCrowd sets up by itself (its obstacle avoidance presets) and the ranges its
    // documentation suggests, with every steering step on for every agent at all times.
    NavMeshCrowdSettings s;
    s.collisionQueryRadii = 12.0f;
    s.pathOptimizationRadii = 30.0f;
    s.separationWeight = 2.0f;
    s.avoidanceVelocityBias = 0.4f;
    s.avoidanceDivisions = 7;
    s.avoidanceRings = 2;
    s.avoidanceDepth = 5;
    s.avoidOnlyWhenCrowded = false;
    s.restingAgentsStandStill = false;
    s.pathPlansPerFrame = 0;
    s.laneSteering = false;
    s.lookAheadFrames = 1;
    return s;
}

namespace {

// Everything a bake reads, copied, so that it can run away from the scene.
struct BakeInput {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<nav_bake::Box> obstacles;
    NavMeshBuildSettings settings;
    std::string sceneName;
};

// A bake's outcome: Detour's mesh data (null when the bake failed) and the log lines it wants
// written, written by the main thread.
struct BakeResult {
    unsigned char* data = nullptr;
    int dataSize = 0;
    int polygons = 0;
    std::vector<std::string> logs;
};

// Detour turns the polygon mesh's grid corners into world positions with a multiply-add,
// which its arm64 build fuses into one rounding and its x86-64 build does not: every height
// came out a last bit apart. The corners are put again where the game's own arithmetic puts
// them, so that the same ground bakes the same mesh on every CPU (nav_trace's digest).
// False when the data is not laid out as expected (left as it is).
bool PlaceGridCorners(unsigned char* data, int dataSize, const rcPolyMesh& pmesh) {
    const int headerSize = dtAlign4(static_cast<int>(sizeof(dtMeshHeader)));
    const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
    if (dataSize < headerSize || header->magic != DT_NAVMESH_MAGIC || header->vertCount < pmesh.nverts ||
        dataSize < headerSize + static_cast<int>(sizeof(float)) * 3 * pmesh.nverts)
        return false;
    auto* verts = reinterpret_cast<float*>(data + headerSize);
    for (int i = 0; i < pmesh.nverts; ++i) {
        const unsigned short* grid = &pmesh.verts[i * 3];
        verts[i * 3 + 0] = pmesh.bmin[0] + static_cast<float>(grid[0]) * pmesh.cs;
        verts[i * 3 + 1] = pmesh.bmin[1] + static_cast<float>(grid[1]) * pmesh.ch;
        verts[i * 3 + 2] = pmesh.bmin[2] + static_cast<float>(grid[2]) * pmesh.cs;
    }
    return true;
}

// Recast and Detour on the bake's own copies only: safe on another thread.
BakeResult BakeMesh(BakeInput input) {
    BakeResult result;
    const NavMeshBuildSettings& s = input.settings;
    rcConfig cfg{};
    cfg.cs = std::max(NonNegative(s.cellSize), 0.05f);
    cfg.ch = std::max(NonNegative(s.cellHeight), 0.05f);
    const int nverts = static_cast<int>(input.verts.size() / 3);
    rcCalcBounds(input.verts.data(), nverts, cfg.bmin, cfg.bmax);
    const float margin = 2.0f * cfg.cs;
    cfg.bmin[0] -= margin; cfg.bmin[2] -= margin; cfg.bmin[1] -= 1.0f;
    cfg.bmax[0] += margin; cfg.bmax[2] += margin; cfg.bmax[1] += std::max(s.agentHeight, 1.0f) + 1.0f;
    const double area = double(cfg.bmax[0] - cfg.bmin[0]) * double(cfg.bmax[2] - cfg.bmin[2]);
    if (area / (double(cfg.cs) * cfg.cs) > double(kMaxGridCells)) {
        cfg.cs = static_cast<float>(std::sqrt(area / double(kMaxGridCells)));
        result.logs.push_back("NavMesh.Build: ground too large for the cell size, cells widened to " + std::to_string(cfg.cs));
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlopeDegrees, 0.0f, 89.0f);
    cfg.walkableHeight = static_cast<int>(std::ceil(std::max(NonNegative(s.agentHeight), cfg.ch) / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(NonNegative(s.agentMaxClimb) / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(NonNegative(s.agentRadius) / cfg.cs));
    // Long edges stay whole: the open lane becomes a few large polygons instead of dozens of
    // strips, so the paths, corner searches and rays the crowd runs every frame cross few.
    cfg.maxEdgeLen = 0;
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    rcContext ctx(false);
    auto fail = [&](const char* stage) {
        result.logs.push_back(std::string("NavMesh.Build: baking failed at ") + stage);
        return std::move(result);
    };

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    const int ntris = static_cast<int>(input.tris.size() / 3);
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, input.verts.data(), nverts, input.tris.data(), ntris, areas.data());
    if (!RasterizeTriangles(ctx, input.verts.data(), input.tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return fail("rasterizing");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compacting");
    solid.reset();
    // Obstacles are cut before the erosion, so agents keep their radius from them too.
    for (nav_bake::Box& box : input.obstacles) {
        box.bmin[1] -= std::max(s.agentMaxClimb, cfg.ch);
        rcMarkBoxArea(&ctx, box.bmin, box.bmax, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("contours");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    if (pmesh->npolys == 0) {
        result.logs.push_back("NavMesh.Build: the walkable ground is too small for an agent in scene " + input.sceneName);
        return result;
    }
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &result.data, &result.dataSize)) return fail("mesh data");
    if (!PlaceGridCorners(result.data, result.dataSize, *pmesh))
        result.logs.push_back("NavMesh.Build: unexpected mesh data layout, corners left as Detour placed them");
    result.polygons = pmesh->npolys;
    return result;
}

}  // namespace

// What the step reads and writes of every agent, side by side in the order of the agent list,
// so that its passes walk one compact array rather than the agents' records scattered over the
// heap.
struct AgentSlot {
    Transform* transform = nullptr;        // the agent's, for its whole life
    glm::vec3 lastWrittenPosition{0.0f};   // where the crowd last put the transform
    glm::vec3 velocity{0.0f};              // the crowd's, as of the last step (0 off the mesh)
    glm::vec3 desiredVelocity{0.0f};
    // Taken from the agent before the crowd moves, for the write-back after it.
    dtCrowdAgent* crowdAgent = nullptr;    // null while off the mesh
    bool updatePosition = false;
    bool updateRotation = false;
    float maxTurn = 0.0f;                  // radians this step
    // A cache of the crowd's look-ahead, refreshed by queries too; lane steering keeps it.
    bool cornersStale = false;             // the path changed since the crowd last looked ahead on it
    dtPolyRef cornersPoly = 0;             // the path's first polygon then
};

struct NavMesh::Impl {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> navMesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    NavQuery nav;                        // every query of the game's own steering and plans
    std::vector<LocalWalls> walls;       // per crowd slot: the walls around the agent
    int capacity = 0;
    int inCrowd = 0;
    int polygons = 0;
    bool built = false;
    std::vector<NavMeshAgent*> agents;   // every enabled agent of the scene, on the mesh or not
    mutable std::vector<AgentSlot> slots;   // one per agent, at its place in `agents`
    // The crowd's agent records, when they lie in one array (looked up without a call).
    dtCrowdAgent* crowdAgents = nullptr;
    std::vector<NavMeshAgent*> warpCheck;  // the step's copy of `agents`, kept for its capacity
    std::vector<NavMeshAgent*> pendingPlans;   // re-plans held back by the budget, oldest first
    std::future<BakeResult> bake;              // a bake running away from the frame
    nav_bake::Key bakeKey;                     // what it bakes, to keep the mesh under
    int plansThisFrame = 0;
    std::vector<dtCrowdAgent*> standing;   // sitting out DetourCrowd's update, reused
    std::vector<SteeredAgent> steered;     // every agent of a lane steering step, reused
    LaneSteering lane;
    NavMeshCrowdSettings steering;       // crowdSettings as of the last step, sanitized

    Impl() {
        filter.setIncludeFlags(kWalkableFlag);
        filter.setExcludeFlags(0);
    }

    dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const {
        if (agent._crowdIndex < 0 || !crowd) return nullptr;
        return crowdAgents ? crowdAgents + agent._crowdIndex : crowd->getEditableAgent(agent._crowdIndex);
    }

    AgentSlot& SlotOf(const NavMeshAgent& agent) const { return slots[static_cast<size_t>(agent._registryIndex)]; }

    // Game code moved the transform since the crowd put it there (more than kWarpThreshold
    // away); `position` is where it stands now. Exactly where it was put needs no distance.
    static bool Drifted(const AgentSlot& slot, glm::vec3& position) {
        position = PositionOf(*slot.transform);
        return !SameBits(position, slot.lastWrittenPosition) &&
               glm::distance(position, slot.lastWrittenPosition) > kWarpThreshold;
    }

    dtCrowdAgentParams ParamsFor(const NavMeshAgent& agent) const {
        dtCrowdAgentParams params{};
        const float radius = std::max(NonNegative(agent.radius), 0.05f);
        params.radius = radius;
        params.height = std::max(NonNegative(agent.height), 0.1f);
        params.maxAcceleration = NonNegative(agent.acceleration);
        params.maxSpeed = NonNegative(agent.speed);
        params.collisionQueryRange = radius * steering.collisionQueryRadii;
        params.pathOptimizationRange = radius * steering.pathOptimizationRadii;
        params.separationWeight = steering.separationWeight;
        params.updateFlags = kMovingFlags;
        params.obstacleAvoidanceType = 0;
        params.queryFilterType = 0;
        params.userData = nullptr;
        return params;
    }

    // Creates an empty crowd of `capacity` slots on the current mesh (none without a mesh).
    void MakeCrowd(int newCapacity) {
        crowd.reset();
        crowdAgents = nullptr;
        inCrowd = 0;
        capacity = 0;
        if (!navMesh) return;
        crowd.reset(dtAllocCrowd());
        if (!crowd || !crowd->init(newCapacity, kCrowdMaxAgentRadius, navMesh.get())) {
            Log("NavMesh: the crowd could not be created for agents: " + std::to_string(newCapacity));
            crowd.reset();
            return;
        }
        capacity = newCapacity;
        dtCrowdAgent* first = crowd->getEditableAgent(0);
        if (crowd->getEditableAgent(newCapacity - 1) == first + (newCapacity - 1)) crowdAgents = first;
        walls.assign(newCapacity, LocalWalls{});
        ApplyAvoidance();
        *crowd->getEditableFilter(0) = filter;
    }

    void ApplyAvoidance() {
        if (!crowd) return;
        dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
        avoidance.velBias = steering.avoidanceVelocityBias;
        avoidance.adaptiveDivs = static_cast<unsigned char>(steering.avoidanceDivisions);
        avoidance.adaptiveRings = static_cast<unsigned char>(steering.avoidanceRings);
        avoidance.adaptiveDepth = static_cast<unsigned char>(steering.avoidanceDepth);
        crowd->setObstacleAvoidanceParams(0, &avoidance);
    }

    // Puts every enabled agent into a fresh crowd: at the crowd's own position when
    // `keepCrowdPositions` (a capacity change), else at its transform (a new mesh).
    // The end of every bake, taken in or failed: the crowd is made again on the new mesh.
    bool Finish(bool ok) {
        RebuildCrowd(std::max(capacity, kMinCrowdCapacity), false);
        return ok;
    }

    // Takes a mesh's data (allocated by Detour, freed by the mesh) into the scene's mesh.
    bool Adopt(unsigned char* data, int dataSize, int polygonCount) {
        nav.Unbind();
        navMesh.reset(dtAllocNavMesh());
        if (!navMesh || dtStatusFailed(navMesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
            if (!navMesh) dtFree(data);
            Log("NavMesh.Build: baking failed at mesh");
            navMesh.reset();
            return Finish(false);
        }
        query.reset(dtAllocNavMeshQuery());
        if (!query || dtStatusFailed(query->init(navMesh.get(), kQueryNodes))) {
            Log("NavMesh.Build: baking failed at query");
            navMesh.reset();
            query.reset();
            return Finish(false);
        }
        if (!nav.Bind(*navMesh, kWalkableFlag)) {
            Log("NavMesh.Build: baking failed at query (not a single tile)");
            navMesh.reset();
            query.reset();
            return Finish(false);
        }
        polygons = polygonCount;
        nav_trace::Mesh(*navMesh);
        return Finish(true);
    }

    void RebuildCrowd(int newCapacity, bool keepCrowdPositions) {
        struct Saved { glm::vec3 position; glm::vec3 velocity; };
        std::vector<Saved> saved;
        saved.reserve(agents.size());
        for (NavMeshAgent* agent : agents) {
            const dtCrowdAgent* ag = CrowdAgent(*agent);
            if (keepCrowdPositions && ag)
                saved.push_back({ToVec(ag->npos), ToVec(ag->vel)});
            else
                saved.push_back({agent->transform().position(), glm::vec3(0.0f)});
            agent->_crowdIndex = -1;
        }
        // Room for every enabled agent, so that no add below has to grow the crowd again.
        while (newCapacity < static_cast<int>(agents.size()) + 1) newCapacity *= 2;
        MakeCrowd(newCapacity);
        for (size_t i = 0; i < agents.size(); ++i) {
            if (!AddToCrowd(*agents[i], saved[i].position)) continue;
            dtCrowdAgent* ag = CrowdAgent(*agents[i]);
            dtVcopy(ag->vel, &saved[i].velocity.x);
        }
    }

    // Places the agent in the crowd at the mesh point nearest `position` and plans its
    // destination again. False (one log line per agent until it gets on) when off the mesh.
    bool AddToCrowd(NavMeshAgent& agent, const glm::vec3& position) {
        agent._crowdIndex = -1;
        AgentSlot& slot = SlotOf(agent);
        slot.velocity = slot.desiredVelocity = glm::vec3(0.0f);
        dtPolyRef ref = 0;
        float snapped[3] = {position.x, position.y, position.z};
        if (query && Finite(position)) {
            const float r = std::max(2.0f, 2.0f * NonNegative(agent.radius));
            const float extents[3] = {r, std::max(2.0f, NonNegative(agent.height)), r};
            ref = nav.FindNearestPoly(&position.x, extents, snapped);
        }
        if (!ref || !crowd) {
            if (!agent._offMeshReported)
                Log("NavMeshAgent: not close enough to the navigation mesh: " + agent.gameObject().name());
            agent._offMeshReported = true;
            return false;
        }
        if (inCrowd >= capacity) {
            RebuildCrowd(capacity * 2, true);   // re-adds every enabled agent, this one too
            if (agent._crowdIndex >= 0) return true;
        }
        const dtCrowdAgentParams params = ParamsFor(agent);
        const int index = crowd->addAgent(snapped, &params);
        if (index < 0) {
            Log("NavMeshAgent: the crowd refused the agent: " + agent.gameObject().name());
            return false;
        }
        // DetourCrowd placed the agent with its own nearest-polygon search: put it exactly
        // where ours did, so that where it stands does not depend on the CPU.
        dtCrowdAgent* ag = crowd->getEditableAgent(index);
        dtVcopy(ag->npos, snapped);
        ag->corridor.reset(ref, snapped);
        ag->boundary.reset();
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        walls[index].Reset();
        agent._crowdIndex = index;
        agent._offMeshReported = agent._destinationOffMeshReported = false;
        ++inCrowd;
        if (agent._hasDestination && !Plan(agent, agent._requestedDestination)) agent._hasDestination = false;
        return true;
    }

    void RemoveFromCrowd(NavMeshAgent& agent) {
        if (agent._crowdIndex >= 0 && crowd) {
            crowd->removeAgent(agent._crowdIndex);
            --inCrowd;
        }
        agent._crowdIndex = -1;
        AgentSlot& slot = SlotOf(agent);
        slot.velocity = slot.desiredVelocity = glm::vec3(0.0f);
    }

    // A full path from the agent's polygon to the mesh point nearest `target`, installed in
    // its corridor at once (the crowd's own planner would take frames to deliver it).
    bool Plan(NavMeshAgent& agent, const glm::vec3& target) {
        dtCrowdAgent* ag = CrowdAgent(agent);
        if (!ag) return false;
        const float extents[3] = {kDestinationSearchHorizontal, kDestinationSearchVertical,
                                  kDestinationSearchHorizontal};
        float endPos[3];
        const dtPolyRef endRef = nav.FindNearestPoly(&target.x, extents, endPos);
        const dtPolyRef startRef = ag->corridor.getFirstPoly();
        if (!endRef || !startRef) return false;
        dtPolyRef path[kMaxPathPolys];
        // The corridor holds one polygon less than its size.
        const int count = nav.FindPath(startRef, endRef, ag->npos, endPos, path, kMaxPathPolys - 1);
        if (count <= 0) return false;
        const bool partial = path[count - 1] != endRef;
        if (partial) {
            float closest[3];
            nav.ClosestPointOnPoly(path[count - 1], endPos, closest);
            dtVcopy(endPos, closest);
        }
        ag->corridor.setCorridor(endPos, path, count);
        ag->boundary.reset();
        walls[agent._crowdIndex].Reset();
        ag->partial = partial;
        ag->targetRef = path[count - 1];
        dtVcopy(ag->targetPos, endPos);
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0.0f;
        ag->targetPathqRef = DT_PATHQ_INVALID;
        SlotOf(agent).cornersStale = true;
        return true;
    }

    // The corners of the path ahead, from where the agent stands.
    void LookAhead(const NavMeshAgent& agent, dtCrowdAgent& ag) const {
        ag.ncorners = path_corridor::FindCorners(ag.corridor, ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                                 DT_CROWDAGENT_MAX_CORNERS, nav);
        AgentSlot& slot = SlotOf(agent);
        slot.cornersStale = false;
        slot.cornersPoly = ag.corridor.getFirstPoly();
    }

    // A destination slid a little: the corners stay good when the end was the last of them
    // (it moves along) or lies beyond them. False when they must be looked up again.
    bool SlideEndCorner(const NavMeshAgent& agent, dtCrowdAgent& ag) const {
        if (SlotOf(agent).cornersStale || ag.ncorners == 0) return false;
        const int last = ag.ncorners - 1;
        if (ag.cornerFlags[last] & DT_STRAIGHTPATH_END) {
            dtVcopy(&ag.cornerVerts[last * 3], ag.corridor.getTarget());
            return true;
        }
        return ag.ncorners == DT_CROWDAGENT_MAX_CORNERS;
    }

    // Path length still to walk, through the corners the crowd looks ahead on.
    float Remaining(const NavMeshAgent& agent) const {
        dtCrowdAgent* ag = CrowdAgent(agent);
        if (!ag || !agent._hasDestination || ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
            ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
            return 0.0f;
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID)   // the crowd is re-planning
            return dtVdist(ag->npos, ag->targetPos);
        if (SlotOf(agent).cornersStale) LookAhead(agent, *ag);
        float total = 0.0f;
        const float* from = ag->npos;
        for (int i = 0; i < ag->ncorners; ++i) {
            total += dtVdist(from, &ag->cornerVerts[i * 3]);
            from = &ag->cornerVerts[i * 3];
        }
        const bool reachesEnd = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
        if (!reachesEnd && ag->ncorners > 0) total += dtVdist(from, ag->corridor.getTarget());
        return total;
    }
};

NavMesh::NavMesh(Scene& scene) : _scene(scene), _impl(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
    if (_impl->bake.valid()) {
        // A mesh nobody took in is still kept for the next load of the same ground.
        BakeResult result = _impl->bake.get();
        if (result.data) {
            nav_bake::Keep(std::move(_impl->bakeKey), result.data, result.dataSize, result.polygons);
            dtFree(result.data);
        }
    }
    for (NavMeshAgent* agent : _impl->agents) {
        agent->_nav = nullptr;
        agent->_registryIndex = -1;
        agent->_crowdIndex = -1;
    }
}

bool NavMesh::built() const { return _impl->built; }
int NavMesh::polygonCount() const {
    Settle();
    return _impl->polygons;
}
std::uint64_t NavMesh::meshDigest() const {
    Settle();
    return _impl->navMesh ? nav_trace::MeshDigest(*_impl->navMesh) : 0;
}
int NavMesh::agentCount() const {
    Settle();
    return _impl->inCrowd;
}
int NavMesh::crowdCapacity() const {
    Settle();
    return _impl->capacity;
}

void NavMesh::Settle() const {
    Impl& im = *_impl;
    if (!im.bake.valid()) return;
    BakeResult result = im.bake.get();
    for (const std::string& line : result.logs) Log(line);
    if (!result.data) {
        im.Finish(false);
        return;
    }
    nav_bake::Keep(std::move(im.bakeKey), result.data, result.dataSize, result.polygons);
    im.Adopt(result.data, result.dataSize, result.polygons);
}

bool NavMesh::Build() {
    Settle();  // a bake still running is taken in first
    Impl& im = *_impl;
    im.built = true;
    im.polygons = 0;

    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<nav_bake::Box> obstacles;
    for (GameObject* object : _scene.Objects()) {
        if (!object->activeInHierarchy()) continue;
        for (NavMeshWalkable* walkable : object->GetComponents<NavMeshWalkable>()) {
            if (!walkable->enabled()) continue;
            const std::vector<glm::vec3> c = BoxCorners(object->transform(), walkable->center, walkable->size);
            if (!std::all_of(c.begin(), c.end(), Finite)) {
                Log("NavMesh.Build: walkable box with a broken transform skipped: " + object->name());
                continue;
            }
            // Corners with the +y bit are the top face; walked round as 2, 3, 7, 6.
            const glm::vec3 quad[4] = {c[2], c[3], c[7], c[6]};
            const int base = static_cast<int>(verts.size() / 3);
            for (const glm::vec3& v : quad) verts.insert(verts.end(), {v.x, v.y, v.z});
            for (int second : {1, 2}) {
                const int a = 0, b = second, d = second + 1;
                // Recast takes a triangle as floor when its normal points up: fix the winding.
                const bool up = glm::cross(quad[b] - quad[a], quad[d] - quad[a]).y >= 0.0f;
                tris.insert(tris.end(), {base + a, base + (up ? b : d), base + (up ? d : b)});
            }
        }
        for (NavMeshObstacle* obstacle : object->GetComponents<NavMeshObstacle>()) {
            if (!obstacle->enabled()) continue;
            const std::vector<glm::vec3> c = BoxCorners(object->transform(), obstacle->center, obstacle->size);
            if (!std::all_of(c.begin(), c.end(), Finite)) {
                Log("NavMesh.Build: obstacle box with a broken transform skipped: " + object->name());
                continue;
            }
            nav_bake::Box box{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
            for (const glm::vec3& p : c)
                for (int k = 0; k < 3; ++k) {
                    box.bmin[k] = std::min(box.bmin[k], p[k]);
                    box.bmax[k] = std::max(box.bmax[k], p[k]);
                }
            obstacles.push_back(box);
        }
    }

    im.nav.Unbind();
    im.navMesh.reset();
    im.query.reset();
    if (tris.empty()) {
        Log("NavMesh.Build: no walkable ground in scene " + _scene.name());
        return im.Finish(false);
    }
    // The same ground, obstacles and settings always bake the same mesh: a battlefield loaded
    // again takes its mesh from the cache instead of baking it inside the loading frame.
    nav_bake::Key key = nav_bake::MakeKey(verts, tris, obstacles, settings);
    if (const nav_bake::Baked* cached = nav_bake::Find(key)) {
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(cached->data.size()), DT_ALLOC_PERM));
        if (!data) return im.Finish(false);
        std::copy(cached->data.begin(), cached->data.end(), data);
        return im.Adopt(data, static_cast<int>(cached->data.size()), cached->polygons);
    }

    // Baked away from the frame: the mesh is taken in at the first use of the navigation
    // (Settle), which waits only if the bake has not finished by then.
    BakeInput input{std::move(verts), std::move(tris), std::move(obstacles), settings, _scene.name()};
    im.bakeKey = std::move(key);
#ifdef STONEFRONT_BAKE_ON_CALLING_THREAD
    // Builds for an emulator that cannot start threads (see CMakeLists.txt): the same bake,
    // run at the first use instead of beside the frames.
    im.bake = std::async(std::launch::deferred, BakeMesh, std::move(input));
#else
    im.bake = std::async(std::launch::async, BakeMesh, std::move(input));
#endif
    // Agents already in the crowd read their place on the mesh themselves: they get it now.
    if (!im.agents.empty()) Settle();
    return true;
}

int NavMesh::KeptBakeCount() { return nav_bake::Count(); }
void NavMesh::ForgetKeptBakes() { nav_bake::Clear(); }

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) const {
    Settle();
    if (!Finite(point) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) {
        Log("NavMesh.SamplePosition: bad point or distance: " + std::to_string(maxDistance));
        return std::nullopt;
    }
    if (!_impl->query) return std::nullopt;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    const dtPolyRef ref = _impl->nav.FindNearestPoly(&point.x, extents, nearest);
    if (!ref) return std::nullopt;
    const glm::vec3 found = ToVec(nearest);
    if (glm::distance(found, point) > maxDistance) return std::nullopt;
    return found;
}

std::optional<glm::vec3> NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to) const {
    Settle();
    if (!Finite(from) || !Finite(to)) {
        Log("NavMesh.Raycast: bad end points");
        return std::nullopt;
    }
    if (!_impl->query) return from;
    const float extents[3] = {0.5f, 2.0f, 0.5f};
    float startPos[3];
    const dtPolyRef start = _impl->nav.FindNearestPoly(&from.x, extents, startPos);
    if (!start) return from;   // a line that starts off the mesh is blocked where it starts
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    const float t = _impl->nav.Raycast(start, startPos, &to.x, path, count, kMaxPathPolys);
    if (t >= FLT_MAX * 0.5f) return std::nullopt;
    return ToVec(startPos) + (to - ToVec(startPos)) * t;
}

void NavMesh::Join(NavMeshAgent& agent) {
    Settle();
    if (agent._nav) return;
    if (!_impl->built) {
        Build();
        Settle();  // the agent joins a mesh that is there
    }
    agent._nav = this;
    agent._registryIndex = static_cast<int>(_impl->agents.size());
    _impl->agents.push_back(&agent);
    AgentSlot& slot = _impl->slots.emplace_back();
    slot.transform = &agent.transform();
    // Room for every agent's held-back re-plan and warp check, so that a busy battle's steps
    // never allocate.
    _impl->pendingPlans.reserve(_impl->agents.capacity());
    _impl->warpCheck.reserve(_impl->agents.capacity());
    agent._hasDestination = false;
    slot.lastWrittenPosition = agent.transform().position();
    _impl->AddToCrowd(agent, slot.lastWrittenPosition);
}

// Touches only the crowd and the list: it also runs from the agent's destructor.
void NavMesh::Leave(NavMeshAgent& agent) {
    Settle();
    if (agent._nav != this) return;
    DropPendingPlan(agent);
    _impl->RemoveFromCrowd(agent);
    auto& list = _impl->agents;
    auto& slots = _impl->slots;
    const int index = agent._registryIndex;
    if (index >= 0 && index < static_cast<int>(list.size()) && list[index] == &agent) {
        list[index] = list.back();
        slots[index] = slots.back();
        list[index]->_registryIndex = index;
        list.pop_back();
        slots.pop_back();
    }
    agent._registryIndex = -1;
    agent._nav = nullptr;
    agent._hasDestination = false;
}

bool NavMesh::Warp(NavMeshAgent& agent, const glm::vec3& position) {
    Settle();
    if (!Finite(position)) {
        Log("NavMeshAgent.Warp: bad position for " + agent.gameObject().name());
        return false;
    }
    _impl->RemoveFromCrowd(agent);
    if (agent.transform().position() != position) agent.transform().SetPosition(position);
    _impl->SlotOf(agent).lastWrittenPosition = agent.transform().position();
    return _impl->AddToCrowd(agent, position);
}

bool NavMesh::SetDestination(NavMeshAgent& agent, const glm::vec3& target) {
    Settle();
    if (!Finite(target)) {
        Log("NavMeshAgent.SetDestination: bad destination for " + agent.gameObject().name());
        return false;
    }
    Impl& im = *_impl;
    // Game code may have moved the unit this frame (a spawn offset): start from where it is.
    glm::vec3 position;
    if (agent.updatePosition && Impl::Drifted(im.SlotOf(agent), position)) Warp(agent, position);
    dtCrowdAgent* ag = im.CrowdAgent(agent);
    if (!ag) {
        if (!agent._destinationOffMeshReported)
            Log("NavMeshAgent.SetDestination: the agent is not on the navigation mesh: " +
                agent.gameObject().name());
        agent._destinationOffMeshReported = true;
        return false;
    }
    // A held-back re-plan goes to the latest destination asked for when its turn comes.
    if (agent._planPending) {
        agent._pendingDestination = target;
        return true;
    }
    if (agent._hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // Units ask for the destination they already have nearly every frame.
        if (SameBits(target, agent._requestedDestination)) return true;
        const float moved = glm::distance(target, agent._requestedDestination);
        if (moved < 1e-4f) return true;
        const dtPolyRef lastBefore = ag->corridor.getLastPoly();
        if (moved < kSlideDestinationDistance &&
            path_corridor::MoveTarget(ag->corridor, &target.x, im.nav)) {
            ag->targetRef = ag->corridor.getLastPoly();
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            agent._requestedDestination = target;
            if (ag->corridor.getLastPoly() != lastBefore || !im.SlideEndCorner(agent, *ag))
                im.SlotOf(agent).cornersStale = true;
            return true;
        }
    }
    // Over the frame's budget an agent already under way keeps walking its current path.
    const int budget = crowdSettings.pathPlansPerFrame;
    if (budget > 0 && im.plansThisFrame >= budget && agent._hasDestination &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        agent._planPending = true;
        agent._pendingDestination = target;
        im.pendingPlans.push_back(&agent);
        return true;
    }
    return PlanNow(agent, target);
}

bool NavMesh::PlanNow(NavMeshAgent& agent, const glm::vec3& target) {
    Settle();
    Impl& im = *_impl;
    ++im.plansThisFrame;
    if (!im.Plan(agent, target)) {
        // Units set their destination every frame: one line per agent, not one per frame.
        if (!agent._noPathReported)
            Log("NavMeshAgent.SetDestination: no path to the destination for " + agent.gameObject().name());
        agent._noPathReported = true;
        return false;
    }
    agent._noPathReported = false;
    agent._hasDestination = true;
    agent._requestedDestination = target;
    return true;
}

void NavMesh::DropPendingPlan(NavMeshAgent& agent) {
    Settle();
    if (!agent._planPending) return;
    agent._planPending = false;
    std::erase(_impl->pendingPlans, &agent);
}

// Oldest first, within what is left of the budget; the budget starts afresh at each step.
void NavMesh::ServePendingPlans() {
    Settle();
    Impl& im = *_impl;
    im.plansThisFrame = 0;
    const int budget = crowdSettings.pathPlansPerFrame;
    size_t served = 0;
    while (served < im.pendingPlans.size() && (budget <= 0 || im.plansThisFrame < budget)) {
        NavMeshAgent& agent = *im.pendingPlans[served++];
        agent._planPending = false;
        if (im.CrowdAgent(agent)) PlanNow(agent, agent._pendingDestination);
    }
    im.pendingPlans.erase(im.pendingPlans.begin(), im.pendingPlans.begin() + static_cast<long>(served));
}

void NavMesh::ResetPath(NavMeshAgent& agent) {
    Settle();
    DropPendingPlan(agent);
    agent._hasDestination = false;
    if (agent._crowdIndex >= 0 && _impl->crowd) _impl->crowd->resetMoveTarget(agent._crowdIndex);
}

float NavMesh::RemainingDistance(const NavMeshAgent& agent) const {
    Settle();
    return _impl->Remaining(agent);
}

bool NavMesh::HasPath(const NavMeshAgent& agent) const {
    Settle();
    const dtCrowdAgent* ag = _impl->CrowdAgent(agent);
    return ag && agent._hasDestination && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

glm::vec3 NavMesh::Destination(const NavMeshAgent& agent) const {
    Settle();
    const dtCrowdAgent* ag = _impl->CrowdAgent(agent);
    if (ag && agent._hasDestination) return ToVec(ag->targetPos);
    return agent.transform().position();
}

glm::vec3 NavMesh::Velocity(const NavMeshAgent& agent) const { return _impl->SlotOf(agent).velocity; }
glm::vec3 NavMesh::DesiredVelocity(const NavMeshAgent& agent) const { return _impl->SlotOf(agent).desiredVelocity; }

void NavMesh::NavigationStep(float deltaTime) {
    Impl& im = *_impl;
    // A finished bake is taken in at the next frame, used or not, so that it is kept.
    if (im.bake.valid() && im.bake.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Settle();
    // Without agents a step does nothing, mesh or not: a bake may go on meanwhile.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime) || im.agents.empty()) return;
    Settle();
    im.steering = Sanitized(crowdSettings);
    im.ApplyAvoidance();

    // Agents moved by game code since the last step start again from where they were put.
    // From the first warp on, over a copy of the list, since a warp may rebuild the crowd.
    for (size_t i = 0; i < im.slots.size(); ++i) {
        if (i + kPrefetchAhead < im.slots.size()) PrefetchPose(*im.slots[i + kPrefetchAhead].transform);
        glm::vec3 position;
        if (!Impl::Drifted(im.slots[i], position) || !im.agents[i]->updatePosition) continue;
        im.warpCheck.assign(im.agents.begin() + static_cast<long>(i), im.agents.end());
        for (NavMeshAgent* agent : im.warpCheck)
            if (agent->updatePosition && Impl::Drifted(im.SlotOf(*agent), position)) Warp(*agent, position);
        break;
    }
    if (!im.crowd || im.inCrowd == 0) return;
    ServePendingPlans();

    // Agents standing still sit out the crowd step: lane steering takes them as obstacles
    // only; for DetourCrowd's update they are marked invalid for its length, so they get no
    // neighbour search, steering, path checks or movement, while walkers still find them in
    // the neighbour grid, avoid them and step out of overlaps with them. Either way walkers
    // cannot shove them.
    const bool lane = im.steering.laneSteering;
    std::vector<dtCrowdAgent*>& standing = im.standing;
    std::vector<SteeredAgent>& steered = im.steered;
    standing.clear();
    steered.clear();
    for (size_t i = 0; i < im.agents.size(); ++i) {
        // Two places ahead: the agent's record, then, once it is in, its crowd record.
        if (i + 2 * kPrefetchAhead < im.agents.size()) {
            // From the first setting to the last private field: three lines.
            const char* record = reinterpret_cast<const char*>(&im.agents[i + 2 * kPrefetchAhead]->speed);
            for (int line = 0; line < 3; ++line) __builtin_prefetch(record + 64 * line);
        }
        if (i + kPrefetchAhead < im.agents.size()) {
            if (const dtCrowdAgent* ahead = im.CrowdAgent(*im.agents[i + kPrefetchAhead])) {
                __builtin_prefetch(ahead->npos);
                __builtin_prefetch(ahead->vel);
                __builtin_prefetch(ahead->cornerVerts);
                __builtin_prefetch(&ahead->ncorners);
            }
        }
        NavMeshAgent* agent = im.agents[i];
        AgentSlot& slot = im.slots[i];
        dtCrowdAgent* ag = im.CrowdAgent(*agent);
        slot.crowdAgent = ag;
        if (!ag) continue;
        slot.updatePosition = agent->updatePosition;
        slot.updateRotation = agent->updateRotation;
        slot.maxTurn = glm::radians(NonNegative(agent->angularSpeed)) * deltaTime;
        dtCrowdAgentParams params = im.ParamsFor(*agent);
        const float remaining = im.Remaining(*agent);
        const float stopAt = std::max(NonNegative(agent->stoppingDistance), kArrivalTolerance);
        float targetSpeed = params.maxSpeed;
        if (agent->isStopped || !agent->_hasDestination || remaining <= stopAt)
            targetSpeed = 0.0f;
        else if (agent->autoBraking)   // the speed from which `acceleration` halts it at stopAt
            targetSpeed = std::min(targetSpeed, std::sqrt(2.0f * params.maxAcceleration * (remaining - stopAt + std::min(kBrakeInsideMargin, 0.1f * stopAt))));
        params.maxSpeed = targetSpeed;
        params.userData = agent;
        if (!im.steering.restingAgentsStandStill) {
            params.updateFlags = kMovingFlags;
        } else if (targetSpeed > 0.0f) {
            params.updateFlags = kMovingFlags;
            const int wallCount = lane ? im.walls[agent->_crowdIndex].count : ag->boundary.getSegmentCount();
            if (im.steering.avoidOnlyWhenCrowded && ag->nneis == 0 && wallCount == 0)
                params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        } else if (dtVlen(ag->vel) > kStandingSpeed) {
            params.updateFlags = kRestingFlags;   // still braking
        } else {
            params.updateFlags = 0;
            dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
            dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
            dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
            ag->nneis = 0;
            standing.push_back(ag);
        }
        ag->params = params;
        if (lane) {
            const bool still = params.updateFlags == 0 && im.steering.restingAgentsStandStill;
            steered.push_back({ag, agent->_crowdIndex, still, &slot.cornersStale, &slot.cornersPoly,
                               &im.walls[agent->_crowdIndex]});
        }
    }

    if (lane) {
        im.lane.Step(steered, im.nav, *im.crowd->getObstacleAvoidanceParams(0), deltaTime,
                     im.steering.lookAheadFrames);
    } else {
        for (dtCrowdAgent* ag : standing) ag->state = DT_CROWDAGENT_STATE_INVALID;
        im.crowd->update(deltaTime, nullptr);
        for (dtCrowdAgent* ag : standing) ag->state = DT_CROWDAGENT_STATE_WALKING;
    }

    const bool tracing = nav_trace::Active();
    if (tracing) nav_trace::BeginStep();
    AgentTurns turns;   // roots turn in groups; anything below a root only after its turn
    for (size_t i = 0; i < im.slots.size(); ++i) {
        if (i + kPrefetchAhead < im.slots.size()) {
            const AgentSlot& ahead = im.slots[i + kPrefetchAhead];
            PrefetchPose(*ahead.transform);
            if (ahead.crowdAgent) {
                __builtin_prefetch(ahead.crowdAgent->npos);
                __builtin_prefetch(ahead.crowdAgent->vel);
            }
        }
        AgentSlot& slot = im.slots[i];
        const dtCrowdAgent* ag = slot.crowdAgent;
        if (!ag) continue;
        if (tracing) nav_trace::Agent(im.agents[i]->_crowdIndex, ag->npos, ag->vel, ag->dvel);
        slot.velocity = ToVec(ag->vel);
        slot.desiredVelocity = ToVec(ag->dvel);
        // DetourCrowd looked ahead for every agent but the standing ones (lane steering keeps
        // the look-ahead's state itself).
        if (!lane && (ag->params.updateFlags != 0 || !im.steering.restingAgentsStandStill)) {
            slot.cornersStale = false;
            slot.cornersPoly = ag->corridor.getFirstPoly();
        }
        Transform& transform = *slot.transform;
        const bool root = !transform.parent();
        if (!root) turns.Flush();   // its world pose may depend on a queued turn
        if (slot.updatePosition) {
            if (!root) {
                transform.SetPosition(ToVec(ag->npos));
                slot.lastWrittenPosition = transform.position();
            } else {
                // A root's position is its local one: a unit standing still is not written again.
                if (!SameBits(transform.localPosition, ag->npos)) transform.SetPosition(ToVec(ag->npos));
                slot.lastWrittenPosition = transform.localPosition;
            }
        }
        const glm::vec2 flat(ag->vel[0], ag->vel[2]);
        if (slot.updateRotation && glm::length(flat) > kMinTurnSpeed) {
            if (root)
                turns.Queue(transform, flat, slot.maxTurn);
            else
                AgentTurns::TurnNow(transform, flat, slot.maxTurn);
        }
    }
    turns.Flush();
    if (tracing) nav_trace::EndStep();
}

}  // namespace engine
