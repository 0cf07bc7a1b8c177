/*
 * Turns queued SDL events into one frame's worth of engine input. Queue stores copies in arrival
 * order, and Apply takes them from the front until the queue is empty or an event would change a
 * button, key or finger a second time in the same frame. That event and the ones behind it stay
 * queued, so order is kept across devices. Fingers live in a map from SDL's id to a small id and
 * survive between frames, which is how Apply works out phases and deltas. SetGeometry has to be
 * kept up to date, because positions are converted when events are applied, not when they are
 * queued.
 */
#include "app/window/window_input.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace app::window {

std::string KeyName(SDL_Keycode key) {
    if (key == SDLK_AC_BACK) return "escape";  // a phone's back button acts as escape
    if (key == SDLK_KP_ENTER) return "enter";
    std::string name = SDL_GetKeyName(key);
    // std::tolower is undefined for negative values, so bytes above 127 in a key name go through
    // unsigned char first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void WindowInput::SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // A size of at least 1 keeps the division in MousePixels away from zero, for instance when a
    // window reports no height.
    _window = {static_cast<float>(std::max(windowWidth, 1)), static_cast<float>(std::max(windowHeight, 1))};
    _drawable = {static_cast<float>(std::max(drawableWidth, 1)), static_cast<float>(std::max(drawableHeight, 1))};
}

// SDL counts mouse y down from the top in window points, so y is flipped before scaling. With an
// 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1100).
glm::vec2 WindowInput::MousePixels(int x, int y) const {
    const glm::vec2 scale = _drawable / _window;
    return {static_cast<float>(x) * scale.x, (_window.y - static_cast<float>(y)) * scale.y};
}

// SDL gives finger positions as fractions of the window with y downwards, so only the drawable
// size matters. On a 1600x1200 drawable (0.25, 0.25) becomes (400, 900); values outside 0 to 1
// land on the edge.
glm::vec2 WindowInput::FingerPixels(float x, float y) const {
    return {std::clamp(x, 0.0f, 1.0f) * _drawable.x, (1.0f - std::clamp(y, 0.0f, 1.0f)) * _drawable.y};
}

// Returns the lowest id not in the map: with 0 and 2 held it gives 1. An ended finger keeps its id
// until Apply erases it, so a new touch in that frame cannot share it.
int WindowInput::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& [sdlId, finger] : _fingers) used = used || finger.id == id;
        if (!used) return id;
    }
}

void WindowInput::Queue(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: _pending.push_back(event); break;
        default: break;
    }
}

// Only marks the fingers; the next Apply reports them as Canceled and then drops them. Queued
// finger events go too, so a touch not yet applied never starts, while queued mouse and key events
// remain.
void WindowInput::CancelTouches() {
    for (auto& [sdlId, finger] : _fingers) finger.cancelled = true;
    std::erase_if(_pending, [](const SDL_Event& e) {
        return e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION;
    });
}

bool WindowInput::TakeScreenshotRequest() {
    const bool requested = _screenshotRequested;
    _screenshotRequested = false;
    return requested;
}

