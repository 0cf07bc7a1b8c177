// Decorations that only move or glow (scenery travellers, clouds, the sun, flames) have
// nothing to do where no frame is drawn, as in headless runs and the battle simulator:
// no rule of the battle reads them, so a battle plays the same with them standing still.
#pragma once

#include "engine/render/renderer.h"

namespace game {

inline bool DecorationUnseen() { return !engine::Renderer::framesDrawn(); }

}  // namespace game
