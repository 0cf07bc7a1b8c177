/*
 * Keeps a slider's value within its range and its fill and handle in step with it. A pointer
 * position becomes a fraction of the track in SetFromPointer, then a value in SetNormalizedValue,
 * and ends in SetValue, which notifies listeners if the value changed. Set is the shared step that
 * stores the value and redraws, with or without notification.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

float Slider::Clamped(float value) const {
    // The ends may be given in either order; std::clamp needs the lower one first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

float Slider::value() const {
    // Clamped again on reading, so a stored value follows limits that were changed after it was
    // set.
    return Clamped(_value);
}

bool Slider::Set(float value) {
    if (!std::isfinite(value)) {
        Log("Slider value is not a number; kept as it was on '" + gameObject().name() + "'");
        return false;
    }
    // Compared after clamping and rounding: on a range of 0 to 10, setting 15 when the value is
    // already 10 counts as no change.
    const float before = this->value();
    _value = Clamped(value);
    UpdateVisuals();
    return _value != before;
}

void Slider::SetValue(float value) {
    if (!Set(value)) return;
    onValueChanged.SetOwnerName(gameObject().name());
    // Invoked after the value is stored and the visuals are moved, so listeners that read the
    // slider see the new state.
    onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below. A reversed one works: from 10 to 0, a value of
    // 7.5 gives -2.5 / -10 = 0.25.
    if (minValue == maxValue) return 0.0f;
    return (value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float normalized) {
    if (!std::isfinite(normalized)) {
        Log("Slider value is not a number; kept as it was on '" + gameObject().name() + "'");
        return;
    }
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetFromPointer(glm::vec2 screenPoint) {
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    const auto screen = rect ? rect->screenRect() : std::nullopt;
    if (!screen) return;
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    const float extent = screen->max[axis] - screen->min[axis];
    if (extent <= 0.0f) return;
    // On a track from 100 to 300 pixels, a point at 150 gives 0.25, or 0.75 once reversed; points
    // beyond the track stick to its ends.
    float t = std::clamp((screenPoint[axis] - screen->min[axis]) / extent, 0.0f, 1.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        t = 1.0f - t;
    SetNormalizedValue(t);
}

// Changes anchors along the slider's own axis and leaves the other axis alone. At 0.25 the fill
// spans 0 to 0.25 with the handle at 0.25; reversed, it spans 0.75 to 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (fillRect) {
        fillRect->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fillRect->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (handleRect) {
        const float at = reversed ? 1.0f - t : t;
        handleRect->anchorMin[axis] = at;
        handleRect->anchorMax[axis] = at;
    }
}

}  // namespace engine
