// Dresses a unit with a melee weapon drawn at random from its templates, once, when it starts.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/resources.h"

namespace game {

class AddRandomMeleeWeaponTemplates final : public engine::Component {
public:
    float _scaleMultiplier = 1.0f;              // on the weapon's own scale, all three axes
    std::vector<engine::PrefabRef> _templates;  // the weapons to draw from

protected:
    // The copy becomes a child of this object at this object's position, keeping its world
    // position, with its local rotation zeroed. An empty list or an empty entry is one log
    // line and no weapon.
    void Start() override;
};

}  // namespace game
