// This frame's input: touches, mouse, keys and axes. Written by the front end (SDL events) or
// by an automation script before Engine::Step; read by the game. Screen points have their
// origin at the bottom-left, in pixels of the (virtual) screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};   // movement since the last frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- reading (the game) ---
    static int touchCount();
    static Touch GetTouch(int index);             // a default Touch outside 0 .. touchCount-1
    static const std::vector<Touch>& touches();
    static bool GetMouseButton(int button);       // 0 left, 1 right, 2 middle: held
    static bool GetMouseButtonDown(int button);   // pressed this frame
    static bool GetMouseButtonUp(int button);     // released this frame
    static glm::vec3 mousePosition();             // (x, y, 0), bottom-left origin
    static bool GetKey(std::string_view name);      // held ("space", "escape", "x", "a", "left")
    static bool GetKeyDown(std::string_view name);  // pressed this frame
    static bool GetKeyUp(std::string_view name);
    static float GetAxis(std::string_view name);    // "Mouse X", "Mouse Y": pointer delta this
                                                    // frame, in pixels x 0.1 (platform scale)
    static bool anyKeyDown();

    // --- writing (front end, scripts, tests) ---
    static void SetMousePosition(glm::vec2 position);   // moves the pointer; feeds the axes
    static void SetMouseButton(int button, bool held);  // edges are derived from the change
    static void SetKey(std::string_view name, bool held);
    // The full set of touches for this frame (phases and deltas as the writer computed them).
    static void SetTouches(std::vector<Touch> touches);
    // Called by Engine::Step at the end of the frame: clears this frame's edges and deltas;
    // touches that Ended or were Canceled are removed, Began ones become Stationary.
    static void EndFrame();
    static void Reset();   // nothing held (tests, scene reloads of the runner)
};

}  // namespace engine
