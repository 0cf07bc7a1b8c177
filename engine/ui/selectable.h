// Base of the widgets the pointer operates (Button, Toggle, Slider). The EventSystem finds
// the selectable at or above the graphic a press lands on and talks to it through the hooks
// below; a widget that isn't interactable still catches the press but does nothing with it.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/ui/graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white;
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by `colors` as the widget's state changes
    ColorBlock colors;

    // interactable, enabled on an active object, and every canvas group above allows it.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }
    // The tint the front end multiplies into `targetGraphic` for the current state.
    Color CurrentTint() const;

protected:
    Selectable() = default;

    friend class EventSystem;
    // The pointer went down on this widget (it is interactable).
    virtual void OnPointerDown(glm::vec2 screenPoint) { (void)screenPoint; }
    // The pointer moved while held after going down on this widget (it is interactable).
    virtual void OnDrag(glm::vec2 screenPoint) { (void)screenPoint; }
    // The pointer went up over this widget after going down on it (it is interactable).
    virtual void OnPointerClick() {}
    void OnDisable() override { _pressed = false; }

private:
    bool _pressed = false;
};

}  // namespace engine
