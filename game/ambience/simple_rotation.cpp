/*
 * Negates the speed before turning about y: at speed 90, a frame of 0.5 seconds turns the object
 * by -45 degrees.
 */
#include "game/ambience/simple_rotation.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/ambience/decoration_unseen.h"

namespace game {

void SimpleRotation::Update() {
    if (DecorationUnseen()) return LeaveUpdateLoop();
    transform().Rotate({0.0f, -speed * engine::Time::deltaTime, 0.0f}, engine::Space::Self);
}

}  // namespace game
