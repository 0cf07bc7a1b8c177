/*
 * Reduces SDL's window and app events to visibility flags and single changes of focus. The flags
 * are updated on each matching event, while focus is compared with engine::Application::isFocused
 * so that repeated signals of one loss are not reported twice.
 */
#include "app/window/window_lifecycle.h"

#include "engine/platform/screen.h"

namespace app::window {

WindowLifecycle::Change WindowLifecycle::Handle(const SDL_Event& event) {
    bool lost = false, gained = false;
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: lost = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: gained = true; break;
                // Some window managers minimise or hide without taking the focus first.
                case SDL_WINDOWEVENT_MINIMIZED: _minimized = true; lost = true; break;
                case SDL_WINDOWEVENT_HIDDEN: _hidden = true; lost = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                // Clears only the minimised flag; focus comes back through its own event.
                case SDL_WINDOWEVENT_MAXIMIZED: _minimized = false; break;
                case SDL_WINDOWEVENT_SHOWN: _hidden = false; break;
                default: break;
            }
            break;
        // On phones the app is sent away (a call, the home button) and brought back.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: _background = true; lost = true; break;
        case SDL_APP_WILLENTERFOREGROUND: break;
        case SDL_APP_DIDENTERFOREGROUND: _background = false; gained = true; break;
        default: break;
    }
    // Minimising may send both MINIMIZED and FOCUS_LOST. Whichever comes second finds the focus
    // already gone and returns None.
    if (lost && engine::Application::isFocused) {
        engine::Application::SetFocus(false);
        return Change::FocusLost;
    }
    if (gained && !engine::Application::isFocused) {
        engine::Application::SetFocus(true);
        return Change::FocusGained;
    }
    return Change::None;
}

}  // namespace app::window
