// The behaviour component of every unit on the battlefield, on both sides. The kinds differ
// only in the settings their templates give it.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class Character final : public engine::Component {
public:
    // --- template settings ---
    float lives = 0.0f;               // remaining lives; the health bar's maximum too
    float damage = 0.0f;              // lives taken from the target per second of striking
    float minAttackDistance = 0.0f;   // distance scale on the way to a castle
    std::string attackCastleTag;      // tag of the castle pieces this unit attacks
    bool _goldCollector = false;      // true while the unit gathers gold
};

}  // namespace game
