// The battle camera's sideways pan: dragging a finger (or, in mouse mode, the mouse) across
// the screen moves the camera along the battlefield, and after the release it glides on and
// slows down. It stays between the player castle's camera bound and the opponent castle's.
// One per battle scene, on the main camera; published as `Inertia::Instance`. The tutorial
// asks it whether the camera has come near either castle.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace game {

class Inertia final : public engine::Component {
public:
    // How the pan reads the pointer. Auto: mouse mode in the development environment
    // (Application::isEditor); elsewhere mouse mode until the first touch of the battle, touch
    // mode from then on, so a desktop window pans with the mouse and a phone with the finger.
    enum class InputMode { Auto, Touch, Mouse };

    static constexpr float kZoneLeftShare = 0.1f;    // of the screen width: no drag left of it
    static constexpr float kZoneTopShare = 0.85f;    // of the screen height: no drag above it
    static constexpr float kWorldPerPixel = 0.1f;    // touch mode: camera travel per finger pixel
    static constexpr float kNoGlideMargin = 100.0f;  // world units from a bound: drags leave no glide
    static constexpr float kNearPlayerCastle = 10.0f;  // world units past the lower bound
    static constexpr float kNearEnemyCastle = 7.0f;    // world units short of the upper bound
    static constexpr float kMouseSmoothing = 5.0f;     // mouse mode: smoothing rate per second

    static inline engine::Ref<Inertia> Instance;

    // --- scene settings ---
    float lerpSpeed = 3.0f;                  // mouse mode: glide decay rate per second
    engine::Ref<engine::Transform> refObject;  // what is moved, along its own x axis
    InputMode inputMode = InputMode::Auto;

    // --- running state ---
    glm::vec3 speed{0.0f};     // pan velocity; only x moves. Touch mode: pixels per frame
    glm::vec3 avgSpeed{0.0f};  // smoothed drag velocity, handed on to `speed` at the release
    bool dragging = false;
    engine::Touch theTouch;    // the first touch as read in the last drag frame

    // True when the opponent castle's bound exists and the camera is past it less 7.
    bool CameraNearEnemyCastle() const;
    // True when the player castle's bound exists and the camera is short of it plus 10.
    bool CameraNearPlayerCastle() const;

    bool usingMouse() const;   // the mode this frame's pan step uses

protected:
    void Start() override;     // not dragging; publishes Instance
    void Update() override;    // one pan step of the mode in use
    void OnDestroy() override;

private:
    bool PointerInZone(const glm::vec3& screenPoint) const;
    void TouchStep(float dt);
    void MouseStep(float dt);
    void Move(float stepX);
    bool _touchSeen = false;
    bool _loggedNoRefObject = false;
    bool _loggedNoBounds = false;
};

}  // namespace game
