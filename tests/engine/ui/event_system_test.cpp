// Pointer presses on widgets: which widget a press reaches, when a click happens, the current
// selection and the pointer-over-interface test.
#include "engine/ui/event_system.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "support/scene_test.h"

namespace engine {
namespace {

// Drives the event system with simulated mouse and touch input and checks what the widgets report.
// The fixture builds an event system, a canvas and a button whose listener counts clicks. Its
// helpers set the input state and then step once, since the widgets react during the step. A table
// of set-ups runs the same tap under different conditions, and the later tests cover selection,
// pointer-over queries, listeners, toggles and sliders.
constexpr glm::vec2 kOnButton{640, 360};  // the centre of the test button
// Lies outside the button, which spans x 540 to 740 and y 310 to 410, so a press here misses it.
constexpr glm::vec2 kBesideButton{100, 100};

// A canvas with one button of 200 x 100 in the middle of a 1280 x 720 screen. Public, so the
// table of set-ups below can reach it.
class UiFixture : public testing::SceneTest {
public:
    void SetUp() override {
        SceneTest::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        events = &scene().CreateGameObject("EventSystem").AddComponent<EventSystem>();
        canvas = &ui::CreateCanvas("Canvas");
        button = &ui::CreateButton(*canvas, "Button", "Press", ui::At({0.5f, 0.5f}, {200, 100}),
                                   [this] { ++clicks; });
    }

    // Position and button state are both set before the step, so the press is handled at the given
    // point and not at the previous one.
    void Press(glm::vec2 at) {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, true);
        Step();
    }
    void Release(glm::vec2 at) {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, false);
        Step();
    }
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }
    // Passes a list holding just this one touch, with zero movement. A tap takes two calls with
    // the same finger id, one for each phase.
    void Touch(int finger, glm::vec2 at, TouchPhase phase) {
        Input::SetTouches({engine::Touch{finger, at, {0, 0}, phase}});
        Step();
    }

    // These pointers are filled in by SetUp and refer to objects that live in the test's scene;
    // the fixture doesn't delete them.
    EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    struct Case {
        glm::vec2 press, release;
        int clicks;
    };
    // The second row releases at (735, 405), just inside the button's corner at (740, 410), so
    // moving during the press doesn't lose the click.
    const Case cases[] = {
        {kOnButton, kOnButton, 1},
        {kOnButton, kOnButton + glm::vec2(95, 45), 1},  // moved, still inside
        {kOnButton, kBesideButton, 0},
        {kBesideButton, kOnButton, 0},
    };
    for (const Case& c : cases) {
        // The rows share one button and one counter, so the count starts again from zero for each
        // row.
        clicks = 0;
        Press(c.press);
        EXPECT_EQ(clicks, 0) << "a press alone never clicks";
        Release(c.release);
        EXPECT_EQ(clicks, c.clicks)
            << c.press.x << "," << c.press.y << " -> " << c.release.x << "," << c.release.y;
    }
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameClicks) {
    // Both changes happen before the single step, so the button is already up when the step runs.
    // The press must still be noticed, not just the final state.
    Input::SetMousePosition(kOnButton);
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TouchTapClicksAndCancelledTouchDoesNot) {
    Touch(3, kOnButton, TouchPhase::Began);
    Touch(3, kOnButton, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    Touch(4, kOnButton, TouchPhase::Began);
    // The count stays at 1 from the first tap, so the cancelled touch added nothing.
    Touch(4, kOnButton, TouchPhase::Canceled);
    EXPECT_EQ(clicks, 1);
}

// One way a press on the button is kept from clicking it, or isn't.
struct BlockCase {
    const char* name;
    // Receives the whole fixture, so a case can change the button or canvas, add widgets, or even
    // send input before the tap.
    std::function<void(UiFixture&)> setUp;
    int clicks;
};

// GoogleTest finds this function through the argument's namespace and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.name;
}

