/*
 * Runs a two-state fade through a member function pointer: Start enters the fade-in, Update calls
 * the current state, and a state that passes its alpha limit switches to the other. Until a state
 * is entered the pointer is null and Update changes nothing.
 */
#include "game/ambience/water_fade.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ambience/decoration_unseen.h"

namespace game {

void WaterFade::Start() {
    if (!_material) {
        engine::Log("WaterFade: no material on " + gameObject().name());
        return;
    }
    if (!std::isfinite(_speed)) {
        engine::Log("WaterFade._speed is not a number: " + std::to_string(_speed));
        // Zero holds the overlay at alpha 0, whereas a NaN alpha would compare false with both
        // limits and stay NaN.
        _speed = 0.0f;
    } else if (_speed < 0.0f) {
        // A negative speed would fade the overlay out for ever, never coming back.
        engine::Log("WaterFade._speed is negative: " + std::to_string(_speed));
        _speed = -_speed;
    }
    StartIncrease();
}

void WaterFade::Update() {
    if (DecorationUnseen()) return LeaveUpdateLoop();
    if (_action && _material) (this->*_action)();
}

void WaterFade::StartIncrease() {
    if (!_material) return;
    _material->color = engine::Color::white.WithAlpha(0.0f);
    _action = &WaterFade::ActionIncrease;
}

void WaterFade::StartDecrease() {
    if (!_material) return;
    _material->color = engine::Color::white.WithAlpha(1.0f);
    _action = &WaterFade::ActionDecrease;
}

void WaterFade::ActionIncrease() {
    _material->color = engine::Color::white.WithAlpha(_material->color.a + engine::Time::deltaTime * _speed);
    // Alpha can overshoot, say 0.99 + 0.02 = 1.01, but StartDecrease sets it to exactly 1 within
    // the same call.
    if (_material->color.a > 1.0f) StartDecrease();
}

void WaterFade::ActionDecrease() {
    _material->color = engine::Color::white.WithAlpha(_material->color.a - engine::Time::deltaTime * _speed);
    if (_material->color.a < 0.0f) StartIncrease();
}

}  // namespace game
