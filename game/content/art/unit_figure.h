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

// The most renderers a figure has, the weapon it is handed included.
inline constexpr int kMaxFigureParts = 8;
// The most a figure's own parts may use: melee weapons have two parts (shaft and head).
inline constexpr int kMaxBodyParts = kMaxFigureParts - 2;

struct UnitFigure {
    // Parts in the kind's own colour: an opponent's unit dresses them in its material. The
    // object "Body" (a direct child of the unit) comes first.
    std::vector<engine::Ref<engine::Renderer>> clothing;
    // The node a melee weapon is put under ("Hand"); absent for beasts, whose jaws strike.
    engine::Ref<engine::Transform> hand;
    int partCount = 0;   // renderers the figure made
};

// Builds the figure of `type` under `root` (feet at the root's origin, facing +z) and adds a
// UnitMotion posing it from the root's animator (added by the caller, before or after).
UnitFigure BuildUnitFigure(engine::GameObject& root, UnitTypes type, const UnitStats& stats,
                           bool shooter);

}  // namespace game::art
