/*
 * Forwards ray casts to the active scene's physics world; a hit's accessors go through its
 * collider pointer, so they need that collider still alive.
 */
#include "engine/physics/physics.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    // Counted before the early returns, so calls that find no scene count too.
    ++_raycastCount;
    // Cleared here because the early returns below never reach the world's own reset.
    hit = RaycastHit{};
    Scene* scene = Scene::Active();
    if (!scene) return false;
    PhysicsWorld* world = scene->FindSystem<PhysicsWorld>();
    if (!world) return false;   // no collider was ever enabled in this scene
    return world->Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace engine
