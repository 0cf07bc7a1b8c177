/*
 * Turns the object by rate times frame time, unless DecorationUnseen() makes it leave the update
 * loop first.
 */
#include "game/ambience/rotate_transform_local.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/ambience/decoration_unseen.h"

namespace game {

void RotateTransformLocal::Update() {
    if (DecorationUnseen()) return LeaveUpdateLoop();
    transform().Rotate(_rotation * engine::Time::deltaTime, engine::Space::Self);
}

}  // namespace game
