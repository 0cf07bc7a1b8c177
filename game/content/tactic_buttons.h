// The tactic buttons of the battle screen: the object "Unit actions" with its dark backdrop,
// the attack and defend buttons with their rings, the attack-base toggle and the
// UnitActionsButtons component that drives them. Scripts and tests reach the controls by the
// names below.
#pragma once

#include "engine/core/transform.h"

namespace game {

inline constexpr const char* kUnitActionsName = "Unit actions";
inline constexpr const char* kUnitActionsBackgroundName = "Unit actions background";
inline constexpr const char* kAttackButtonName = "Attack button";
inline constexpr const char* kDefenseButtonName = "Defense button";
inline constexpr const char* kAttackCircleName = "Attack circle";
inline constexpr const char* kDefenseCircleName = "Defense circle";
inline constexpr const char* kAttackBaseToggleName = "Attack base toggle";

// Builds the tactic buttons under `canvas` (a canvas or any interface object under one), in
// the bottom-right corner above the unit buttons.
void BuildTacticButtons(engine::Transform& canvas);

}  // namespace game
