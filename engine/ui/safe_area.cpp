#include "engine/ui/safe_area.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void SafeArea::Apply() {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect || Screen::width <= 0 || Screen::height <= 0) return;
    if (!_base) _base = Base{rect->anchorMin, rect->anchorMax, rect->anchoredPosition};
    const ScreenInsets& in = Screen::safeInsets;
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const glm::vec2 low{std::clamp(in.left / w, 0.0f, 0.5f), vertical ? std::clamp(in.bottom / h, 0.0f, 0.5f) : 0.0f};
    const glm::vec2 high{1.0f - std::clamp(in.right / w, 0.0f, 0.5f),
                         vertical ? 1.0f - std::clamp(in.top / h, 0.0f, 0.5f) : 1.0f};
    if (_base->anchorMin != _base->anchorMax) {
        rect->anchorMin = glm::max(_base->anchorMin, low);
        rect->anchorMax = glm::min(_base->anchorMax, high);
        return;
    }
    // Pinned: moved in by the insets, in canvas units.
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->rootCanvas().scaleFactor() : 1.0f;
    const glm::vec2 anchor = _base->anchorMin;
    glm::vec2 shift{0.0f};
    if (anchor.x <= 0.01f) shift.x = in.left;
    if (anchor.x >= 0.99f) shift.x = -in.right;
    if (vertical && anchor.y <= 0.01f) shift.y = in.bottom;
    if (vertical && anchor.y >= 0.99f) shift.y = -in.top;
    rect->anchoredPosition = _base->position + shift / (scale > 0.0f ? scale : 1.0f);
}

}  // namespace engine
