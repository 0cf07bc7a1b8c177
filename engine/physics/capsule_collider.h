// A capsule along local axis `direction` (0 x, 1 y, 2 z) around the collider's center:
// `height` end to end, caps included (never less than two radii). The radius is scaled by the
// larger of the two other axes of the object's scale, the height by the capsule's own axis.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace engine
