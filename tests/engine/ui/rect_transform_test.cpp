// Interface layout: anchors, pivot, nesting, scale and canvas scaling, as the screen sees it.
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_query.h"
#include "support/scene_test.h"

namespace engine {
namespace {

// Fixture for a 1280 x 720 screen with one canvas on it. Expected rects are screen pixels with y
// growing upwards from the bottom left corner. At this size the canvas scale factor is 1, so
// layout units and pixels agree until a test changes the screen or a scale.
class RectTransformTest : public testing::SceneTest {
protected:
    // Screen's size is static and one test below changes it, so it is set again here before each
    // test, ahead of the canvas.
    void SetUp() override {
        SceneTest::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        canvas = &ui::CreateCanvas("Canvas");
    }

    static ui::Layout Make(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                           glm::vec2 position, glm::vec2 size) {
        return ui::Layout{anchorMin, anchorMax, pivot, position, size};
    }

    // ASSERT_TRUE returns only from this helper, so a missing rect fails the test without
    // dereferencing an empty optional, and the caller then carries on with its next check. The
    // object's name tells which rect was wrong.
    static void ExpectRect(const GameObject& object, glm::vec2 min, glm::vec2 max) {
        const auto rect = ScreenRectOf(object);
        ASSERT_TRUE(rect.has_value()) << object.name();
        EXPECT_NEAR(rect->min.x, min.x, 1e-3f) << object.name();
        EXPECT_NEAR(rect->min.y, min.y, 1e-3f) << object.name();
        EXPECT_NEAR(rect->max.x, max.x, 1e-3f) << object.name();
        EXPECT_NEAR(rect->max.y, max.y, 1e-3f) << object.name();
    }

    GameObject* canvas = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectInTheCanvas) {
    struct Case {
        const char* name;
        ui::Layout layout;
        glm::vec2 min, max;
    };
    // With both anchors on one point the size is the rect's own: "centred" puts its pivot at (640,
    // 360) and reaches 100 and 50 to each side. With anchors apart the size is added to the span
    // between them: 1280 - 20 = 1260 wide, centred, gives x from 10 to 1270. In the last case
    // pivot (1, 0) lands on (640, 400), so the rect extends 200 to the left and 100 up.
    const Case cases[] = {
        {"centred",
         Make({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}),
         {540, 310},
         {740, 410}},
        {"bottom-left pivot",
         Make({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}),
         {10, 20},
         {110, 70}},
        {"top-right inset",
         Make({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}),
         {1170, 610},
         {1270, 710}},
        {"stretched with margin",
         Make({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}),
         {10, 10},
         {1270, 710}},
        {"stretched across",
         Make({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-100, 50}),
         {50, 335},
         {1230, 385}},
        {"pivot off centre moved",
         Make({0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 40}, {200, 100}),
         {440, 400},
         {640, 500}},
    };
    for (const Case& c : cases)
        ExpectRect(ui::CreateObject(*canvas, c.name, c.layout), c.min, c.max);
}

TEST_F(RectTransformTest, ChildIsLaidOutInItsParentsRect) {
    GameObject& parent =
        ui::CreateObject(*canvas, "Parent", Make({0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}));
    // The anchors span the upper right quarter of the parent's 400 x 200, and a zero size adds
    // nothing to it: (100 + 200, 100 + 100) up to (500, 300).
    GameObject& child =
        ui::CreateObject(parent, "Child", Make({0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}));
    // The offset counts from the child's lower left corner (300, 200), not from the parent's or
    // the canvas's.
    GameObject& grandChild =
        ui::CreateObject(child, "Grandchild", Make({0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}));
    ExpectRect(parent, {100, 100}, {500, 300});
    ExpectRect(child, {300, 200}, {500, 300});
    ExpectRect(grandChild, {305, 205}, {315, 215});
}

TEST_F(RectTransformTest, ObjectWithoutRectTransformPassesItsParentsRectOn) {
    GameObject& panel =
        ui::CreateObject(*canvas, "Panel", Make({0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}));
    GameObject& group = scene().CreateGameObject("Plain group", &panel.transform());
    // The group has no rect of its own, so the stretch is measured against the panel, (100, 100)
    // to (500, 300), less 10 on each side.
    GameObject& child = ui::CreateObject(group, "Child", ui::Stretch(10));
    EXPECT_FALSE(ScreenRectOf(group).has_value());
    ExpectRect(child, {110, 110}, {490, 290});
}

TEST_F(RectTransformTest, LocalScaleScalesTheRectAndItsChildrenAboutThePivot) {
    GameObject& parent = ui::CreateObject(*canvas, "Parent", ui::At({0.5f, 0.5f}, {200, 100}));
    // The parent is centred on (640, 360), so doubling 200 x 100 about its pivot gives 640 ± 200
    // and 360 ± 100.
    parent.transform().localScale = {2.0f, 2.0f, 1.0f};
    // The child sits on the parent's scaled top right corner (840, 460), and its own 20 x 20
    // doubles to 40 x 40 around that point.
    GameObject& child = ui::CreateObject(parent, "Child", ui::At({1, 1}, {20, 20}));
    ExpectRect(parent, {440, 260}, {840, 460});
    ExpectRect(child, {820, 440}, {860, 480});
}

TEST_F(RectTransformTest, CanvasScalesFromItsReferenceResolution) {
    struct Case {
        int width, height;
        float factor;
    };
    // Made once, before the screen changes: each round expects the same object to follow the new
    // size without a frame being stepped in between.
    GameObject& button = ui::CreateObject(*canvas, "Button", ui::At({0.5f, 0.5f}, {200, 100}));
    for (auto [width, height, factor] :
         {Case{1280, 720, 1.0f}, Case{2560, 1440, 2.0f}, Case{640, 360, 0.5f}}) {
        Screen::width = width;
        Screen::height = height;
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), factor, 1e-5f)
            << width << "x" << height;
        const glm::vec2 centre{width * 0.5f, height * 0.5f};
        // At 2560 x 1440 the factor is 2, so the half size is (200, 100) around (1280, 720), and
        // the rect runs from (1080, 620) to (1480, 820).
        const glm::vec2 half = glm::vec2(100, 50) * factor;
        ExpectRect(button, centre - half, centre + half);
    }
}

