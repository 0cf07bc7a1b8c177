/*
 * Start calls CreateGold a fixed number of times; each call draws an offset, creates a nugget
 * there and turns it.
 */
#include "game/units/gold_field.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/battle/game_factory.h"

namespace game {

namespace {

constexpr int kFullTurnDegrees = 360;  // whole degrees drawn from 0 to 359

}  // namespace

void GoldField::Start() {
    for (int i = 0; i < kNuggetCount; ++i) CreateGold();
}

void GoldField::CreateGold() {
    const glm::vec3 p = transform().position();
    // The two axes are drawn independently, so with radius 20 a nugget near a corner can lie about
    // 28 units away.
    const float dx = engine::Random::Range(-radius, radius);
    const float dz = engine::Random::Range(-radius, radius);
    engine::GameObject& nugget =
        GameFactory::CreateFromResource(kNuggetPath, {p.x + dx, p.y, p.z + dz});
    const int degrees = engine::Random::Range(0, kFullTurnDegrees);
    nugget.transform().Rotate({0.0f, static_cast<float>(degrees), 0.0f}, engine::Space::World);
}

}  // namespace game
