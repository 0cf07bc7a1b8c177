// The two sides' colours, the one place every scene reads them from: units' team parts, castle
// flags and roofs, health bars, minimap dots and the castle strength bars. A colour-blind-safe
// pair (blue for the player, vermillion for the opponent) that stays apart in every zone's light.
#pragma once

#include "engine/render/color.h"

namespace game::content {

inline constexpr engine::Color kPlayerTeamColor{0.0f, 0.447f, 0.698f};    // #0072B2
inline constexpr engine::Color kOpponentTeamColor{0.835f, 0.369f, 0.0f};  // #D55E00

inline constexpr engine::Color TeamColor(bool isEnemy) {
    return isEnemy ? kOpponentTeamColor : kPlayerTeamColor;
}

}  // namespace game::content
