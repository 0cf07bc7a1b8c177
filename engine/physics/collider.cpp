#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally gone from the world in OnDisable; this covers a collider deleted without it.
    if (_world) _world->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { scene().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (_world) _world->Remove(*this);
}

}  // namespace engine
