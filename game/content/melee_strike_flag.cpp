#include "game/content/melee_strike_flag.h"

namespace game {

void MeleeStrikeFlag::Update() {
    Character* character = _heldUnit.Get(unit);
    engine::Animator* controller = _heldAnimator.Get(animator);
    if (!character || !controller) return;
    const bool attacking = character->IsAttacking();
    if (attacking == _wasAttacking) return;
    _wasAttacking = attacking;
    controller->SetBool(Character::ATTACKING, attacking);
    // The flag comes up a frame after the strike began: the state went back to running then.
    if (attacking) controller->Play(Character::ATTACKING, 0, 0.0f);
}

}  // namespace game
