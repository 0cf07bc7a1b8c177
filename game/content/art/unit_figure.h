// The look of every unit kind: a figure of a few coloured primitives (body, head, limbs and
// one kind-specific piece such as a helmet, hat, shield or horns), with pivots at the joints
// so that UnitMotion can swing them. Sizes come from the kind's height, the body's colour from
// its table colour; skin, metal and trims from the palette below.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "game/battle/battle_types.h"
#include "game/content/unit_catalogue_data.h"

namespace game::art {

// The most renderers a figure has, the weapon it is handed included: a body of five, a weapon
// of two and up to three for the pieces that tell a kind from its kin.
inline constexpr int kMaxFigureParts = 10;
// The most a figure's own parts may use: melee weapons have two parts (shaft and head).
inline constexpr int kMaxBodyParts = kMaxFigureParts - 2;
// The side's banner every figure carries on its back: a pole and two flags (one per side, the
// other one hidden), counted apart from the body's parts.
inline constexpr int kTeamBannerParts = 3;

struct UnitFigure {
    // Parts in the kind's own colour: an opponent's unit dresses them in its material. The
    // object "Body" (a direct child of the unit) comes first.
    std::vector<engine::Ref<engine::Renderer>> clothing;
    // The node a melee weapon is put under ("Hand"); absent for beasts, whose jaws strike.
    engine::Ref<engine::Transform> hand;
    // The side's banner on the figure's back: a square flag for the player, a pointed pennant
    // for the opponent, so the sides differ in shape as well as in colour. Both are built;
    // the unit shows its side's one when it starts (UnitLook).
    engine::Ref<engine::GameObject> playerFlag;
    engine::Ref<engine::GameObject> opponentFlag;
    int partCount = 0;   // renderers the figure made, the banner's excluded
};

// Builds the figure of `type` under `root` (feet at the root's origin, facing +z) and adds a
// UnitMotion posing it from the root's animator (added by the caller, before or after).
UnitFigure BuildUnitFigure(engine::GameObject& root, UnitTypes type, const UnitStats& stats,
                           bool shooter);

}  // namespace game::art
