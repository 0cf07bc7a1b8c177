// A body moved by physics. While not kinematic it falls under Physics::gravity, is moved by its
// velocity and by forces, and writes its pose to its transform after every physics step
// (moving the transform by hand teleports it). A kinematic body is not simulated: it follows
// its transform like any collider (a body parented under a moving unit moves with it).
// The colliders on the body's own object make up its volume; a body without colliders still
// moves but touches nothing. It takes part while enabled on an active object.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass x acceleration, spread over the next physics step: v += F / m * dt
    Impulse,         // mass x velocity change, at once: v += F / m
    VelocityChange,  // at once, whatever the mass: v += F
    Acceleration,    // over the next physics step, whatever the mass: v += F * dt
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;         // kilograms; values below 1e-4 count as 1e-4
    bool useGravity = true;
    float drag = 0.0f;         // linear damping per second, 0 .. 1 of the speed

    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    glm::vec3 velocity() const { return _velocity; }   // world units per second
    void SetVelocity(glm::vec3 velocity);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;    // joins the scene's physics world
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;    // set while it takes part
    bool _isKinematic = false;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _pendingForce{0.0f};     // Force and mass x Acceleration, for the next step
    bool _badMassReported = false;
};

}  // namespace engine
