/*
 * Drives Input the way a platform layer would: setters report keys, buttons, pointer and touches,
 * queries read them back, and EndFrame closes the frame. Held state and pointer position outlive
 * EndFrame, while press and release edges and movement do not. Bad queries must give neutral
 * values and log once. The state is static and so shared between tests, which is why the fixture
 * resets it.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Reset runs on both sides of each test, so keys left down by an earlier test cannot leak in and
// none leak out to later ones. The log capture lives as long as the fixture, so a test can count
// the lines it caused.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    LogCapture log;
};

struct Edges { bool held, down, up; };

// Reads the three queries together without ending the frame, so they describe the same moment.
Edges KeyEdges(std::string_view name) {
    return {Input::GetKey(name), Input::GetKeyDown(name), Input::GetKeyUp(name)};
}

Edges MouseEdges(int button) {
    return {Input::GetMouseButton(button), Input::GetMouseButtonDown(button),
            Input::GetMouseButtonUp(button)};
}

// Each flag has its own check, so a failure shows which of the three is wrong and at what point of
// the sequence.
void ExpectEdges(Edges actual, Edges expected, const char* when) {
    EXPECT_EQ(actual.held, expected.held) << when;
    EXPECT_EQ(actual.down, expected.down) << when;
    EXPECT_EQ(actual.up, expected.up) << when;
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndHoldingLastsAcrossFrames) {
    Input::SetKey("space", true);
    ExpectEdges(KeyEdges("space"), {true, true, false}, "pressed");
    EXPECT_TRUE(Input::anyKeyDown());
    Input::EndFrame();
    ExpectEdges(KeyEdges("space"), {true, false, false}, "held, next frame");
    EXPECT_FALSE(Input::anyKeyDown());
    Input::SetKey("space", true);   // a repeat of the held state is no new press
    ExpectEdges(KeyEdges("space"), {true, false, false}, "held, written again");
    Input::EndFrame();
    // The frame ended before this, so the release stands alone, with no press edge beside it.
    Input::SetKey("space", false);
    ExpectEdges(KeyEdges("space"), {false, false, true}, "released");
    Input::EndFrame();
    ExpectEdges(KeyEdges("space"), {false, false, false}, "after release");
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameGiveBothEdges) {
    Input::SetKey("x", true);
    Input::SetKey("x", false);
    // The key is already up, yet both edges stay readable until EndFrame. A tap shorter than a
    // frame is therefore not lost to code that polls once per frame.
    ExpectEdges(KeyEdges("x"), {false, true, true}, "tapped");
    Input::EndFrame();
    ExpectEdges(KeyEdges("x"), {false, false, false}, "next frame");
}

TEST_F(InputTest, KeyNamesIgnoreCaseAndKeysAreIndependent) {
    Input::SetKey("Escape", true);
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("ESCAPE"));
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyDown("x"));
}

TEST_F(InputTest, MouseButtonEdgesPerButton) {
    Input::SetMouseButton(0, true);
    ExpectEdges(MouseEdges(0), {true, true, false}, "left pressed");
    // Edges are kept per button: pressing 0 must not show on 1.
    ExpectEdges(MouseEdges(1), {false, false, false}, "right untouched");
    EXPECT_TRUE(Input::anyKeyDown());
    Input::EndFrame();
    ExpectEdges(MouseEdges(0), {true, false, false}, "left held");
    Input::SetMouseButton(0, false);
    ExpectEdges(MouseEdges(0), {false, false, true}, "left released");
}

TEST_F(InputTest, BadButtonAndAxisReadAsNothingWithOneLineEach) {
    // The same mistakes are repeated for three frames, and the counts below still expect one line
    // for each distinct mistake.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(Input::GetMouseButton(7));
        EXPECT_FALSE(Input::GetMouseButtonDown(-1));
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
        // Writing to a button that does not exist is refused like reading one, with its own log
        // line.
        Input::SetMouseButton(9, true);
        Input::EndFrame();
    }
    EXPECT_EQ(log.Count("Input: no mouse button 7"), 1);
    EXPECT_EQ(log.Count("Input: no mouse button -1"), 1);
    EXPECT_EQ(log.Count("Input: no mouse button 9"), 1);
    EXPECT_EQ(log.Count("Input.GetAxis: unknown axis \"Horizontal\""), 1);
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, MouseAxesArePointerMovementThisFrameTimesATenth) {
    Input::SetMousePosition({100.0f, 200.0f});   // where the pointer appears: no movement
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100.0f, 200.0f, 0.0f));
    // Ending the frame makes (100, 200) the place from which the next movement is measured.
    Input::EndFrame();

    Input::SetMousePosition({110.0f, 190.0f});
    Input::SetMousePosition({130.0f, 195.0f});   // two moves in one frame add up
    // From 100 to 130 is 30, and a tenth of that is 3. For y, 195 - 200 is -5, which gives -0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(130.0f, 195.0f, 0.0f));

    Input::EndFrame();
    // Movement belongs to the frame that ended, but the pointer stays where it was.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(130.0f, 195.0f, 0.0f));
}

TEST_F(InputTest, TouchPhasesAfterEndFrame) {
    const glm::vec2 delta{4.0f, -2.0f};
    Input::SetTouches({Touch{1, {10, 10}, {0, 0}, TouchPhase::Began},
                       Touch{2, {20, 20}, delta, TouchPhase::Moved},
                       Touch{3, {30, 30}, {0, 0}, TouchPhase::Stationary},
                       Touch{4, {40, 40}, delta, TouchPhase::Ended},
                       Touch{5, {50, 50}, {0, 0}, TouchPhase::Canceled}});
    ASSERT_EQ(Input::touchCount(), 5);
    // A finished touch can still be read in the frame that reports it, so game code gets to see
    // the end.
    EXPECT_EQ(Input::GetTouch(3).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, delta);

    Input::EndFrame();
    // Ended and Canceled touches are dropped by EndFrame. The other three stay in their order and
    // turn Stationary with no delta, since nothing new has been reported for them.
    ASSERT_EQ(Input::touchCount(), 3);
    for (int i = 0; i < 3; ++i) {
        Touch touch = Input::GetTouch(i);
        EXPECT_EQ(touch.fingerId, i + 1);
        EXPECT_EQ(touch.phase, TouchPhase::Stationary) << "finger " << touch.fingerId;
        EXPECT_EQ(touch.deltaPosition, glm::vec2(0.0f)) << "finger " << touch.fingerId;
        // The position survives the frame change: index 1 is finger 2, still at (20, 20).
        EXPECT_EQ(touch.position, glm::vec2(10.0f * (i + 1))) << "finger " << touch.fingerId;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InputTest, GetTouchOutOfRangeGivesADefaultTouchAndOneLine) {
    Input::SetTouches({Touch{7, {5, 5}, {1, 1}, TouchPhase::Moved}});
    // With one touch, 0 is the valid index, and these are its nearest neighbours on either side.
    for (int index : {-1, 1}) {
        log.Clear();
        Touch touch = Input::GetTouch(index);
        // The real touch has finger 7 at (5, 5), so zeros show that it was not handed out in place
        // of a missing one.
        EXPECT_EQ(touch.fingerId, 0) << index;
        EXPECT_EQ(touch.position, glm::vec2(0.0f)) << index;
        EXPECT_EQ(log.Count("Input.GetTouch: no touch at index " + std::to_string(index)), 1);
    }
}

TEST_F(InputTest, ResetReleasesEverything) {
    Input::SetKey("a", true);
    Input::SetMouseButton(2, true);
    Input::SetMousePosition({5.0f, 5.0f});
    // Even a default touch counts as one, so the zero count after the reset shows that something
    // was cleared.
    Input::SetTouches({Touch{}});
    Input::Reset();
    // The up flag is false as well: a reset lets go of the key without reporting a release.
    ExpectEdges(KeyEdges("a"), {false, false, false}, "key after reset");
    ExpectEdges(MouseEdges(2), {false, false, false}, "button after reset");
    EXPECT_EQ(Input::touchCount(), 0);
    Input::SetMousePosition({50.0f, 5.0f});   // appears anew: no jump in the axis
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

}  // namespace
}  // namespace engine
