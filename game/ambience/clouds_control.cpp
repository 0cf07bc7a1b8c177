#include "game/ambience/clouds_control.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void CloudsControl::Update() {
    const float dt = engine::Time::deltaTime;
    transform().Translate({cloudsMoveSpeed_x * dt, 0.0f, cloudsMoveSpeed_z * dt}, engine::Space::Self);
}

}  // namespace game
