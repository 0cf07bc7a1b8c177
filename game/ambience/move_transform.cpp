/*
 * Scales a per-second velocity by the frame time, and leaves the update loop first when
 * DecorationUnseen() holds.
 */
#include "game/ambience/move_transform.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/ambience/decoration_unseen.h"

namespace game {

void MoveTransform::Update() {
    if (DecorationUnseen()) return LeaveUpdateLoop();
    transform().Translate(_direction * engine::Time::deltaTime, engine::Space::Self);
}

}  // namespace game
