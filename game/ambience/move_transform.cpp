#include "game/ambience/move_transform.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void MoveTransform::Update() {
    transform().Translate(_direction * engine::Time::deltaTime, engine::Space::Self);
}

}  // namespace game
