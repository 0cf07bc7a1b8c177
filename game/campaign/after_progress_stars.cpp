/*
 * Lights the first slots of a row from the count the game model gives at start.
 */
#include "game/campaign/after_progress_stars.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/color.h"
#include "game/battle/game_model.h"

namespace game {

void AfterProgressStars::Start() {
    const std::int32_t lit = GameModel::AfterMissions();
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        // With a count of 3, slots 0 to 2 are lit; a missing slot uses up its place and no later
        // one stands in.
        if (static_cast<std::int64_t>(i) >= lit) break;   // a count of 0 or less lights none
        if (!_stars[i]) {
            engine::Log("AfterProgressStars has no star slot = " + std::to_string(i));
            continue;
        }
        _stars[i]->sprite = _starOn;
        _stars[i]->color = engine::Color::white;
    }
}

}  // namespace game
