// The battlefield input of CharacterManager: what a press on the field does besides the unit
// buttons. A tap on the ground deploys the chosen unit, the bomb is aimed with a spot light and
// dropped by the next press, and selection mode lets the player mark units (tap or drag a box)
// and send the marked ones to a pointed spot.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/game_factory.h"
#include "game/battle/game_model.h"
#include "game/command/character_manager.h"
#include "game/units/character.h"
#include "kit/mobile_overlay.h"

namespace game {

namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();
const engine::Color kSelectionOnTint{1.0f, 0.0f, 0.0f, 1.0f};

// The pointer: the first touch when there are touches, else the mouse.
glm::vec2 PointerPosition() {
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).position;
    const glm::vec3 mouse = engine::Input::mousePosition();
    return {mouse.x, mouse.y};
}

bool PrimaryDown() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    return engine::Input::touchCount() > 0 &&
           engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

bool PrimaryHeld() {
    if (engine::Input::GetMouseButton(0)) return true;
    if (engine::Input::touchCount() == 0) return false;
    const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
    return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
}

bool PointerOverUi() {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject();
}

// The objects tagged "Knight", into a list kept for its capacity: read every frame.
const std::vector<engine::GameObject*>& TaggedKnights() {
    static std::vector<engine::GameObject*> found;
    engine::GameObject::FindGameObjectsWithTag(CharacterManager::kKnightTag, found);
    return found;
}

bool CastPointerRay(engine::RaycastHit& hit) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    return engine::Physics::Raycast(camera->ScreenPointToRay(PointerPosition()), hit, kUnlimited);
}

bool IsGround(const engine::GameObject* object) {
    return object && object->CompareTag(CharacterManager::kBattleGroundTag);
}

void ShowTargetAt(const glm::vec3& point) {
    CharacterManager::clickedPos = point;
    if (!CharacterManager::target) return;
    CharacterManager::target->transform().SetPosition(point);
    CharacterManager::target->SetActive(true);
}

// The unit a ray hit: its collider may sit on the unit's root or on a part below it.
Character* UnitOf(engine::GameObject* object) {
    return object ? object->GetComponentInParent<Character>() : nullptr;
}

}  // namespace

void CharacterManager::FindBattlefieldObjects() {
    selectButton = engine::GameObject::Find(kSelectButtonName);
    if (!selectButton) engine::Log(std::string("Battlefield input: scene object missing: ") + kSelectButtonName);
    target = engine::GameObject::Find(kTargetName);
    if (target)
        target->SetActive(false);
    else
        engine::Log(std::string("Battlefield input: scene object missing: ") + kTargetName);
}

void CharacterManager::UpdateBattlefieldInput() {
    if (!engine::Camera::main() && !_loggedNoCamera) {
        engine::Log("Battlefield input: no main camera; the battlefield takes no presses");
        _loggedNoCamera = true;
    }
    const bool pressed = PrimaryDown();
    // The interface and the physics world are asked only on the frames that read them: a press,
    // the release that ends a selection press, and every frame of aiming (the marker follows
    // the pointer over a moving camera). An idle battlefield costs nothing.
    const bool selectionRelease = selectionMode && _selectionPressHeld && !PrimaryHeld();
    const bool wantsHit = pressed || isPlacingBomb || selectionRelease;
    engine::RaycastHit hit;
    const bool hasHit = wantsHit && CastPointerRay(hit);
    engine::GameObject* hitObject = hasHit ? hit.gameObject() : nullptr;
    const bool overUi = (pressed || isPlacingBomb) && PointerOverUi();

    if (hasHit && pressed) {
        const bool onGround = IsGround(hitObject);
        const bool overlayAllows =
            !engine::GameObject::Find(kit::MobileOverlay::kObjectName) || kit::MobileOverlay::deployMode;
        if (onGround && !selectionMode && !isPlacingBomb && !overUi && overlayAllows &&
            IsRosterIndex(selectedUnit) &&
            GameModel::Gold >= troops[static_cast<std::size_t>(selectedUnit)].troopCosts)
            DeployAt(hit.point, hit.normal);

        if (isPlacingBomb && !overUi) {
            DropBomb(hit.point);
        } else if (onGround && isPlacingBomb && overUi) {
            // A press on the interface in front of the field cancels the aim.
            isPlacingBomb = false;
            if (bombRange) bombRange->SetActive(false);
        }
    }

    if (hasHit && isPlacingBomb && !overUi && bombRange) {
        bombRange->transform().SetPosition({hit.point.x, kBombRangeHeight, hit.point.z});
        if (auto* light = bombRange->GetComponent<engine::Light>()) light->spotAngle = BombRange;
        bombRange->SetActive(true);
    }

    knights.clear();
    for (engine::GameObject* knight : TaggedKnights()) knights.emplace_back(knight);

    if (engine::Input::GetKey("x")) ClearSelectionMarks();
    if (engine::Input::GetKeyDown("space")) selectCharacters();

    UpdateSelection(hasHit, hitObject, hasHit ? hit.point : glm::vec3(0.0f), pressed, overUi);
    ShowSelectedMarks();
}

