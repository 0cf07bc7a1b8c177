// A value between two bounds, shown by a fill (and optionally a handle) and dragged with the
// pointer along its rectangle. The value is always kept inside the bounds.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    UiEvent<float> onValueChanged;  // the new value; runs only when the value changes

    // The value clamped into the bounds as they are now.
    float value() const;
    // Clamped into the bounds (and rounded with wholeNumbers); notifies when it changes.
    // A value that isn't a number is logged and ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;  // 0 .. 1 between the bounds (0 when they are equal)
    void SetNormalizedValue(float normalized);

protected:
    void Awake() override { UpdateVisuals(); }
    void OnPointerDown(glm::vec2 screenPoint) override { SetFromPointer(screenPoint); }
    void OnDrag(glm::vec2 screenPoint) override { SetFromPointer(screenPoint); }

private:
    float Clamped(float value) const;
    bool Set(float value);  // true when the stored value changed
    void SetFromPointer(glm::vec2 screenPoint);
    void UpdateVisuals();

    float _value = 0.0f;
};

}  // namespace engine
