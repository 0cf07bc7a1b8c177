#include "game/ambience/rotate_transform_local.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void RotateTransformLocal::Update() {
    transform().Rotate(_rotation * engine::Time::deltaTime, engine::Space::Self);
}

}  // namespace game
