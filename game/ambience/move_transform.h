// Moves its object at a constant velocity along the object's own axes.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class MoveTransform final : public engine::Component {
public:
    glm::vec3 _direction{0.0f};   // units per second, own axes

    void SetSpeed(const glm::vec3& newDirection) { _direction = newDirection; }

protected:
    void Update() override;   // by game time
};

}  // namespace game
