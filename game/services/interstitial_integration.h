// Full-screen advertisements on the map after returns from a battle. Only the return flag is
// here so far: the battle manager sets it when it goes back to the map.
#pragma once

#include "engine/core/component.h"

namespace game {

class InterstitialIntegration final : public engine::Component {
public:
    // Set by the battle manager on every return to "Map" after a victory or a defeat;
    // consumed by the map's advertising when it starts.
    static inline bool ReturnedFromGame = false;
};

}  // namespace game
