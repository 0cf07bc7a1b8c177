/*
 * Buffers a body's velocity and force between physics steps and joins or leaves the scene's
 * PhysicsWorld as the component is enabled or disabled. Impulses and velocity changes alter the
 * velocity at once, while forces and accelerations add up in one pending force.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Rigidbody::~Rigidbody() {
    if (_world) _world->Remove(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    // Force queued while dynamic must not act after a later switch back.
    if (kinematic) _pendingForce = glm::vec3(0.0f);
    if (_world) _world->KinematicChanged(*this);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (!Finite(velocity)) {
        Log("Rigidbody.SetVelocity: ignored a non-finite velocity on '" + gameObject().name() + "'");
        return;
    }
    _velocity = velocity;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (!Finite(force)) {
        Log("Rigidbody.AddForce: ignored a non-finite force on '" + gameObject().name() + "'");
        return;
    }
    if (_isKinematic) return;   // kinematic bodies are moved by their transform only
    // The floor keeps the division finite: at mass 0, an impulse of 2 adds 20000. A NaN mass fails
    // the comparison and also gets the floor.
    const float m = mass >= 1e-4f ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force: _pendingForce += force; break;
        // Stored as force: acceleration 10 at mass 2 queues 20.
        case ForceMode::Acceleration: _pendingForce += force * m; break;
        case ForceMode::Impulse: _velocity += force / m; break;
        case ForceMode::VelocityChange: _velocity += force; break;
    }
}

void Rigidbody::OnEnable() { scene().System<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
    if (_world) _world->Remove(*this);
}

}  // namespace engine
