// The scene's physics (Bullet behind this interface), created on first use by a collider or a
// rigid body. Each fixed step (Time::fixedDeltaTime of game time, run by the frame loop) it
//   1. re-reads every static collider and kinematic body from its transform (pose, scale, size);
//      solid static volumes (unit bodies, castle pieces) only while a rigid body or a trigger
//      is in the world that could meet them, and otherwise just before the next ray cast,
//   2. pushes velocities and forces into the non-kinematic bodies and steps the simulation,
//   3. writes the bodies' poses back to their transforms,
//   4. notes which trigger contacts began during the step.
// After the frame's fixed steps, AfterFixedSteps calls OnTriggerEnter once per new contact pair
// (trigger first, then the touched object), on every component of each object. A pair that
// keeps touching is not reported again; it is after separating and touching again. Contacts are
// collected before any callback runs, so callbacks may destroy, deactivate or reparent objects
// and switch bodies to kinematic; an exception ends only that callback.
#pragma once

#include <memory>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void FixedStep(float fixedDeltaTime) override;
    void AfterFixedSteps() override;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const;

    int colliderCount() const;   // colliders taking part now (tests, diagnostics)
    int bodyCount() const;       // rigid bodies taking part now

    // Called by colliders and rigid bodies as they join and leave.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void KinematicChanged(Rigidbody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
