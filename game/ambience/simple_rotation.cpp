#include "game/ambience/simple_rotation.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void SimpleRotation::Update() {
    transform().Rotate({0.0f, -speed * engine::Time::deltaTime, 0.0f}, engine::Space::Self);
}

}  // namespace game
