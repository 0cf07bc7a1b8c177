// How a surface looks: a name, a colour and an optional texture key. Shared between renderers
// through shared_ptr; a renderer's `material()` gives it a copy of its own before changing it.
#pragma once

#include <memory>
#include <string>

#include "engine/render/color.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::white)
        : name(std::move(name)), color(color) {}

    static std::shared_ptr<Material> Create(std::string name, Color color = Color::white) {
        return std::make_shared<Material>(std::move(name), color);
    }

    std::string name;
    Color color = Color::white;
    std::string textureKey;           // empty: untextured
    std::string shader = "Standard";  // "Standard", "Unlit", "Transparent", "Skybox"
    int renderQueue = 2000;           // drawing order: opaque 2000, transparent 3000
};

}  // namespace engine
