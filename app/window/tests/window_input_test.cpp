/*
 * Feeds hand-made SDL events to WindowInput and checks what the game then reads from
 * engine::Input. Each frame runs in the same order: Queue collects events, Apply turns them into
 * input state, the checks read it, and EndFrame closes the frame before the next Apply. Much of
 * what is tested is timing, since a press and its release must be seen in separate frames even
 * when both arrive in one.
 */
#include "app/window/window_input.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace app::window {
namespace {

// A 200 x 100 window on a drawable twice as dense.
class WindowInputTest : public ::testing::Test {
protected:
    // The state of engine::Input is static and outlives a test, so it is reset before each one.
    void SetUp() override {
        engine::Input::Reset();
        // Window size first, then drawable size: mouse positions are doubled on their way to the
        // game.
        input.SetGeometry(200, 100, 400, 200);
    }
    void EndFrame() { engine::Input::EndFrame(); }

    // x and y are in window units from the top-left corner, as SDL reports them.
    static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, with y growing
    // downwards.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    WindowInput input;
};

TEST_F(WindowInputTest, ClickWithinOneFrameIsSeenPressedThenReleased) {
    input.Queue(Button(SDL_MOUSEBUTTONDOWN, 50, 25));
    input.Queue(Button(SDL_MOUSEBUTTONUP, 50, 25));
    // Only the press is applied now; the release waits for the next Apply, or the game would never
    // see the button held. The point (50, 25) becomes (50 * 2, 200 - 25 * 2) = (100, 150).
    input.Apply();
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_FALSE(engine::Input::GetMouseButtonUp(0));
    // Pixels of the drawable, origin at the bottom-left.
    EXPECT_EQ(engine::Input::mousePosition(), glm::vec3(100.0f, 150.0f, 0.0f));
    EndFrame();
    input.Apply();
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

TEST_F(WindowInputTest, KeysGoByTheirLowercaseNames) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    // The back key of Android shares the name of Escape, so the game handles both in one place.
    for (const Case& c : {Case{SDLK_SPACE, "space"}, Case{SDLK_ESCAPE, "escape"}, Case{SDLK_x, "x"},
                          Case{SDLK_LEFT, "left"}, Case{SDLK_UP, "up"}, Case{SDLK_AC_BACK, "escape"}}) {
        engine::Input::Reset();
        input.Queue(Key(SDL_KEYDOWN, c.key));
        input.Apply();
        EXPECT_TRUE(engine::Input::GetKeyDown(c.name)) << c.name;
        // One WindowInput serves all the cases, so each key is let go before the next case begins.
        input.Queue(Key(SDL_KEYUP, c.key));
        EndFrame();
        input.Apply();
    }
}

TEST_F(WindowInputTest, KeyRepeatsAreNotPresses) {
    input.Queue(Key(SDL_KEYDOWN, SDLK_a));
    input.Apply();
    EndFrame();
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_a);
    // SDL marks the key-downs it generates while a key is held; the key stays down, but no new
    // press is reported.
    repeat.key.repeat = 1;
    input.Queue(repeat);
    input.Apply();
    EXPECT_TRUE(engine::Input::GetKey("a"));
    EXPECT_FALSE(engine::Input::GetKeyDown("a"));
}

TEST_F(WindowInputTest, F12AsksForOneScreenshot) {
    input.Queue(Key(SDL_KEYDOWN, SDLK_F12));
    input.Apply();
    // Taking the request also clears it, so one key press gives one picture.
    EXPECT_TRUE(input.TakeScreenshotRequest());
    EXPECT_FALSE(input.TakeScreenshotRequest());
}

TEST_F(WindowInputTest, TouchGoesThroughItsPhasesWithDeltas) {
    input.Queue(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    input.Apply();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    // The game sees small ids counted from 0, not SDL's own 77.
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(engine::Input::GetTouch(0).position, glm::vec2(100.0f, 100.0f));
    EndFrame();

    input.Queue(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
    input.Apply();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    // The finger goes from (100, 100) to (0.5 * 400, 0.75 * 200) = (200, 150). A smaller SDL y is
    // a move upwards, hence the positive 50.
    EXPECT_EQ(engine::Input::GetTouch(0).deltaPosition, glm::vec2(100.0f, 50.0f));
    EndFrame();

    // No event arrives for a finger that rests, yet its touch must still be reported.
    input.Apply();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
    EndFrame();

    input.Queue(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    input.Apply();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EndFrame();
    // An ended touch is shown for one frame and is gone at the next Apply.
    input.Apply();
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(WindowInputTest, TapWithinOneFrameEndsInTheNext) {
    input.Queue(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    input.Queue(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    input.Apply();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    // The lift was held back so that the tap has a frame of its own as Began.
    EndFrame();
    input.Apply();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
}

TEST_F(WindowInputTest, SecondFingerTakesTheNextFreeId) {
    input.Queue(Finger(SDL_FINGERDOWN, 1000, 0.1f, 0.1f));
    input.Queue(Finger(SDL_FINGERDOWN, 2000, 0.9f, 0.9f));
    input.Apply();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 1);
    EndFrame();
    input.Queue(Finger(SDL_FINGERUP, 1000, 0.1f, 0.1f));
    input.Apply();
    EndFrame();
    input.Queue(Finger(SDL_FINGERDOWN, 3000, 0.5f, 0.5f));  // id 0 is free again
    input.Apply();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    // The new finger comes first in the list, although the finger still down was there before it.
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
}

TEST_F(WindowInputTest, LosingFocusCancelsTouches) {
    input.Queue(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    input.Apply();
    EndFrame();
    // The touch is not dropped at once: the next Apply reports it as Canceled for one frame, so
    // the game can abandon a drag instead of completing it.
    input.CancelTouches();
    input.Queue(Finger(SDL_FINGERUP, 9, 0.5f, 0.5f));  // arrives after the cancel: ignored
    input.Apply();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
    EndFrame();
    input.Apply();
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

TEST_F(WindowInputTest, TouchesWrittenByOthersAreLeftAlone) {
    // Written straight into engine::Input, past the queue. With no fingers of its own, Apply must
    // not replace this list with an empty one.
    engine::Input::SetTouches({engine::Touch{3, {10, 10}, {0, 0}, engine::TouchPhase::Began}});
    input.Apply();  // no finger of the window's own
    EXPECT_EQ(engine::Input::touchCount(), 1);
}

}  // namespace
}  // namespace app::window
