// Moves its object at a constant velocity given in world axes, whatever way the object faces
// (a drifting prop that turns as it goes keeps its course).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class MoveTransformForward final : public engine::Component {
public:
    glm::vec3 _direction{0.0f};   // units per second, world axes

    void SetSpeed(const glm::vec3& newDirection) { _direction = newDirection; }

protected:
    void Update() override;   // by game time
};

}  // namespace game
