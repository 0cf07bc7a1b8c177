// SDL's input events turned into the engine's input state, once a frame before the game's
// step: the pointer in screen pixels from the bottom-left, mouse buttons 0 left, 1 right,
// 2 middle, keys by lowercase name ("space", "escape", "x", "left"), touches with small finger
// ids, phases and deltas. A press and its release that arrive within one frame are spread
// over two frames, so the game always sees the press.
#pragma once

#include <deque>
#include <map>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace app::window {

// The engine's name for a key, or "" for keys the game has no name for.
std::string KeyName(SDL_Keycode key);

class WindowInput {
public:
    // Window points to drawable pixels (they differ on high-density screens).
    void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Keeps a mouse, key or finger event for the next Apply; other events are ignored.
    void Queue(const SDL_Event& event);
    // Writes this frame's input into engine::Input; events that would undo a change already
    // made this frame wait for the next frame.
    void Apply();
    // Every touch ends as cancelled (the window lost focus): it clicks nothing.
    void CancelTouches();
    // F12 was pressed since the last call.
    bool TakeScreenshotRequest();

private:
    struct Finger {
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 lastFramePosition{0.0f};
        bool began = true;
        bool ended = false;
        bool cancelled = false;
    };

    glm::vec2 MousePixels(int x, int y) const;
    glm::vec2 FingerPixels(float x, float y) const;
    int FreeFingerId() const;

    std::deque<SDL_Event> _pending;
    std::map<SDL_FingerID, Finger> _fingers;
    bool _touchesShown = false;  // the engine holds touches this window wrote
    bool _screenshotRequested = false;
    glm::vec2 _window{1.0f};
    glm::vec2 _drawable{1.0f};
};

}  // namespace app::window
