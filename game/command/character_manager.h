// The player's production queue and gold display (battle scene). Only gold income is here so
// far: gold miners and the battle manager's trickle pay through AddGold.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class CharacterManager final : public engine::Component {
public:
    // Published in Start; absent before the battle scene starts and after it unloads.
    static inline engine::Ref<CharacterManager> Instance;

    // Adds `amount` to GameModel::Gold and remembers it in `amountAdded`; the notice of the
    // amount is shown only with `showNotification`.
    void AddGold(int amount, bool showNotification);

    std::int32_t amountAdded = 0;  // amount of the last AddGold

protected:
    void Start() override;
};

}  // namespace game
