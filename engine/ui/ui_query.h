// Questions that automation and tools ask of the interface without knowing its widgets:
// where an object sits on the screen and what text it shows.
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// A rectangle in screen pixels, origin at the bottom-left (as Input's pointer position).
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

// The object's rectangle on screen when it is an interface object (has a RectTransform
// under a Canvas); nothing otherwise.
std::optional<ScreenRect> ScreenRectOf(const GameObject& object);

// The text of the first text widget (Text or RichTextLabel) at or under the object, active or
// not; nothing when there is none.
std::optional<std::string> TextOf(const GameObject& object);

}  // namespace engine
