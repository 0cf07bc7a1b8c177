// Starts one animator state at a fixed playback speed when it starts (a spinning wheel, a
// flag in the wind).
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SetAnimatorAnimationSpeed final : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;  // absent: one log line, nothing played
    std::string _animationName;               // a state of layer 0
    float _speed = 1.0f;

protected:
    void Start() override;
};

}  // namespace game
