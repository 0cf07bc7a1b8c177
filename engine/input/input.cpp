// Input keeps what is held plus this frame's edges. A writer's change sets the edge at once,
// so the game's Update in the same frame sees it; EndFrame clears edges and pointer deltas.
// A press and release written within one frame give both edges and leave the key up.
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kAxisScale = 0.1f;   // pointer pixels to axis units, as on the platform
constexpr int kMouseButtons = 7;     // left, right, middle and four extra buttons

struct ButtonState {
    bool held = false;
    bool down = false;   // pressed this frame
    bool up = false;     // released this frame
};

void Press(ButtonState& state, bool held) {
    if (held == state.held) return;
    state.held = held;
    (held ? state.down : state.up) = true;
}

struct State {
    std::vector<Touch> touches;
    std::array<ButtonState, kMouseButtons> mouse{};
    std::unordered_map<std::string, ButtonState> keys;   // by lowercase name
    glm::vec2 pointer{0.0f};
    glm::vec2 pointerDelta{0.0f};
    bool pointerKnown = false;
    std::set<std::string, std::less<>> reported;   // bad names already logged once
};

State& S() {
    static State state;
    return state;
}

std::string Lower(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// One line per distinct bad request, so a component asking every frame does not flood the log.
void ReportOnce(const std::string& line) {
    if (S().reported.insert(line).second) Log(line);
}

const ButtonState* Key(std::string_view name) {
    if (name.empty()) {
        ReportOnce("Input: empty key name");
        return nullptr;
    }
    auto it = S().keys.find(Lower(name));
    return it == S().keys.end() ? nullptr : &it->second;
}

const ButtonState* Mouse(int button) {
    if (button < 0 || button >= kMouseButtons) {
        ReportOnce("Input: no mouse button " + std::to_string(button));
        return nullptr;
    }
    return &S().mouse[static_cast<size_t>(button)];
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log("Input.GetTouch: no touch at index " + std::to_string(index) + " of " +
            std::to_string(touchCount()));
        return Touch{};
    }
    return S().touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetMouseButton(int button) {
    const ButtonState* state = Mouse(button);
    return state && state->held;
}

bool Input::GetMouseButtonDown(int button) {
    const ButtonState* state = Mouse(button);
    return state && state->down;
}

bool Input::GetMouseButtonUp(int button) {
    const ButtonState* state = Mouse(button);
    return state && state->up;
}

glm::vec3 Input::mousePosition() { return {S().pointer, 0.0f}; }

bool Input::GetKey(std::string_view name) {
    const ButtonState* state = Key(name);
    return state && state->held;
}

bool Input::GetKeyDown(std::string_view name) {
    const ButtonState* state = Key(name);
    return state && state->down;
}

bool Input::GetKeyUp(std::string_view name) {
    const ButtonState* state = Key(name);
    return state && state->up;
}

float Input::GetAxis(std::string_view name) {
    if (name == "Mouse X") return S().pointerDelta.x * kAxisScale;
    if (name == "Mouse Y") return S().pointerDelta.y * kAxisScale;
    ReportOnce("Input.GetAxis: unknown axis \"" + std::string(name) + "\"");
    return 0.0f;
}

bool Input::anyKeyDown() {
    for (const auto& [name, state] : S().keys)
        if (state.down) return true;
    return std::any_of(S().mouse.begin(), S().mouse.end(),
                       [](const ButtonState& state) { return state.down; });
}

void Input::SetMousePosition(glm::vec2 position) {
    // The first position after a start or Reset is where the pointer appears, not a movement.
    if (S().pointerKnown) S().pointerDelta += position - S().pointer;
    S().pointer = position;
    S().pointerKnown = true;
}

void Input::SetMouseButton(int button, bool held) {
    if (button < 0 || button >= kMouseButtons) {
        ReportOnce("Input: no mouse button " + std::to_string(button));
        return;
    }
    Press(S().mouse[static_cast<size_t>(button)], held);
}

void Input::SetKey(std::string_view name, bool held) {
    if (name.empty()) {
        ReportOnce("Input: empty key name");
        return;
    }
    Press(S().keys[Lower(name)], held);
}

void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }

void Input::EndFrame() {
    State& state = S();
    for (auto& [name, key] : state.keys) key.down = key.up = false;
    for (auto& button : state.mouse) button.down = button.up = false;
    state.pointerDelta = glm::vec2(0.0f);
    std::erase_if(state.touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    // A finger the writer does not update again is resting where it was.
    for (Touch& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
