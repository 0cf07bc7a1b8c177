// The root of an interface tree. A screen-space canvas covers the whole engine::Screen, scaled
// from a reference resolution when asked; a world-space canvas is a rectangle in the world
// (its RectTransform's size, placed by its Transform) seen through its camera. Later
// `sortingOrder` draws on top; overlay canvases draw over camera and world ones.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_space.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
public:
    // Enabled canvases on active objects that have no canvas above them, bottom first.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Ref<Camera> worldCamera;  // camera and world-space canvases; absent: the main camera

    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float constantScaleFactor = 1.0f;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height

    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The outermost canvas at or above this one.
    const Canvas& rootCanvas() const;
    // The space of this canvas as a root.
    UiSpace RootSpace() const;
    // The camera that sees a world-space canvas: worldCamera, else the main camera.
    const Camera* ViewCamera() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