class EventSystemBlockTest : public UiFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(EventSystemBlockTest, ClickReachesTheButtonOnlyWhenNothingStopsIt) {
    // Runs after SetUp, so the button and canvas already exist when the case changes them.
    GetParam().setUp(*this);
    Tap(kOnButton);
    EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventSystemBlockTest,
    ::testing::Values(
        BlockCase{"Plain", [](UiFixture&) {}, 1},
        BlockCase{"NotInteractable", [](UiFixture& f) { f.button->interactable = false; }, 0},
        BlockCase{"ButtonDisabled", [](UiFixture& f) { f.button->SetEnabled(false); }, 0},
        BlockCase{"ObjectInactive", [](UiFixture& f) { f.button->gameObject().SetActive(false); },
                  0},
        BlockCase{"CanvasInactive", [](UiFixture& f) { f.canvas->SetActive(false); }, 0},
        BlockCase{"CoveredByLaterSibling",
                  [](UiFixture& f) { ui::CreatePanel(*f.canvas, "Cover", ui::Stretch()); }, 0},
        BlockCase{"CoverIsNoRaycastTarget",
                  [](UiFixture& f) {
                      // The panel still covers the button, but as it is no raycast target the
                      // press goes on to the button below.
                      ui::CreatePanel(*f.canvas, "Cover", ui::Stretch()).raycastTarget = false;
                  },
                  1},
        BlockCase{"CoverLetsTouchesThrough",
                  [](UiFixture& f) {
                      auto& cover = ui::CreatePanel(*f.canvas, "Cover", ui::Stretch());
                      // Here the panel stays a raycast target and the group on its object is what
                      // lets the press through.
                      cover.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
                  },
                  1},
        BlockCase{"CoveredByEarlierSibling",
                  [](UiFixture& f) {
                      // Created after the button, the panel would cover it; moving it to the front
                      // of the sibling order puts it behind.
                      ui::CreatePanel(*f.canvas, "Backdrop", ui::Stretch())
                          .transform()
                          .SetAsFirstSibling();
                  },
                  1},
        BlockCase{"CoveredByHigherSortingCanvas",
                  [](UiFixture& f) {
                      // Set explicitly so that the order is 0 against 5 and the result doesn't
                      // rest on the default.
                      f.canvas->GetComponent<Canvas>()->sortingOrder = 0;
                      ui::CreatePanel(ui::CreateCanvas("Top", 5), "Cover", ui::Stretch());
                  },
                  0},
        BlockCase{"LowerSortingCanvasCreatedLater",
                  [](UiFixture& f) {
                      // Order 1 beats order 0 even though the other canvas is created later, so
                      // sorting order counts before creation order.
                      f.canvas->GetComponent<Canvas>()->sortingOrder = 1;
                      ui::CreatePanel(ui::CreateCanvas("Below", 0), "Cover", ui::Stretch());
                  },
                  1},
        BlockCase{"GroupNotInteractable",
                  [](UiFixture& f) { f.canvas->AddComponent<CanvasGroup>().interactable = false; },
                  0},
        BlockCase{"NotInteractableDuringPress",
                  [](UiFixture& f) {
                      // The button is pressed while still interactable and switched off before the
                      // release. The tap that follows ends with that release, which must not count
                      // as a click.
                      f.Press(kOnButton);
                      f.button->interactable = false;
                  },
                  0}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, PressSelectsTheWidgetAndPressingElsewhereClearsIt) {
    Press(kOnButton);
    EXPECT_EQ(events->currentSelectedGameObject(), &button->gameObject());
    Release(kOnButton);
    EXPECT_EQ(events->currentSelectedGameObject(), &button->gameObject())
        << "selection outlives the release";
    Tap(kBesideButton);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, SelectionIsSetWhenTheClickHandlerRuns) {
    GameObject* selectedInHandler = nullptr;
    // Added alongside the fixture's own listener, it reads the selection from inside the click,
    // where a handler would first need it.
    button->onClick.AddListener(
        [&] { selectedInHandler = EventSystem::current()->currentSelectedGameObject(); });
    Tap(kOnButton);
    EXPECT_EQ(selectedInHandler, &button->gameObject());
}

TEST_F(EventSystemTest, PointerIsOverInterfaceOnlyOverARaycastTarget) {
    // The caption is centred at 0.1 x 1280 and 0.9 x 720, which is the point (128, 648) tested
    // below. The pointer is over the text there, yet the answer must be false.
    ui::CreateText(*canvas, "Caption", "Not a target", ui::At({0.1f, 0.9f}, {200, 60}));
    struct Case {
        glm::vec2 at;
        bool over;
    };
    for (auto [at, over] :
         {Case{kOnButton, true}, Case{kBesideButton, false}, Case{{128, 648}, false}}) {
        Input::SetMousePosition(at);
        EXPECT_EQ(events->IsPointerOverGameObject(), over) << at.x << "," << at.y;
        // With the mouse, the id -1 must give the same answer as passing no id.
        EXPECT_EQ(events->IsPointerOverGameObject(-1), over) << at.x << "," << at.y;
    }
    Input::SetMousePosition(kOnButton);
    // The pointer stays where the button was, so only the inactive canvas can turn the answer to
    // false.
    canvas->SetActive(false);
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, PointerOverFollowsTheFirstTouchAndFingerIds) {
    // The mouse is parked off the button, so a true answer without an id can come only from the
    // first touch, finger 7.
    Input::SetMousePosition(kBesideButton);
    Input::SetTouches({engine::Touch{7, kOnButton, {0, 0}, TouchPhase::Began},
                       engine::Touch{8, kBesideButton, {0, 0}, TouchPhase::Began}});
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_TRUE(events->IsPointerOverGameObject(7));
    EXPECT_FALSE(events->IsPointerOverGameObject(8));
    EXPECT_FALSE(events->IsPointerOverGameObject(9)) << "a finger that isn't touching";
}

TEST_F(EventSystemTest, FailingListenerIsLoggedAndTheOthersStillRun) {
    // Drops the fixture's counting listener so that the throwing one comes first and the count
    // shows whether the listener after it still ran.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] { throw std::runtime_error("broken"); });
    button->onClick.AddListener([this] { ++clicks; });
    Tap(kOnButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains("broken"));
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndReportsTheNewState) {
    Toggle& toggle =
        ui::CreateToggle(*canvas, "Toggle", "Attack base", ui::At({0.5f, 0.1f}, {300, 60}), false);
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    // The toggle's place is asked for rather than worked out, so the taps land in its centre.
    const glm::vec2 onToggle = ScreenRectOf(toggle.gameObject())->Center();
    Tap(onToggle);
    Tap(onToggle);
    // The toggle starts off, so two taps report true and then false, each value being the state
    // after the change.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(toggle.graphic->enabled()) << "the check mark follows the state";
    toggle.SetIsOn(false);
    EXPECT_EQ(heard.size(), 2u) << "no change, no notice";
}

TEST_F(EventSystemTest, SliderFollowsThePointerWhileHeld) {
    Slider& slider =
        ui::CreateSlider(*canvas, "Slider", ui::At({0.5f, 0.9f}, {400, 40}), 0.0f, 10.0f, 5.0f);
    const ScreenRect rect = *ScreenRectOf(slider.gameObject());
    const float y = rect.Center().y;
    Press({rect.min.x + 100, y});
    // The slider is 400 wide and runs from 0 to 10, so 100 pixels from its left edge is a quarter
    // of the way, or 2.5. At 300 pixels it is three quarters, or 7.5.
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    // Only the position changes; the button stays down from the earlier press, so this step counts
    // as a drag.
    Input::SetMousePosition({rect.min.x + 300, y});
    Step();
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    Input::SetMousePosition({rect.max.x + 500, y});
    Step();
    EXPECT_FLOAT_EQ(slider.value(), 10.0f) << "dragging past the end stops at the end";
    // The release happens at the left edge, where the value would be 0 if the slider still
    // followed the pointer.
    Release({rect.min.x, y});
    EXPECT_FLOAT_EQ(slider.value(), 10.0f) << "the release itself doesn't move it";
}

TEST_F(EventSystemTest, OnlyTheCurrentEventSystemActs) {
    auto& second = scene().CreateGameObject("Second").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), events);
    Tap(kOnButton);
    EXPECT_EQ(clicks, 1) << "one click, not one per event system";
    // Once the first event system's object is inactive, the second one takes over as current.
    events->gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::current(), &second);
}

}  // namespace
}  // namespace engine
