// The list of a castle template's pieces in the order they are meant to fall; kept with the
// template for effects and tools, no battle rule reads it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class CastleVisuals final : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> CastleDestructionOrder;
};

}  // namespace game
