// Drifts a group of clouds at a constant speed along its own x and z axes.
#pragma once

#include "engine/core/component.h"

namespace game {

class CloudsControl final : public engine::Component {
public:
    float cloudsMoveSpeed_x = 0.0f;   // units per second
    float cloudsMoveSpeed_z = 0.0f;

protected:
    void Update() override;   // by game time: stands still while paused
};

}  // namespace game
