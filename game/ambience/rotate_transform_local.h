// Spins its object at constant rates about the object's own axes.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class RotateTransformLocal final : public engine::Component {
public:
    glm::vec3 _rotation{0.0f};   // degrees per second about own x, y, z

protected:
    void Update() override;   // by game time
};

}  // namespace game
