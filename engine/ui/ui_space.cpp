/*
 * Places a node by starting from the root canvas's space and applying one level at a time down to
 * it. Each step lays out the child's rectangle and folds its local scale into a single scale and
 * offset, so a point reaches the plane in one multiply and add.
 */
#include "engine/ui/ui_space.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

UiSpace UiSpace::Child(const RectTransform& child) const {
    UiSpace space;
    space.canvas = canvas;
    child.LayoutIn(min, max, space.min, space.max);
    // The child's scale works about its pivot, inside this node's mapping.
    const glm::vec2 pivotPoint = space.min + (space.max - space.min) * child.pivot;
    const glm::vec2 localScale{child.transform().localScale.x, child.transform().localScale.y};
    space.scale = scale * localScale;
    // Keeps the pivot where the parent's mapping puts it. With parent scale 2, offset 0, pivot
    // point 50 and local scale 0.5, scale is 1 and offset 50, so 50 still lands on 100.
    space.offset = offset + pivotPoint * (glm::vec2(1.0f) - localScale) * scale;
    return space;
}

UiSpace UiSpace::ChildNode(const GameObject& node) const {
    if (const auto* rect = node.GetComponent<RectTransform>()) return Child(*rect);
    return *this;
}

glm::vec2 UiSpace::FromPlane(glm::vec2 point) const {
    // An axis scaled to zero has no inverse; dividing by 1 keeps the result finite.
    const glm::vec2 safeScale{scale.x == 0.0f ? 1.0f : scale.x, scale.y == 0.0f ? 1.0f : scale.y};
    return (point - offset) / safeScale;
}

ScreenRect UiSpace::ToScreen() const {
    const glm::vec2 a = ToPlane(min);
    const glm::vec2 b = ToPlane(max);
    // A negative scale swaps the corners, so they are sorted again.
    ScreenRect rect{glm::min(a, b), glm::max(a, b)};
    if (!canvas || canvas->renderMode != RenderMode::WorldSpace) return rect;

    // Off screen: a rectangle that contains no point.
    const ScreenRect offScreen{glm::vec2(1.0f), glm::vec2(-1.0f)};
    const Camera* camera = canvas->ViewCamera();
    if (!camera) return offScreen;
    const glm::vec2 corners[4] = {
        rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
    ScreenRect screen{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec2& corner : corners) {
        const glm::vec3 world = canvas->transform().TransformPoint(glm::vec3(corner, 0.0f));
        const glm::vec3 point = camera->WorldToScreenPoint(world);
        // One corner at or behind the camera drops the whole rectangle.
        if (point.z <= 0.0f) return offScreen;  // behind the camera
        screen.min = glm::min(screen.min, glm::vec2(point));
        screen.max = glm::max(screen.max, glm::vec2(point));
    }
    return screen;
}

std::optional<UiSpace> UiSpaceOf(const GameObject& object) {
    std::vector<const GameObject*> chain;
    const Canvas* root = nullptr;
    std::size_t rootIndex = 0;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            // The climb goes on to the top, so the outermost canvas wins and nested ones count as
            // ordinary nodes.
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    if (!root) return std::nullopt;
    UiSpace space = root->RootSpace();
    // The chain runs from the object upwards, so counting down from just below the root visits
    // parents before children.
    for (std::size_t i = rootIndex; i-- > 0;) space = space.ChildNode(*chain[i]);
    return space;
}

}  // namespace engine
