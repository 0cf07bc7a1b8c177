// Shows a melee unit's strike: the unit plays the attack state when a strike begins but raises
// no animator flag for it, so the state's rule (back to running while the flag is down) ended
// it at once. This raises the flag when the unit starts striking and lowers it when it stops.
// It follows the changes only, so a gold miner, which raises the flag itself while it digs,
// keeps its digging pose.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/held_ref.h"
#include "engine/core/ref.h"
#include "game/units/character.h"

namespace game {

class MeleeStrikeFlag final : public engine::Component {
public:
    engine::Ref<Character> unit;

private:
    // Beside the handle it is read from: what every frame reads, on as few lines as it goes.
    engine::HeldRef<Character> _heldUnit;
    bool _wasAttacking = false;

public:
    engine::Ref<engine::Animator> animator;  // read only when the strike begins or ends

protected:
    void Update() override;  // after the unit and its animator (created after both)

private:
    engine::HeldRef<engine::Animator> _heldAnimator;
};

}  // namespace game
