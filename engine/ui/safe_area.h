// Keeps an interface object clear of the parts of the screen a phone hides (its display
// cut-out, engine::Screen::safeInsets). An object pinned to a corner or an edge of its parent
// moves in by the insets of the edges it is pinned to; an object that stretches has its
// anchors pulled in to the safe part of the screen (its parent must span the screen).
// The layout it was built with is the base; it is applied on waking and every frame, as the
// screen may turn or change size.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace engine {

class SafeArea final : public Component {
public:
    bool vertical = true;  // also keep clear of the top and bottom insets

    void Apply();

protected:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    struct Base {
        glm::vec2 anchorMin, anchorMax, position;
    };
    std::optional<Base> _base;
};

}  // namespace engine