void CharacterManager::DeployAt(const glm::vec3& point, const glm::vec3& normal) {
    const Troop& troop = troops[static_cast<std::size_t>(selectedUnit)];
    if (!troop.deployableTroops) {
        engine::Log("CharacterManager: roster entry has no unit template: " +
                    std::to_string(selectedUnit));
        return;
    }
    const glm::quat ownRotation = troop.deployableTroops->Peek().transform().localRotation;
    engine::GameObject& unit = engine::Instantiate(troop.deployableTroops, point, ownRotation);
    if (newUnitEffect) {
        // The effect's forward axis points along the surface normal.
        const glm::vec3 forward = glm::length(normal) > 0.0f ? glm::normalize(normal)
                                                              : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f)
                                                         : glm::vec3(0.0f, 1.0f, 0.0f);
        engine::Instantiate(newUnitEffect, point, glm::quatLookAtLH(forward, up));
    }
    if (characterParent) unit.transform().SetParent(&characterParent->transform());
    GameModel::Gold -= troop.troopCosts;
}

void CharacterManager::DropBomb(const glm::vec3& point) {
    try {
        GameFactory::CreateFromResource(kExplosionPath, point + glm::vec3(0.0f, kExplosionRaise, 0.0f));
    } catch (const engine::EngineError& error) {
        // The blast is only the look of it: the bomb still goes off.
        engine::Log(std::string("Battlefield input: no explosion: ") + error.what());
    }
    isPlacingBomb = false;
    if (bombRange) bombRange->SetActive(false);

    const float killRadius = BombRange * 0.5f;
    for (engine::GameObject* enemy : engine::GameObject::FindGameObjectsWithTag(kEnemyTag)) {
        if (glm::distance(enemy->transform().position(), point) > killRadius) continue;
        // The unit dies in its own frame, by its own rules.
        if (auto* unit = enemy->GetComponent<Character>()) unit->lives = 0.0f;
    }
}

void CharacterManager::placeBomb() {
    isPlacingBomb = true;
}

void CharacterManager::selectCharacters() {
    selectionMode = !selectionMode;
    engine::Image* image = selectButton ? selectButton->GetComponent<engine::Image>() : nullptr;
    const bool hasOverlay = engine::GameObject::Find(kit::MobileOverlay::kObjectName) != nullptr;
    if (selectionMode) {
        if (image) image->color = kSelectionOnTint;
        if (hasOverlay) {
            if (kit::MobileOverlay::deployMode) {
                if (kit::MobileOverlay* overlay = kit::MobileOverlay::Find())
                    overlay->toggleDeployMode();
                else
                    kit::MobileOverlay::deployMode = false;
            }
            kit::MobileOverlay::camEnabled = false;
        }
        return;
    }
    if (image) image->color = engine::Color::white;
    ClearSelectionMarks();
    if (target) target->SetActive(false);
    if (hasOverlay) kit::MobileOverlay::camEnabled = true;
    _selectionPressHeld = false;
    _selectionDragging = false;
    if (selectionBox) selectionBox->SetActive(false);
}

void CharacterManager::ClearSelectionMarks() {
    for (const auto& knight : knights)
        if (knight)
            if (auto* unit = knight->GetComponent<Character>()) unit->selected = false;
}

void CharacterManager::ShowSelectedMarks() {
    for (const auto& knight : knights) {
        if (!knight) continue;
        auto* unit = knight->GetComponent<Character>();
        if (!unit || !unit->selectedObject) continue;
        if (unit->selectedObject->activeSelf() != unit->selected)
            unit->selectedObject->SetActive(unit->selected);
    }
}

