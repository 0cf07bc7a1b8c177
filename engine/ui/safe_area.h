// Keeps an interface object clear of the parts of the screen a phone hides (its display
// cut-out, engine::Screen::safeInsets). An object pinned to a corner or an edge of its parent
// moves in by the insets of the edges it is pinned to; an object that stretches has its
// anchors pulled in to the safe part of the screen (its parent must span the screen).
// The layout it was built with is the base; it is applied on waking and again whenever the
// screen turns or changes size, its insets change, the hierarchy changes or someone else has
// moved the object or its canvas scales differently; on an unchanged screen a frame costs a
// few comparisons.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/platform/screen.h"

namespace engine {

class Canvas;
class RectTransform;

class SafeArea final : public Component {
public:
    bool vertical = true;  // also keep clear of the top and bottom insets

    void Apply();

protected:
    void Awake() override { Apply(); }
    void Update() override {
        if (!StillApplied()) Apply();
    }

private:
    struct Base {
        glm::vec2 anchorMin, anchorMax, position;
    };
    // What the last Apply read and wrote.
    struct Applied {
        int width = 0, height = 0;
        ScreenInsets insets;
        bool vertical = true;
        unsigned long hierarchyEpoch = 0;
        Ref<RectTransform> rect;
        Ref<const Canvas> canvas;   // the root canvas a pinned object is scaled by
        bool scaled = false;        // there was one
        float scale = 1.0f;
        glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, position{0.0f};
    };
    bool StillApplied() const;

    std::optional<Base> _base;
    std::optional<Applied> _applied;
};

}  // namespace engine
