/*
 * Turns speed into a step per frame: 2 units per second over a 0.5 second frame moves the object 1
 * unit.
 */
#include "game/ambience/clouds_control.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/ambience/decoration_unseen.h"

namespace game {

void CloudsControl::Update() {
    if (DecorationUnseen()) return LeaveUpdateLoop();
    const float dt = engine::Time::deltaTime;
    transform().Translate({cloudsMoveSpeed_x * dt, 0.0f, cloudsMoveSpeed_z * dt}, engine::Space::Self);
}

}  // namespace game
