// Queries against the active scene's physics world.
#pragma once

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/render/ray.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};    // unit surface normal at the point
    float distance = 0.0f;     // from the ray's origin, world units
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;   // the collider's attached body, or null
};

class Physics {
public:
    static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    static constexpr int kIgnoreRaycastLayer = 2;   // objects on this layer are never hit
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    // Rays longer than this are cut to it (an unlimited ray by default).
    static constexpr float kMaxRayDistance = 100000.0f;

    // The nearest collider the ray hits within `maxDistance` in the active scene, objects on
    // `layerMask`'s layers only; triggers, disabled colliders and inactive objects are never
    // hit. False (and `hit` reset) when nothing is hit, there is no active scene, or the ray is
    // unusable (zero or non-finite direction: one log line).
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kDefaultRaycastLayers);
    // Rays cast since the program started: lets tests and benchmarks show that a frame with
    // nothing to ask asks nothing.
    static std::uint64_t raycastCount() { return _raycastCount; }

private:
    static inline std::uint64_t _raycastCount = 0;
};

}  // namespace engine
