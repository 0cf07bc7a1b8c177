// The look of projectiles, for the projectile templates to put under their root (the root
// keeps the flying parts: rigid body, collider, behaviour). Both point along the root's
// forward (+z) axis, the way they fly.
#pragma once

#include "engine/core/game_object.h"

namespace game::art {

// A wooden shaft with a steel head and light fletching: 1.2 world units long.
void BuildArrowVisual(engine::GameObject& root);

// A short glowing tracer: a brass slug with a bright streak behind it.
void BuildBulletVisual(engine::GameObject& root);

}  // namespace game::art
