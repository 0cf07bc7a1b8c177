/*
 * Applies both rates in a single rotation per frame, with z left at 0, until DecorationUnseen()
 * takes it out of the update loop.
 */
#include "game/ambience/sun_control.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/ambience/decoration_unseen.h"

namespace game {

void SunControl::Update() {
    if (DecorationUnseen()) return LeaveUpdateLoop();
    const float dt = engine::Time::deltaTime;
    transform().Rotate({sunRotationSpeed_x * dt, sunRotationSpeed_y * dt, 0.0f}, engine::Space::Self);
}

}  // namespace game
