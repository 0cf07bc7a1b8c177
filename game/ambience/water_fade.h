// Pulses a water overlay: its material, kept white, fades in to full alpha and out to none, again
// and again, at `_speed` alpha units per second. Give it a material of its own (a renderer's
// `material()`), or every overlay sharing the material pulses with it.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace game {

class WaterFade final : public engine::Component {
public:
    using Action = void (WaterFade::*)();

    std::shared_ptr<engine::Material> _material;   // the overlay's material
    Action _action = nullptr;                      // the current state, run every frame
    float _speed = 1.0f;                           // alpha units per second

    void StartIncrease();   // white, alpha 0, then fading in
    void StartDecrease();   // white, alpha 1, then fading out

protected:
    // Enters the fade-in. No material: one log line and the overlay stays as it is. A negative
    // speed is logged and taken as its size.
    void Start() override;
    void Update() override;   // by game time

private:
    void ActionIncrease();
    void ActionDecrease();
};

}  // namespace game
