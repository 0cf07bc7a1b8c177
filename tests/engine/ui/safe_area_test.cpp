// An interface object kept clear of the display cut-out: pinned objects move in by the insets
// of the edges they are pinned to, stretched ones shrink to the safe part of the screen.
#include "engine/ui/safe_area.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_query.h"
#include "support/scene_test.h"

namespace engine {
namespace {

class SafeAreaTest : public testing::SceneTest {
protected:
    void TearDown() override {
        Screen::safeInsets = {};
        SceneTest::TearDown();
    }
};

TEST_F(SafeAreaTest, ObjectsKeepClearOfTheInsets) {
    struct Case {
        ui::Layout layout;
        ScreenRect expected;  // pixels on a 1280 x 720 screen with 100 px hidden left, 40 at the top
    };
    const Case cases[] = {
        // Pinned top left: moved right and down.
        {ui::Layout{{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}}, {{110, 620}, {210, 670}}},
        // Pinned bottom right: no inset there, so it stays.
        {ui::Layout{{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}}, {{1170, 10}, {1270, 60}}},
        // Stretched: the safe part of the screen.
        {ui::Stretch(), {{100, 0}, {1280, 680}}},
    };
    Screen::width = 1280;
    Screen::height = 720;
    Screen::safeInsets = {100.0f, 0.0f, 40.0f, 0.0f};
    for (const Case& test : cases) {
        auto& canvas = ui::CreateCanvas(scene(), "Canvas");
        auto& object = ui::CreateObject(canvas, "Control", test.layout);
        object.AddComponent<SafeArea>();
        Step();
        const auto rect = ScreenRectOf(object);
        ASSERT_TRUE(rect);
        EXPECT_NEAR(rect->min.x, test.expected.min.x, 0.01f);
        EXPECT_NEAR(rect->min.y, test.expected.min.y, 0.01f);
        EXPECT_NEAR(rect->max.x, test.expected.max.x, 0.01f);
        EXPECT_NEAR(rect->max.y, test.expected.max.y, 0.01f);
        Destroy(canvas);
        Step();
    }
}

TEST_F(SafeAreaTest, FollowsTheInsetsWhenTheyChange) {
    Screen::width = 1280;
    Screen::height = 720;
    auto& canvas = ui::CreateCanvas(scene(), "Canvas");
    auto& object = ui::CreateObject(canvas, "Control", ui::Layout{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {80, 80}});
    object.AddComponent<SafeArea>();
    Step();
    EXPECT_NEAR(ScreenRectOf(object)->min.x, 10.0f, 0.01f);
    Screen::safeInsets.left = 60.0f;   // the phone turned: its camera hole now on the left
    Step();
    EXPECT_NEAR(ScreenRectOf(object)->min.x, 70.0f, 0.01f);
    Screen::safeInsets.left = 0.0f;
    Step();
    EXPECT_NEAR(ScreenRectOf(object)->min.x, 10.0f, 0.01f);
}

// Update re-applies only when something it depends on changed: each of these changes must
// still bring the pinned object back to where the insets put it.
TEST_F(SafeAreaTest, ReappliesWhenTheObjectTheScreenOrTheCanvasScaleChanges) {
    struct Case {
        const char* change;
        void (*apply)(Canvas& canvas, RectTransform& rect);
    };
    const Case cases[] = {
        {"moved by someone else", [](Canvas&, RectTransform& rect) { rect.anchoredPosition = {0, 0}; }},
        {"screen twice as wide", [](Canvas&, RectTransform&) { Screen::width = 2560; }},
        {"canvas reference resolution", [](Canvas& canvas, RectTransform&) { canvas.referenceResolution = {640, 360}; }},
        {"nothing", [](Canvas&, RectTransform&) {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        Screen::width = 1280;
        Screen::height = 720;
        Screen::safeInsets = {100.0f, 0.0f, 40.0f, 0.0f};
        auto& canvasObject = ui::CreateCanvas(scene(), "Canvas");
        auto& object = ui::CreateObject(canvasObject, "Control", ui::Layout{{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}});
        object.AddComponent<SafeArea>();
        Step();
        auto& canvas = *canvasObject.GetComponent<Canvas>();
        auto& rect = *object.GetComponent<RectTransform>();
        EXPECT_NEAR(rect.anchoredPosition.x, 110.0f, 0.01f);
        test.apply(canvas, rect);
        Step();
        const float scale = canvas.scaleFactor();
        EXPECT_NEAR(rect.anchoredPosition.x, 10.0f + 100.0f / scale, 0.01f);
        EXPECT_NEAR(rect.anchoredPosition.y, -10.0f - 40.0f / scale, 0.01f);
        Destroy(canvasObject);
        Step();
    }
    Screen::width = 1280;
}

}  // namespace
}  // namespace engine
