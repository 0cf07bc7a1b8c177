// The battlefield scenery templates "Backgrounds/Background" + index: a walkable ground strip
// tagged "Battle ground" along the x axis, a far backdrop and side hills in the theme's
// colours, props, and the scenery's light, fog and sky settings with their movers.
#pragma once

namespace game {

inline constexpr const char* kBackgroundPathPrefix = "Backgrounds/Background";
inline constexpr int kBackgroundTemplateCount =
    48;  // the endless draws 0 .. 45; the campaign names up to 47
inline constexpr const char* kBattleGroundTag = "Battle ground";

void RegisterBackgroundTemplates();

}  // namespace game
