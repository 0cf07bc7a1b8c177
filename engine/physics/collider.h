// A solid or trigger volume on a GameObject, for ray casts, trigger contacts and rigid bodies.
// The volume follows the object's world pose and lossy scale: it is re-read from the transform
// at every physics step (units are moved by navigation, not by physics); a solid one without a
// rigid body is read when something could meet it (see PhysicsWorld). A collider takes part
// while it is enabled on an active object; the scene's PhysicsWorld is created on first use.
// Triggers are never hit by ray casts and push nothing; when one starts touching another
// collider, OnTriggerEnter runs on the components of both objects (see PhysicsWorld).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A collider's volume in its object's local space, before the object's scale is applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};   // box: full edge lengths
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule: end to end, caps included
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};   // offset of the volume from the object's origin, local units

    // The rigid body that moves this collider: on this object or the nearest parent; null
    // when there is none.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;

protected:
    Collider() = default;
    void OnEnable() override;    // joins the scene's physics world
    void OnDisable() override;   // leaves it; its contacts are forgotten

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;   // set while it takes part
    bool _badShapeReported = false;   // one log line per collider for an unusable size
};

}  // namespace engine
