// The first mission's tutorial in the battle scene. For now only the counters the production
// queue raises: presses of the gold-miner and the soldier buttons in the first mission.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace game {

class TutorialController final : public engine::Component {
public:
    static inline std::int32_t TrainedGoldMiners = 0;
    static inline std::int32_t TrainedSoldiers = 0;
};

}  // namespace game
