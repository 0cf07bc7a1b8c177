// The animation operations. A unit is animated by its animator controllers when it has any,
// else by its legacy clip player; a unit with both runs and strikes through the controllers
// and idles through the clip player.
#include <string>

#include "game/units/character.h"

namespace game {

void Character::PlayAnimation(const std::string& name) {
    if (!animators.empty()) {
        for (const engine::Ref<engine::Animator>& animator : animators)
            if (animator) animator->Play(name, 0, 0.0f);
    } else if (_animation) {
        _animation->Play(name);
    }
}

void Character::SetIsAttacking(bool value) {
    for (const engine::Ref<engine::Animator>& animator : animators)
        if (animator) animator->SetBool(ATTACKING, value);
}

// With controllers no state is played: they leave their attack state by their own rules.
void Character::StartRunningAnimationAction() {
    if (!animators.empty()) {
        for (const engine::Ref<engine::Animator>& animator : animators)
            if (animator) animator->SetBool(ATTACKING, false);
    } else if (_animation) {
        _animation->Play(RUNNING);
    }
}

void Character::StartIdleAnimationAction() {
    if (_animation) {
        _animation->Play(IDLE);
    } else if (!animators.empty()) {
        SetIsAttacking(false);
        PlayAnimation(IDLE);
    }
}

}  // namespace game
