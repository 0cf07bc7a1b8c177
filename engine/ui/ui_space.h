// Where an interface node lies: its rectangle in layout units and the mapping of those units
// onto the root canvas's plane (screen pixels for a screen-space canvas, the canvas's own
// local plane for a world-space one). Layout units are pixels divided by the canvas's scale
// factor; the local scales of the nodes above multiply through.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/ui/ui_query.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

struct UiSpace {
    glm::vec2 min{0.0f};  // this node's rectangle, before its own scale
    glm::vec2 max{0.0f};
    glm::vec2 scale{1.0f};  // plane point = local point x scale + offset
    glm::vec2 offset{0.0f};
    const Canvas* canvas = nullptr;  // the root canvas

    // The space of a child laid out by `child` inside this node's rectangle.
    UiSpace Child(const RectTransform& child) const;
    // The space of the node under this one: laid out by its RectTransform, or, without one,
    // covering this node's rectangle.
    UiSpace ChildNode(const GameObject& node) const;
    glm::vec2 ToPlane(glm::vec2 local) const { return local * scale + offset; }
    glm::vec2 FromPlane(glm::vec2 point) const;
    // The node's rectangle in screen pixels (for a world-space canvas, the bounds of its
    // corners as its camera sees them; a rectangle with min > max, containing nothing, when
    // the canvas has no camera or lies behind it).
    ScreenRect ToScreen() const;
};

// The space of an object under a canvas (through every level above it); nothing when no
// canvas is above it.
std::optional<UiSpace> UiSpaceOf(const GameObject& object);

}  // namespace engine