void WindowInput::Apply() {
    // These sets hold what has already changed in this call. Press, release and press of one key
    // queued together therefore take three calls, one change in each.
    std::set<int> buttons;
    std::set<std::string> keys;
    std::set<SDL_FingerID> fingers;  // pressed or lifted this frame
    bool deferred = false;
    while (!_pending.empty() && !deferred) {
        const SDL_Event& e = _pending.front();
        switch (e.type) {
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. They are skipped here and for
                // buttons, or one finger would act as both a touch and a mouse.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    engine::Input::SetMousePosition(MousePixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                if (button < 0) break;
                if (buttons.count(button)) {
                    deferred = true;
                    break;
                }
                buttons.insert(button);
                // The pointer moves to the event's own position before the button changes, so the
                // click belongs to the place where it happened.
                engine::Input::SetMousePosition(MousePixels(e.button.x, e.button.y));
                engine::Input::SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Held keys send repeated key-downs; letting them through would use up the key's
                // one change per frame and hold back the rest of the queue.
                if (e.key.repeat) break;
                const std::string name = KeyName(e.key.keysym.sym);
                if (name.empty()) break;
                if (keys.count(name)) {
                    deferred = true;
                    break;
                }
                keys.insert(name);
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) _screenshotRequested = true;
                engine::Input::SetKey(name, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_FINGERDOWN: {
                if (fingers.count(e.tfinger.fingerId)) {
                    deferred = true;  // the same finger lifted this frame touches again next frame
                    break;
                }
                if (_fingers.count(e.tfinger.fingerId)) break;  // already down: a stale repeat
                fingers.insert(e.tfinger.fingerId);
                Finger finger;
                // The id must be chosen before the finger enters the map, since a new Finger
                // starts with id 0 and would count as using it.
                finger.id = FreeFingerId();
                finger.position = finger.lastFramePosition = FingerPixels(e.tfinger.x, e.tfinger.y);
                _fingers.emplace(e.tfinger.fingerId, finger);
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = _fingers.find(e.tfinger.fingerId);
                // Motion for an unknown finger is dropped, as happens when its touch was cancelled
                // and erased while it still rested on the screen.
                if (it == _fingers.end() || it->second.ended || it->second.cancelled) break;
                it->second.position = FingerPixels(e.tfinger.x, e.tfinger.y);
                break;
            }
            case SDL_FINGERUP: {
                auto it = _fingers.find(e.tfinger.fingerId);
                if (it == _fingers.end() || it->second.cancelled) break;
                if (fingers.count(e.tfinger.fingerId)) {
                    deferred = true;  // touched this frame: the lift shows next frame
                    break;
                }
                fingers.insert(e.tfinger.fingerId);
                it->second.position = FingerPixels(e.tfinger.x, e.tfinger.y);
                it->second.ended = true;
                break;
            }
            default: break;
        }
        // A deferred event stays at the front for the next call. The pop comes last because e
        // refers to that front element.
        if (!deferred) _pending.pop_front();
    }

    if (_fingers.empty() && !_touchesShown) return;  // leave touches a script wrote alone
    std::vector<engine::Touch> touches;
    for (auto& [sdlId, finger] : _fingers) {
        engine::Touch touch;
        touch.fingerId = finger.id;
        touch.position = finger.position;
        // Several motions in one frame add up to a single delta, measured from the position
        // reported last frame. A new touch reports zero even if it has already moved.
        touch.deltaPosition = finger.began ? glm::vec2(0.0f) : finger.position - finger.lastFramePosition;
        // The order decides which phase wins: cancelling hides the others, and a lift is reported
        // as Ended even when the finger also moved.
        if (finger.cancelled) touch.phase = engine::TouchPhase::Canceled;
        else if (finger.began) touch.phase = engine::TouchPhase::Began;
        else if (finger.ended) touch.phase = engine::TouchPhase::Ended;
        else if (touch.deltaPosition != glm::vec2(0.0f)) touch.phase = engine::TouchPhase::Moved;
        else touch.phase = engine::TouchPhase::Stationary;
        touches.push_back(touch);
        finger.lastFramePosition = finger.position;
        finger.began = false;
    }
    // The map is ordered by SDL's ids, so the list is sorted again to give the engine the small
    // ids in ascending order.
    std::sort(touches.begin(), touches.end(),
              [](const engine::Touch& a, const engine::Touch& b) { return a.fingerId < b.fingerId; });
    // When the last finger goes, this stays true for one more call, which writes an empty list and
    // so clears the final Ended or Canceled touch.
    _touchesShown = !touches.empty();
    engine::Input::SetTouches(std::move(touches));
    // Finished fingers are erased only after being reported, which frees their ids for the next
    // call.
    std::erase_if(_fingers, [](const auto& item) { return item.second.ended || item.second.cancelled; });
}

}  // namespace app::window
