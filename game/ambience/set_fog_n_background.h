// Marks a scenery object whose fog and background come from its AmbientLightSettings; it does
// nothing itself. Every scene starts from the default light, fog and sky, so nothing has to be
// undone when the scenery goes.
#pragma once

#include "engine/core/component.h"

namespace game {

class SetFogNBackground final : public engine::Component {};

}  // namespace game
