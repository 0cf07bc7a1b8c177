// One shared engine::Material per look: every figure, castle stone and prop of one colour wears
// the same object, so a battle holds a handful of materials however many units it has. The
// cache lives for the whole run (materials are plain data and outlive scenes).
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/color.h"
#include "engine/render/material.h"

namespace game::art {

// The material named `name` in `color` with `shader`; the same object for the same three.
// A renderer that wants to change its look calls `material()` and gets its own copy, so the
// shared one is never changed through it.
std::shared_ptr<engine::Material> SharedMaterial(std::string_view name, engine::Color color,
                                                 std::string_view shader = "Standard");

// How many distinct materials the cache holds (for tests and diagnostics).
int SharedMaterialCount();

// A colour made darker (factor < 1) or lighter (> 1), alpha kept, channels clamped to 0 .. 1.
engine::Color Shade(engine::Color color, float factor);

}  // namespace game::art
