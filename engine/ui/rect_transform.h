// The layout of an interface object, kept next to its Transform: a rectangle placed inside
// the parent's rectangle (or the canvas) by anchors, pivot, position and size. The Transform's
// local scale scales the rectangle (and everything under it) about the pivot.
//   anchor corners = parent min + anchor x parent size
//   size           = (max corner - min corner) + sizeDelta
//   pivot point    = min corner + (max corner - min corner) x pivot + anchoredPosition
// Units are canvas units; origin at the bottom-left.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_query.h"

namespace engine {

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Fills the parent: anchors 0 .. 1, no offsets.
    void Stretch();
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // The rectangle within a parent rectangle, in the parent's units, before this node's scale.
    void LayoutIn(glm::vec2 parentMin, glm::vec2 parentMax, glm::vec2& outMin,
                  glm::vec2& outMax) const;
    // On screen, pixels; nothing when no canvas is above the object.
    std::optional<ScreenRect> screenRect() const;
    // Width and height in canvas units; zero when no canvas is above the object.
    glm::vec2 rectSize() const;
    // Moves the pivot onto a screen point (screen-space canvases; logged and ignored otherwise).
    void SetScreenPosition(glm::vec2 screenPoint);
};

}  // namespace engine