// Selection mode's own presses: a tap on a player unit toggles its mark, a drag draws a box
// that marks the units inside, a tap on the ground sends the marked units there.
void CharacterManager::UpdateSelection(bool hasHit, engine::GameObject* hitObject,
                                       const glm::vec3& hitPoint, bool pressed, bool overUi) {
    if (!selectionMode) return;
    const glm::vec2 pointer = PointerPosition();
    if (pressed && !overUi) {
        _selectionPressHeld = true;
        _selectionDragging = false;
        _selectionPressScreen = pointer;
        return;
    }
    if (!_selectionPressHeld) return;

    if (PrimaryHeld()) {
        if (glm::distance(pointer, _selectionPressScreen) > kSelectionDragPixels)
            _selectionDragging = true;
        if (_selectionDragging) ShowSelectionBox(_selectionPressScreen, pointer);
        return;
    }

    _selectionPressHeld = false;
    if (_selectionDragging) {
        _selectionDragging = false;
        if (selectionBox) selectionBox->SetActive(false);
        SelectInBox(_selectionPressScreen, pointer);
        return;
    }
    Character* unit = hasHit ? UnitOf(hitObject) : nullptr;
    if (unit && (unit->IsEnemy() || !unit->gameObject().CompareTag(kKnightTag))) unit = nullptr;
    if (!unit) unit = KnightNearScreenPoint(pointer);
    if (unit) {
        unit->selected = !unit->selected;
        return;
    }
    if (!hasHit) return;
    // With the overlay's move selection on, the press itself has already sent the units.
    const bool overlayMoves =
        engine::GameObject::Find(kit::MobileOverlay::kObjectName) && kit::MobileOverlay::moveSelectionMode;
    if (IsGround(hitObject) && !overlayMoves) SendSelectedTo(hitPoint);
}

// A finger is coarse and units are small: a tap picks the player unit drawn nearest to it.
Character* CharacterManager::KnightNearScreenPoint(glm::vec2 screenPoint) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    Character* nearest = nullptr;
    float best = kTapPickPixels;
    for (const auto& knight : knights) {
        if (!knight) continue;
        auto* unit = knight->GetComponent<Character>();
        if (!unit) continue;
        const glm::vec3 screen = camera->WorldToScreenPoint(knight->transform().position());
        if (screen.z <= 0.0f) continue;
        const float distance = glm::distance(glm::vec2(screen.x, screen.y), screenPoint);
        if (distance <= best) {
            best = distance;
            nearest = unit;
        }
    }
    return nearest;
}

void CharacterManager::ShowSelectionBox(glm::vec2 from, glm::vec2 to) {
    if (!selectionBox) return;
    auto* rect = selectionBox->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const auto* canvas = selectionBox->GetComponentInParent<engine::Canvas>();
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    // The box lies directly on the canvas, anchored at its bottom-left corner.
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->pivot = {0.0f, 0.0f};
    rect->anchoredPosition = glm::min(from, to) / scale;
    rect->sizeDelta = glm::abs(to - from) / scale;
    if (!selectionBox->activeSelf()) selectionBox->SetActive(true);
}

void CharacterManager::SelectInBox(glm::vec2 from, glm::vec2 to) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec2 low = glm::min(from, to);
    const glm::vec2 high = glm::max(from, to);
    for (const auto& knight : knights) {
        if (!knight) continue;
        auto* unit = knight->GetComponent<Character>();
        if (!unit) continue;
        const glm::vec3 screen = camera->WorldToScreenPoint(knight->transform().position());
        if (screen.z <= 0.0f) continue;  // behind the camera
        if (screen.x >= low.x && screen.x <= high.x && screen.y >= low.y && screen.y <= high.y)
            unit->selected = true;
    }
}

void CharacterManager::SendSelectedTo(const glm::vec3& point) {
    bool anySent = false;
    for (const auto& knight : knights) {
        if (!knight) continue;
        auto* unit = knight->GetComponent<Character>();
        if (!unit || !unit->selected) continue;
        unit->checkForClickedPosition(point);
        anySent = true;
    }
    if (anySent) ShowTargetAt(point);
}

bool CharacterManager::PointedMoveDestination(const Character& unit, glm::vec3& destination) {
    if (!selectionMode || !unit.selected) return false;

    // Every selected unit asks in the same frame: the press and its ray are worked out once.
    if (_moveCacheFrame != engine::Time::frameCount) {
        _moveCacheFrame = engine::Time::frameCount;
        _moveCacheHit = false;
        const bool hasOverlay = engine::GameObject::Find(kit::MobileOverlay::kObjectName) != nullptr;
        const bool movePress = hasOverlay
                                   ? (kit::MobileOverlay::moveSelectionMode && PrimaryDown())
                                   : engine::Input::GetMouseButtonDown(1);
        engine::RaycastHit hit;
        // A press on a button is the button's, not a move order for the field behind it.
        if (movePress && !PointerOverUi() && CastPointerRay(hit) && IsGround(hit.gameObject())) {
            _moveCacheHit = true;
            _moveCachePoint = hit.point;
            ShowTargetAt(hit.point);
        }
    }
    if (!_moveCacheHit) return false;
    destination = _moveCachePoint;
    return true;
}

}  // namespace game
