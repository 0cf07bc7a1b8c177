// The app's life as SDL reports it: whether it has the player's focus (the battle's pause menu
// opens when it goes, the sound is off until it comes back) and whether the window can be seen
// at all (nothing is drawn while it cannot: minimised, hidden, or the app in the background).
#pragma once

#include <SDL.h>

namespace app::window {

class WindowLifecycle {
public:
    enum class Change { None, FocusLost, FocusGained };

    // Follows one event; a change of focus is reported to engine::Application::SetFocus and
    // returned so the front end can silence the sound and cancel touches.
    Change Handle(const SDL_Event& event);

    // False while the window is minimised or hidden or the app is in the background.
    bool visible() const { return !_minimized && !_hidden && !_background; }

private:
    bool _minimized = false;
    bool _hidden = false;
    bool _background = false;
};

}  // namespace app::window
