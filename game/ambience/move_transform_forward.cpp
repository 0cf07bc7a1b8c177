/*
 * Scales the velocity by the frame time, so the speed does not depend on the frame rate.
 */
#include "game/ambience/move_transform_forward.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void MoveTransformForward::Update() {
    transform().Translate(_direction * engine::Time::deltaTime, engine::Space::World);
}

}  // namespace game
