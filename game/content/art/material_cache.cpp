/*
 * Hands out one material for each combination of name, shader and rounded colour, creating it at
 * the first request and returning the same object afterwards.
 */
#include "game/content/art/material_cache.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace game::art {

namespace {

// Colours are keyed at 1/1024 steps: two computations of "the same" colour that differ in the
// last float bits still share one material.
int Quantise(float channel) {
    // 0.5 and 0.5001 both become 512. The clamp keeps the product well inside the range of int.
    return static_cast<int>(std::lround(std::clamp(channel, -4.0f, 4.0f) * 1024.0f));
}

using Key = std::tuple<std::string, std::string, int, int, int, int>;

std::map<Key, std::shared_ptr<engine::Material>>& Cache() {
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::map<Key, std::shared_ptr<engine::Material>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<engine::Material> SharedMaterial(std::string_view name, engine::Color color,
                                                 std::string_view shader) {
    Key key{std::string(name), std::string(shader), Quantise(color.r), Quantise(color.g),
            Quantise(color.b), Quantise(color.a)};
    // A new key gets an empty pointer here, which the block below fills once.
    auto& slot = Cache()[key];
    if (!slot) {
        slot = engine::Material::Create(std::string(name), color);
        slot->shader = std::string(shader);
        if (shader == "Transparent") slot->renderQueue = 3000;
    }
    return slot;
}

int SharedMaterialCount() {
    return static_cast<int>(Cache().size());
}

engine::Color Shade(engine::Color color, float factor) {
    auto channel = [factor](float c) { return std::clamp(c * factor, 0.0f, 1.0f); };
    return {channel(color.r), channel(color.g), channel(color.b), color.a};
}

}  // namespace game::art
