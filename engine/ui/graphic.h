// Base of everything an interface draws: a colour and whether it catches the pointer.
#pragma once

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;  // catches pointer presses (and hides what lies under it)

    // The nearest canvas at or above the object; nullptr when there is none.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    // `color` with the alpha of the groups above it multiplied in.
    Color EffectiveColor() const;

protected:
    Graphic() = default;
};

}  // namespace engine
