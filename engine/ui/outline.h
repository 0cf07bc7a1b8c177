// An outline drawn around the graphic on the same object (the highlight of a chosen unit
// button). Switched with the component's own enabled flag.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

class Outline final : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};  // canvas units
    bool useGraphicAlpha = true;
};

}  // namespace engine
