// Turns the sun (the directional light's object) slowly about its own x and y axes.
#pragma once

#include "engine/core/component.h"

namespace game {

class SunControl final : public engine::Component {
public:
    float sunRotationSpeed_x = 0.0f;   // degrees per second
    float sunRotationSpeed_y = 0.0f;

protected:
    void Update() override;   // by game time
};

}  // namespace game
