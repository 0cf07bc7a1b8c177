#include "game/command/inertia.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "game/battle/enemy_castle_visuals.h"
#include "game/battle/player_castle_visuals.h"
#include "kit/mobile_overlay.h"

namespace game {

namespace {

constexpr int kPrimaryButton = 0;

// The castles' camera bounds: absent when the castle or its bound node is missing.
std::optional<float> MinX() {
    if (!PlayerCastleVisuals::Instance || !PlayerCastleVisuals::Instance->CameraMinX)
        return std::nullopt;
    return PlayerCastleVisuals::Instance->CameraMinX->position().x;
}

std::optional<float> MaxX() {
    if (!EnemyCastleVisuals::Instance || !EnemyCastleVisuals::Instance->CameraMaxX)
        return std::nullopt;
    return EnemyCastleVisuals::Instance->CameraMaxX->position().x;
}

// a := a + (b - a) * f on every component.
void Blend(glm::vec3& a, const glm::vec3& b, float f) { a += (b - a) * f; }

}  // namespace

void Inertia::Start() {
    dragging = false;
    Instance = this;
}

void Inertia::OnDestroy() {
    if (Instance.Is(this)) Instance.Reset();
}

bool Inertia::CameraNearEnemyCastle() const {
    const std::optional<float> maxX = MaxX();
    return maxX && transform().position().x > *maxX - kNearEnemyCastle;
}

bool Inertia::CameraNearPlayerCastle() const {
    const std::optional<float> minX = MinX();
    return minX && transform().position().x < *minX + kNearPlayerCastle;
}

bool Inertia::usingMouse() const {
    switch (inputMode) {
        case InputMode::Touch: return false;
        case InputMode::Mouse: return true;
        case InputMode::Auto: break;
    }
    return engine::Application::isEditor || !_touchSeen;
}

bool Inertia::PointerInZone(const glm::vec3& screenPoint) const {
    const float width = static_cast<float>(std::max(engine::Screen::width, 1));
    const float height = static_cast<float>(std::max(engine::Screen::height, 1));
    return screenPoint.x / width > kZoneLeftShare && screenPoint.y / height < kZoneTopShare;
}

void Inertia::Update() {
    if (engine::Input::touchCount() > 0) _touchSeen = true;
    if (!kit::MobileOverlay::CameraControlOn()) {
        // The overlay's camera control is off (box selection drags over the field): the camera
        // holds still, and no drag or glide carries on once control comes back.
        dragging = false;
        speed = glm::vec3(0.0f);
        avgSpeed = glm::vec3(0.0f);
        return;
    }
    const float dt = engine::Time::deltaTime;
    if (usingMouse())
        MouseStep(dt);
    else
        TouchStep(dt);
}

void Inertia::TouchStep(float dt) {
    const int touches = engine::Input::touchCount();
    const engine::Touch first = touches > 0 ? engine::Input::GetTouch(0) : engine::Touch{};
    const glm::vec3 pointer =
        touches > 0 ? glm::vec3(first.position, 0.0f) : engine::Input::mousePosition();
    const bool inZone = PointerInZone(pointer);
    const bool pressed = engine::Input::GetMouseButtonDown(kPrimaryButton) ||
                         (touches > 0 && first.phase == engine::TouchPhase::Began);
    const float x = transform().position().x;
    const std::optional<float> minX = MinX();
    const std::optional<float> maxX = MaxX();

    if (pressed && inZone) dragging = true;
    if (touches == 1 && dragging && inZone) {
        theTouch = first;
        speed = {first.deltaPosition.x, first.deltaPosition.y, 0.0f};
        // Near either end a drag leaves no glide behind.
        if (minX && x < *minX + kNoGlideMargin) avgSpeed = glm::vec3(0.0f);
        if (maxX && x > *maxX - kNoGlideMargin) avgSpeed = glm::vec3(0.0f);
        Blend(avgSpeed, speed, std::clamp(dt, 0.0f, 1.0f));
    } else {
        // With two or more touches in the zone the drag stays on but only glides.
        if ((touches == 0 || !inZone) && dragging) {
            dragging = false;
            speed = avgSpeed;
        }
        Blend(speed, glm::vec3(0.0f), std::clamp(dt, 0.0f, 1.0f));
    }

    if (minX && x < *minX && speed.x > 0.0f) {
        speed.x = 0.0f;
        avgSpeed = glm::vec3(0.0f);
        glm::vec3 position = transform().position();
        position.x = *minX;
        transform().SetPosition(position);
    }
    if (maxX && x > *maxX && speed.x < 0.0f) {
        speed.x = 0.0f;
        avgSpeed = glm::vec3(0.0f);
        glm::vec3 position = transform().position();
        position.x = *maxX;
        transform().SetPosition(position);
    }

    if (!minX || !maxX) {
        // Without both bounds the camera could leave the battlefield for good: it stays put.
        if (!_loggedNoBounds) engine::Log("Inertia: camera bound missing, the camera stays put");
        _loggedNoBounds = true;
        return;
    }
    // A step that would reach or pass a bound is dropped whole, not shortened; the position
    // is read anew, as the bound snap above may have moved it.
    const float step = speed.x * -kWorldPerPixel;
    const float next = transform().position().x + step;
    if (*minX < next && next < *maxX) Move(step);
}

void Inertia::MouseStep(float dt) {
    const bool inZone = PointerInZone(engine::Input::mousePosition());
    const bool held = engine::Input::GetMouseButton(kPrimaryButton);
    if (engine::Input::GetMouseButtonUp(kPrimaryButton) || !inZone) dragging = false;
    if (engine::Input::GetMouseButtonDown(kPrimaryButton) && inZone) dragging = true;

    if (held && dragging) {
        speed = {engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"), 0.0f};
        Blend(avgSpeed, speed, std::clamp(kMouseSmoothing * dt, 0.0f, 1.0f));
    } else {
        if (!held && dragging) {
            dragging = false;
            speed = avgSpeed;
        }
        Blend(speed, glm::vec3(0.0f), std::clamp(dt * lerpSpeed, 0.0f, 1.0f));
    }

    // No snapping and no look-ahead here: a push further out is only stopped.
    const float x = transform().position().x;
    const std::optional<float> minX = MinX();
    const std::optional<float> maxX = MaxX();
    if (minX && x < *minX && speed.x > 0.0f) speed.x = 0.0f;
    if (maxX && x > *maxX && speed.x < 0.0f) speed.x = 0.0f;
    Move(-speed.x);
}

void Inertia::Move(float stepX) {
    if (!refObject) {
        if (!_loggedNoRefObject) engine::Log("Inertia: no object to move on " + gameObject().name());
        _loggedNoRefObject = true;
        return;
    }
    if (stepX != 0.0f) refObject->Translate({stepX, 0.0f, 0.0f}, engine::Space::Self);
}

}  // namespace game
