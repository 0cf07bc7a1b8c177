#include "game/content/melee_strike_flag.h"

namespace game {

void MeleeStrikeFlag::Update() {
    Character* character = _heldUnit.Get(unit);
    if (!character) return;
    const bool attacking = character->IsAttacking();
    if (attacking == _wasAttacking) return;
    // Without its animator the change waits: it is followed once the animator is there.
    engine::Animator* controller = _heldAnimator.Get(animator);
    if (!controller) return;
    _wasAttacking = attacking;
    controller->SetBool(Character::ATTACKING, attacking);
    // The flag comes up a frame after the strike began: the state went back to running then.
    if (attacking) controller->Play(Character::ATTACKING, 0, 0.0f);
}

}  // namespace game
