// The walkable ground of a scene and the crowd of agents moving on it. Build() bakes a navigation
// mesh from the top faces of every active NavMeshWalkable box (carving NavMeshObstacle boxes
// out of it); NavigationStep moves every NavMeshAgent of the scene by the frame's game time and
// writes the positions back to their transforms. Reached through `scene.System<NavMesh>()`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/scene.h"

namespace engine {

class NavMeshAgent;

// Bake settings, in world units. The battlefield is about 200 x 40, so a 0.4 cell keeps the
// grid small while a 0.5 radius unit still fits between castle pieces.
struct NavMeshBuildSettings {
    float cellSize = 0.4f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;      // walkable area keeps this far from every edge and obstacle
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlopeDegrees = 45.0f;
};

// How the crowd steers, in multiples of each agent's radius where it is a range. The defaults
// are tuned for the battle lane (200 x 40, up to a thousand units, most of them standing while
// they strike): short look-around ranges, lower avoidance quality, and agents that stand still
// taken out of steering. DetourDefaults() gives DetourCrowd's own settings, for comparisons.
// Read at every NavigationStep; the avoidance quality when the crowd is (re)created.
struct NavMeshCrowdSettings {
    float collisionQueryRadii = 3.0f;      // neighbours and walls are looked for this far
    float pathOptimizationRadii = 12.0f;   // the path is straightened this far ahead
    float separationWeight = 2.0f;
    // Obstacle avoidance sampling: bias to the current velocity, and the adaptive pattern
    // (directions x rings, refined `depth` times). Higher is smoother and costs more.
    // The division count is kept odd: DetourCrowd leaves one sample of each ring unset when it
    // is even, and movement would then depend on leftover memory (no exact replays).
    float avoidanceVelocityBias = 0.5f;
    int avoidanceDivisions = 5;
    int avoidanceRings = 1;
    int avoidanceDepth = 1;
    // A moving agent with no neighbour and no wall in range last frame skips avoidance.
    bool avoidOnlyWhenCrowded = true;
    // An agent that has come to rest (stopped, arrived, or without a destination) gets no
    // avoidance, separation or path upkeep, and is not shoved by agents walking into it.
    bool restingAgentsStandStill = true;
    // Full path plans served per frame; a re-plan beyond it waits for the next frames while
    // the agent walks on along its current path (pathPending). 0: no limit. First plans of an
    // agent without a path are never held back.
    int pathPlansPerFrame = 16;
    // The game's own crowd step (see lane_steering.h); false: DetourCrowd's own update, with
    // the standing agents above kept out of it.
    bool laneSteering = true;
    // With lane steering, a walker looks ahead on its path every this many frames, and at
    // once when its path or polygon changed or it nears a turn.
    int lookAheadFrames = 4;

    static NavMeshCrowdSettings DetourDefaults();
};

class NavMesh final : public SceneSystem {
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh() override;   // agents still in the scene read as off the mesh afterwards
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    NavMeshBuildSettings settings;
    NavMeshCrowdSettings crowdSettings;

    // Bakes the mesh from the walkable boxes active now; agents already in the crowd are put
    // back at their current positions and keep their destinations. Walks the scene once: call
    // it when the ground is in place (a battle's start), not per frame. Runs by itself when the
    // first agent joins a scene that was never built. Returns false (one log line) when there
    // is no walkable ground; agents are then off the mesh. A ground, obstacles and settings
    // baked before in this run take the mesh kept from then (engine/nav/nav_bake_cache.h);
    // any other bake of a scene without agents yet (a battle's start) runs on a thread of its
    // own and is taken in at the first use of the mesh (a later bake failure is logged then).
    bool Build();
    // Meshes kept for later bakes, and forgetting them (tests and benchmarks of a cold load).
    static int KeptBakeCount();
    static void ForgetKeptBakes();
    bool built() const;
    int polygonCount() const;
    // A digest of the baked mesh's every vertex, polygon and detail triangle (0 without a
    // mesh): the same ground gives the same digest on every CPU (engine/nav/nav_trace.h).
    std::uint64_t meshDigest() const;

    // The nearest point of the mesh within maxDistance of `point`, if there is one.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
    // Walks the straight line from `from` to `to` over the mesh; returns the point where it
    // leaves the walkable area, or nothing when the whole line is walkable.
    std::optional<glm::vec3> Raycast(const glm::vec3& from, const glm::vec3& to) const;

    int agentCount() const;      // agents moving on the mesh now (enabled and placed)
    int crowdCapacity() const;   // grows by itself; at least 1,024 once an agent joined

    void NavigationStep(float deltaTime) override;   // no movement at all when deltaTime is 0

private:
    friend class NavMeshAgent;
    struct Impl;

    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const glm::vec3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const glm::vec3& position);
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool HasPath(const NavMeshAgent& agent) const;
    glm::vec3 Destination(const NavMeshAgent& agent) const;
    glm::vec3 Velocity(const NavMeshAgent& agent) const;
    glm::vec3 DesiredVelocity(const NavMeshAgent& agent) const;
    void DropPendingPlan(NavMeshAgent& agent);
    bool PlanNow(NavMeshAgent& agent, const glm::vec3& target);
    void ServePendingPlans();
    // Takes in the mesh of a bake that ran away from the frame, waiting for it if it has not
    // finished. Every use of the mesh or the crowd calls it first, so a bake in the background
    // behaves exactly as one done inside Build.
    void Settle() const;

    Scene& _scene;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
