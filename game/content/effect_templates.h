// Short-lived effects stored as templates: "Game/Explosion" (a castle piece collapsing, a
// bomb) and "Game/CastleDebris" (what a collapsed piece leaves behind).
#pragma once

#include "engine/core/component.h"

namespace game {

// Removes its object a fixed time after it starts (game time: waits while paused).
class TimedDestroy final : public engine::Component {
public:
    float seconds = 2.0f;

protected:
    void Start() override;
};

inline constexpr const char* kExplosionPath = "Game/Explosion";
inline constexpr const char* kCastleDebrisPath = "Game/CastleDebris";
inline constexpr float kExplosionLifetimeSeconds = 2.0f;
inline constexpr float kDebrisLifetimeSeconds = 6.0f;

// Registers the effect templates. Called once at start-up, before the castle templates.
void RegisterEffectTemplates();

}  // namespace game
