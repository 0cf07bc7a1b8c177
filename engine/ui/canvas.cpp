/*
 * Lists enabled canvases, orders the root ones for drawing and works out the coordinate space
 * their contents are laid out in. A screen canvas gets the screen size divided by its scale
 * factor; a world canvas gets its own rectangle in local units. Registration follows enabling and
 * disabling, while sizes are computed from the current screen on each call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Unregister(Canvas* canvas) {
    auto& canvases = Registry();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), canvas), canvases.end());
}

}  // namespace

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Registry())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        // Overlay canvases sort after the others, so they are drawn on top whatever their
        // sortingOrder.
        if (aOverlay != bOverlay) return bOverlay;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // The registry follows the order of enabling, so creation order breaks ties to keep
        // switching a canvas off and on from changing its place.
        return a->gameObject().creationIndex() < b->gameObject().creationIndex();
    });
    return roots;
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blend the width and height ratios in log space, so that a screen twice as wide and
    // half as high stays at scale 1 with an even match.
    const float logWidth = std::log2(std::max(Screen::width, 1) / referenceResolution.x);
    // The minimum of 1 pixel keeps the logarithm finite when the screen has no size.
    const float logHeight = std::log2(std::max(Screen::height, 1) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 1920 x 1080 screen against a 960 x 1080 reference has logs 1 and 0: match 0 gives scale 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent, since starting here would find this canvas itself.
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes on to the top and keeps the last canvas found, which is the outermost, not the
    // nearest.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

UiSpace Canvas::RootSpace() const {
    UiSpace space;
    space.canvas = this;
    if (renderMode == RenderMode::WorldSpace) {
        glm::vec2 size{100.0f, 100.0f};
        glm::vec2 pivot{0.5f, 0.5f};
        if (const auto* rect = gameObject().GetComponent<RectTransform>()) {
            size = rect->sizeDelta;
            pivot = rect->pivot;
        }
        // Puts the pivot at the local origin: size 200 x 100 with pivot (0.5, 0) spans (-100, 0)
        // to (100, 100).
        space.min = -pivot * size;
        space.max = space.min + size;
        return space;
    }
    const float scale = scaleFactor();
    space.min = {0.0f, 0.0f};
    // At scale 2 a screen 1600 pixels wide is 800 canvas units wide.
    space.max =
        glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / scale;
    space.scale = glm::vec2(scale);
    return space;
}

const Camera* Canvas::ViewCamera() const {
    if (worldCamera && worldCamera->isActiveAndEnabled()) return worldCamera.get();
    return Camera::main();
}

void Canvas::OnEnable() {
    auto& canvases = Registry();
    // The check prevents a second entry, which would make the canvas appear twice among the roots.
    if (std::find(canvases.begin(), canvases.end(), this) == canvases.end())
        canvases.push_back(this);
}
void Canvas::OnDisable() {
    Unregister(this);
}
void Canvas::OnDestroy() {
    Unregister(this);
}

}  // namespace engine
