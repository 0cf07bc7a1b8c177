// A mover on the scene's navigation mesh: give it a destination and the crowd walks it there
// along the mesh, steering around other agents, and slows it to a halt within
// `stoppingDistance`. The crowd writes its position (and, turning at `angularSpeed`, its
// heading) into the transform after the frame's routines. Joins the crowd when it becomes
// enabled on an active object and leaves it when disabled or destroyed; moving the transform
// by more than 0.01 from where the crowd put it counts as a Warp.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class NavMesh;

class NavMeshAgent final : public Component {
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;              // top speed, world units per second
    float acceleration = 8.0f;       // world units per second squared, speeding up and braking
    float angularSpeed = 120.0f;     // degrees per second the heading turns towards the velocity
    float stoppingDistance = 0.0f;   // halts once the path left is this short
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;         // brakes ahead so as to halt at the stopping distance
    bool isStopped = false;          // halts (braking at `acceleration`) but keeps the path
    bool updatePosition = true;      // the crowd writes the transform's position
    bool updateRotation = true;      // the crowd turns the transform towards the velocity
    // Kept for templates; the crowd steers every agent around every other alike.
    int avoidancePriority = 50;

    // Plans a path from where the agent stands to the point of the mesh nearest `target`.
    // False (one log line per agent) when the agent is disabled or off the mesh, or the target
    // is nowhere near the mesh. Calling it every frame with a slowly moving target is cheap.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const;   // the end of the current path; the position when none
    void ResetPath();                // forgets the destination; the agent comes to a halt
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    // Moves the agent (and its transform) to `position` at once, keeping its destination.
    // False when no mesh is near the position; the agent is then off the mesh.
    bool Warp(const glm::vec3& position);

    // Length of the path still to walk; 0 without a destination and after arrival.
    float remainingDistance() const;
    glm::vec3 velocity() const;          // as of the last crowd step; 0 while off the mesh
    glm::vec3 desiredVelocity() const;
    bool hasPath() const;
    // A re-plan waits for the crowd's per-frame plan budget; the agent walks its current path.
    bool pathPending() const { return _planPending; }
    bool isOnNavMesh() const { return _crowdIndex >= 0; }

    std::string ToString() const;   // "<object name> (NavMeshAgent)", for log lines

protected:
    void OnEnable() override;    // joins the crowd (baking the mesh if the scene never did)
    void OnDisable() override;   // leaves the crowd; the destination is forgotten
    void OnDestroy() override;

private:
    friend class NavMesh;

    NavMesh* _nav = nullptr;       // set while the agent is enabled; cleared by the NavMesh too
    int _registryIndex = -1;       // place in the NavMesh's list of enabled agents
    int _crowdIndex = -1;          // slot in the crowd; -1 while off the mesh
    bool _hasDestination = false;
    glm::vec3 _requestedDestination{0.0f};
    bool _planPending = false;     // a re-plan to _pendingDestination waits in the NavMesh's queue
    glm::vec3 _pendingDestination{0.0f};
    bool _offMeshReported = false;          // placement failure logged
    bool _destinationOffMeshReported = false;
    bool _noPathReported = false;           // until a destination is reached again
};

}  // namespace engine
