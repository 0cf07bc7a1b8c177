// Bakes the battle's navigation mesh once the battlefield is in place. Placed in the battle
// scene after the battle manager's object, so its Start runs after the manager's Start has
// created the scenery (the walkable ground) and the castles.
#pragma once

#include "engine/core/component.h"

namespace game {

class BattleNavigation final : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
