/*
 * Moves or shrinks a rectangle to keep it out of the screen's insets. Apply always starts from the
 * layout saved in _base, writes the adjusted one to the RectTransform and records in _applied what
 * it read and wrote. StillApplied compares that record with the present state, and Update calls
 * Apply again when they differ.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool SameInsets(const ScreenInsets& a, const ScreenInsets& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

}  // namespace

bool SafeArea::StillApplied() const {
    if (!_applied) return false;
    const Applied& a = *_applied;
    const RectTransform* rect = a.rect.get();
    // The layout values are compared exactly: they were copied from the rectangle after Apply
    // wrote it, so any difference means something has changed them since. The hierarchy epoch
    // covers a move under another parent, which may bring another root canvas.
    return rect && a.width == Screen::width && a.height == Screen::height &&
           SameInsets(a.insets, Screen::safeInsets) && a.vertical == vertical &&
           a.hierarchyEpoch == GameObject::hierarchyEpoch() && rect->anchorMin == a.anchorMin &&
           rect->anchorMax == a.anchorMax && rect->anchoredPosition == a.position &&
           (!a.scaled || (a.canvas && a.canvas->scaleFactor() == a.scale));
}

void SafeArea::Apply() {
    // Cleared first, so that an early return below leaves nothing recorded and Update tries again
    // next frame.
    _applied.reset();
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect || Screen::width <= 0 || Screen::height <= 0) return;
    // Saved once only. Taking it again from an adjusted rectangle would add the insets a second
    // time.
    if (!_base) _base = Base{rect->anchorMin, rect->anchorMax, rect->anchoredPosition};
    const ScreenInsets& in = Screen::safeInsets;
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Insets become fractions of the screen: 100 pixels on a width of 2000 give 0.05. The limit of
    // 0.5 per side keeps `low` from passing `high`.
    const glm::vec2 low{std::clamp(in.left / w, 0.0f, 0.5f), vertical ? std::clamp(in.bottom / h, 0.0f, 0.5f) : 0.0f};
    const glm::vec2 high{1.0f - std::clamp(in.right / w, 0.0f, 0.5f),
                         vertical ? 1.0f - std::clamp(in.top / h, 0.0f, 0.5f) : 1.0f};
    float scale = 1.0f;
    const Canvas* root = nullptr;
    if (_base->anchorMin != _base->anchorMax) {
        // Anchors already inside the safe part stay put: with a low edge of 0.05, a base of 0
        // moves to 0.05 while a base of 0.2 is unchanged.
        rect->anchorMin = glm::max(_base->anchorMin, low);
        rect->anchorMax = glm::min(_base->anchorMax, high);
    } else {
        // Pinned: moved in by the insets, in canvas units.
        const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
        root = canvas ? &canvas->rootCanvas() : nullptr;
        scale = root ? root->scaleFactor() : 1.0f;
        const glm::vec2 anchor = _base->anchorMin;
        glm::vec2 shift{0.0f};
        // An anchor counts as pinned within 0.01 of an edge; on an axis where it lies between the
        // edges, nothing is shifted.
        if (anchor.x <= 0.01f) shift.x = in.left;
        if (anchor.x >= 0.99f) shift.x = -in.right;
        if (vertical && anchor.y <= 0.01f) shift.y = in.bottom;
        if (vertical && anchor.y >= 0.99f) shift.y = -in.top;
        // Insets are pixels and positions are canvas units, so 60 pixels at a scale of 2 move the
        // object by 30. A scale that isn't positive is replaced by 1 to keep the division valid.
        rect->anchoredPosition = _base->position + shift / (scale > 0.0f ? scale : 1.0f);
    }
    _applied = Applied{Screen::width, Screen::height, in, vertical, GameObject::hierarchyEpoch(),
                       Ref<RectTransform>(rect), Ref<const Canvas>(root), root != nullptr, scale,
                       rect->anchorMin, rect->anchorMax, rect->anchoredPosition};
}

}  // namespace engine
