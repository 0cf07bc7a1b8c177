/*
 * Feeds hand-made SDL events to a WindowLifecycle and checks the Change that Handle reports
 * against visible() and the static focus state in engine::Application. The cases cover repeated
 * focus events, windows that go out of sight and return, and events that must have no effect. Each
 * expectation depends on the events sent before it, so their order matters.
 */
#include "app/window/window_lifecycle.h"

#include <gtest/gtest.h>

#include "engine/platform/screen.h"

namespace app::window {
namespace {

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

using Change = WindowLifecycle::Change;

class WindowLifecycleTest : public ::testing::Test {
protected:
    // The focus flag is static and outlives a test, so every test starts from the focused state
    // whatever the last one left behind.
    void SetUp() override { engine::Application::SetFocus(true); }
    WindowLifecycle lifecycle;
};

TEST_F(WindowLifecycleTest, FocusGoesAndComesBackOnce) {
    // The loss counter is static too, so the test compares against its starting value: four
    // events, two of them repeats, must add exactly one.
    const std::uint64_t losses = engine::Application::focusLosses();
    EXPECT_EQ(lifecycle.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), Change::FocusLost);
    EXPECT_FALSE(engine::Application::isFocused);
    EXPECT_EQ(lifecycle.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), Change::None);
    EXPECT_EQ(lifecycle.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), Change::FocusGained);
    EXPECT_TRUE(engine::Application::isFocused);
    EXPECT_EQ(lifecycle.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), Change::None);
    EXPECT_EQ(engine::Application::focusLosses(), losses + 1);
    EXPECT_TRUE(lifecycle.visible());  // out of focus is still on screen
}

TEST_F(WindowLifecycleTest, GoingOutOfSightLosesFocusAndStopsDrawingUntilBack) {
    struct Case {
        const char* name;
        SDL_Event away;
        SDL_Event back;
        SDL_Event focus;  // what gives the focus back
    };
    for (const Case& c : {
             Case{"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED),
                  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
             Case{"hidden", WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN),
                  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
             Case{"background", AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_WILLENTERFOREGROUND),
                  AppEvent(SDL_APP_DIDENTERFOREGROUND)},
         }) {
        // A new object and restored focus keep one case from affecting the next.
        WindowLifecycle fresh;
        engine::Application::SetFocus(true);
        EXPECT_EQ(fresh.Handle(c.away), Change::FocusLost) << c.name;
        EXPECT_FALSE(fresh.visible()) << c.name;
        // Coming back into sight is no focus change in itself, so it reports None; FocusGained
        // waits for the third event.
        EXPECT_EQ(fresh.Handle(c.back), Change::None) << c.name;
        EXPECT_EQ(fresh.Handle(c.focus), Change::FocusGained) << c.name;
        EXPECT_TRUE(fresh.visible()) << c.name;
        EXPECT_TRUE(engine::Application::isFocused) << c.name;
    }
}

TEST_F(WindowLifecycleTest, OtherEventsChangeNothing) {
    for (const SDL_Event& e : {AppEvent(SDL_MOUSEMOTION), AppEvent(SDL_KEYDOWN),
                               WindowEvent(SDL_WINDOWEVENT_EXPOSED), WindowEvent(SDL_WINDOWEVENT_RESIZED)}) {
        EXPECT_EQ(lifecycle.Handle(e), Change::None);
        EXPECT_TRUE(lifecycle.visible());
        EXPECT_TRUE(engine::Application::isFocused);
    }
}

}  // namespace
}  // namespace app::window