TEST_F(RectTransformTest, WorldSpaceCanvasIsSeenThroughItsCamera) {
    GameObject& cameraObject = scene().CreateGameObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().localPosition = {0, 0, -10};
    cameraObject.AddComponent<Camera>();

    GameObject& world = ui::CreateCanvas("World canvas");
    world.GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    // In world space the size is in world units. The canvas stays at the origin, ten units in
    // front of the camera, so its centre must project to the middle of the screen.
    world.GetComponent<RectTransform>()->sizeDelta = {4, 2};
    const auto rect = ScreenRectOf(world);
    ASSERT_TRUE(rect.has_value());
    EXPECT_NEAR(rect->Center().x, 640.0f, 1e-2f);
    EXPECT_NEAR(rect->Center().y, 360.0f, 1e-2f);
    // Only the 2:1 shape is checked, which keeps the test independent of the camera's field of
    // view.
    EXPECT_NEAR(rect->max.x - rect->min.x, 2.0f * (rect->max.y - rect->min.y), 1e-2f);

    cameraObject.transform().localPosition = {0, 0, 10};  // the canvas is now behind the camera
    EXPECT_FALSE(ScreenRectOf(world).has_value());
}

TEST_F(RectTransformTest, SetScreenPositionMovesThePivotOntoThePoint) {
    // The parent is off centre and doubled, so the call has to undo both an offset and a scale.
    // Its lower left corner is at (320 - 300, 180 - 300) = (20, -120), and reaching (900, 500)
    // from there takes (880, 620) pixels, or (440, 310) in the parent's units.
    GameObject& parent = ui::CreateObject(*canvas, "Parent", ui::At({0.25f, 0.25f}, {300, 300}));
    parent.transform().localScale = {2.0f, 2.0f, 1.0f};
    GameObject& marker = ui::CreateObject(parent, "Marker", ui::At({0, 0}, {10, 10}));
    marker.GetComponent<RectTransform>()->SetScreenPosition({900, 500});
    // The marker's 10 x 10 is doubled by the parent, hence 10 pixels to each side of the point.
    ExpectRect(marker, {890, 490}, {910, 510});
}

TEST_F(RectTransformTest, QueriesAnswerNothingOutsideAnInterface) {
    GameObject& plain = scene().CreateGameObject("Plain");
    // A RectTransform alone is not enough: with no canvas above it there is no screen rect to
    // give.
    plain.AddComponent<RectTransform>();
    EXPECT_FALSE(ScreenRectOf(plain).has_value());
    EXPECT_FALSE(TextOf(plain).has_value());
}

TEST_F(RectTransformTest, TextOfFindsTheFirstTextUnderTheObjectEvenWhenInactive) {
    // The button object is queried, yet the answer is the text of its label.
    Button& button =
        ui::CreateButton(*canvas, "Count button", "Count", ui::At({0.5f, 0.5f}, {200, 100}));
    EXPECT_EQ(TextOf(button.gameObject()), "Count");
    button.gameObject().SetActive(false);
    EXPECT_EQ(TextOf(button.gameObject()), "Count");
    // For rich text the query returns what is shown, with the markup taken out.
    auto& rich = ui::CreateRichText(*canvas, "Rich", "<b>Get</b> <color=#ff0000>6</color> stars",
                                    ui::Stretch());
    EXPECT_EQ(TextOf(rich.gameObject()), "Get 6 stars");
}

}  // namespace
}  // namespace engine
