// A picture for interface images and flat world pictures: either a region of a texture or a
// flat colour (generated art), with a name and a pivot.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/color.h"

namespace engine {

class Texture2D;

class Sprite {
public:
    Sprite() = default;

    // A flat picture of the given size (pixels) and colour.
    static std::shared_ptr<Sprite> Create(std::string name, glm::vec2 sizePixels,
                                          Color color = Color::white);
    // A region of a texture: rect = (x, y, width, height) in pixels from the bottom-left,
    // pivot in 0 .. 1 of the rect. A rect outside the texture is cut to it (one log line);
    // a missing texture gives a flat white sprite of the rect's size.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, glm::vec4 rect,
                                          glm::vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);

    std::string name;
    glm::vec4 rect{0.0f, 0.0f, 100.0f, 100.0f};  // x, y, width, height in pixels
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    Color color = Color::white;                // multiplied with the texture (or drawn alone)
    std::string textureKey;                    // a texture the front end knows by name
    std::shared_ptr<const Texture2D> texture;  // pixels held in memory, if any

    // Sliced images keep this many pixels of each edge (left, bottom, right, top) at their size
    // and stretch only the middle, so rounded corners stay round on any panel.
    glm::vec4 border{0.0f};

    glm::vec2 size() const { return {rect.z, rect.w}; }
};

}  // namespace engine
