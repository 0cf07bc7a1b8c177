// Slider values stay inside their bounds; listeners hear only changes.
#include "engine/ui/slider.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "support/scene_test.h"

namespace engine {
namespace {

class SliderTest : public testing::SceneTest {
protected:
    // The bounds are plain fields filled in after the slider is built, so tests call SetValue
    // afterwards and read the result of that call. Each call also makes a canvas of its own.
    Slider& MakeSlider(float minValue, float maxValue, bool wholeNumbers = false) {
        Slider& slider =
            ui::CreateSlider(ui::CreateCanvas("Canvas"), "Slider", ui::At({0.5f, 0.5f}, {400, 40}));
        slider.minValue = minValue;
        slider.maxValue = maxValue;
        slider.wholeNumbers = wholeNumbers;
        return slider;
    }
};

TEST_F(SliderTest, ValueIsClampedIntoTheBounds) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected, normalized;
    };
    // The normalized value is (value - min) / (max - min): 12 in 10..20 gives 2 / 10 = 0.2, and
    // 3.4 in whole numbers is first rounded to 3, giving 0.3. Equal bounds, 5..5, leave no range
    // to divide by and must give 0.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f}, {0, 1, false, -3.0f, 0.0f, 0.0f},
        {0, 1, false, 7.0f, 1.0f, 1.0f},    {10, 20, false, 12.0f, 12.0f, 0.2f},
        {10, 20, false, 0.0f, 10.0f, 0.0f}, {0, 10, true, 3.4f, 3.0f, 0.3f},
        {0, 10, true, 3.6f, 4.0f, 0.4f},    {5, 5, false, 9.0f, 5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Slider& slider = MakeSlider(c.min, c.max, c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.normalized)
            << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(SliderTest, ListenersHearOnlyChangesAndNotANumberIsIgnored) {
    Slider& slider = MakeSlider(0, 1);
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(2.0f);
    slider.SetValue(3.0f);  // still 1 after clamping: no change
    // Changes the value silently, so 0.1 is missing from the heard list but is what the slider
    // holds at the end.
    slider.SetValueWithoutNotify(0.1f);
    // NaN compares unequal to everything, so a plain test for change would let it through. It must
    // leave 0.1 in place, reach no listener and log once.
    slider.SetValue(std::nanf(""));
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.1f);
    EXPECT_EQ(log.Count("Slider value is not a number"), 1);
}

TEST_F(SliderTest, FillFollowsTheValue) {
    Slider& slider = MakeSlider(0, 4);
    slider.SetValue(1.0f);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.25f);
    // From right to left the fill keeps its right edge at 1 and moves the left one: 3 of 4 is
    // 0.75, so anchorMin.x is 1 - 0.75 = 0.25. The anchors are read after the next SetValue, not
    // straight after the direction is assigned.
    slider.direction = SliderDirection::RightToLeft;
    slider.SetValue(3.0f);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 1.0f);
}

}  // namespace
}  // namespace engine
