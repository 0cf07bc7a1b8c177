/*
 * Starts the named state once, then sets the speed on the animator itself rather than on that
 * state; without an animator it only logs.
 */
#include "game/units/set_animator_animation_speed.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

void SetAnimatorAnimationSpeed::Start() {
    if (!_animator) {
        engine::Log("SetAnimatorAnimationSpeed has no animator on " + gameObject().name());
        return;
    }
    _animator->Play(_animationName, 0, 0.0f);
    _animator->speed = _speed;
}

}  // namespace game
