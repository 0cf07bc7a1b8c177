/*
 * Computes a rectangle from its anchors, pivot, offset and size, and answers questions about its
 * place on screen. LayoutIn is the pure arithmetic for one level; the queries get the finished
 * space of an object from UiSpaceOf, and SetScreenPosition runs LayoutIn within the parent's space
 * to find how far the pivot must move.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_space.h"

namespace engine {

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

// For a parent from 0 to 200 on one axis, with anchors and pivot at 0.5, no offset and a sizeDelta
// of 100, both corners are at 100, the pivot point is at 100 and the result runs from 50 to 150.
void RectTransform::LayoutIn(glm::vec2 parentMin, glm::vec2 parentMax, glm::vec2& outMin,
                             glm::vec2& outMax) const {
    const glm::vec2 parentSize = parentMax - parentMin;
    const glm::vec2 cornerMin = parentMin + anchorMin * parentSize;
    const glm::vec2 cornerMax = parentMin + anchorMax * parentSize;
    const glm::vec2 size = (cornerMax - cornerMin) + sizeDelta;
    const glm::vec2 pivotPoint = cornerMin + (cornerMax - cornerMin) * pivot + anchoredPosition;
    outMin = pivotPoint - size * pivot;
    outMax = outMin + size;
}

std::optional<ScreenRect> RectTransform::screenRect() const {
    const auto space = UiSpaceOf(gameObject());
    if (!space) return std::nullopt;
    return space->ToScreen();
}

glm::vec2 RectTransform::rectSize() const {
    const auto space = UiSpaceOf(gameObject());
    if (!space) return glm::vec2(0.0f);
    return space->max - space->min;
}

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
    const Transform* parent = transform().parent();
    const auto parentSpace = parent ? UiSpaceOf(parent->gameObject()) : std::nullopt;
    if (!parentSpace || !parentSpace->canvas ||
        parentSpace->canvas->renderMode == RenderMode::WorldSpace) {
        Log("RectTransform screen position needs a screen-space canvas above it: '" +
            gameObject().name() + "'");
        return;
    }
    glm::vec2 min;
    glm::vec2 max;
    LayoutIn(parentSpace->min, parentSpace->max, min, max);
    const glm::vec2 pivotNow = min + (max - min) * pivot;
    // anchoredPosition shifts the pivot point one for one, so adding the remaining distance lands
    // it exactly: a pivot at 100 with a target of 130 adds 30, whatever the anchors are.
    anchoredPosition += parentSpace->FromPlane(screenPoint) - pivotNow;
}

}  // namespace engine
