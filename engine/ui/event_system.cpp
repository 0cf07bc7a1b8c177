/*
 * Turns one pointer reading per frame into press, drag and click calls on selectables. Update
 * takes the reading from ReadPointer and passes it to PointerDown, OnDrag or PointerUp; both ends
 * of a press find their widget by RaycastTopmost followed by SelectableAt. The press is remembered
 * in _pressed, _pointerHeld and _pointerFinger, which tie a release to the press that began it.
 * Enabled systems sit in a shared registry, and the first active one is the one that acts.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_walk.h"

namespace engine {

namespace {

std::vector<EventSystem*>& Registry() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Does nothing when the system isn't registered, so OnDisable and OnDestroy can both call it.
void Unregister(EventSystem* system) {
    auto& systems = Registry();
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

// The widget a press on `object` goes to: the first enabled selectable at or above it.
Selectable* SelectableAt(GameObject& object) {
    // Disabled selectables are passed over, but one that is merely not interactable is returned,
    // so it catches the press instead of its parent.
    for (Transform* t = &object.transform(); t; t = t->parent())
        for (Selectable* selectable : t->gameObject().GetComponents<Selectable>())
            if (selectable->isActiveAndEnabled()) return selectable;
    return nullptr;
}

struct Pointer {
    glm::vec2 position{0.0f};
    int finger = -1;
    bool down = false;
    bool up = false;
    bool cancelled = false;
};

// While a finger holds a press, that finger is followed even if another touch now comes first in
// the list. The mouse is read only when there are no touches and no finger press is waiting for
// its end.
Pointer ReadPointer(bool held, int heldFinger) {
    Pointer pointer;
    const auto& touches = Input::touches();
    if (!touches.empty()) {
        const Touch* touch = &touches.front();
        if (held && heldFinger >= 0) {
            auto same = std::find_if(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.fingerId == heldFinger; });
            if (same == touches.end()) {  // the finger that pressed is gone without an end
                pointer.finger = heldFinger;
                // Reported as a cancelled release, so PointerUp clears the press and returns
                // before it would use the position, which is left at zero here.
                pointer.up = pointer.cancelled = true;
                return pointer;
            }
            touch = &*same;
        }
        pointer.position = touch->position;
        pointer.finger = touch->fingerId;
        pointer.down = touch->phase == TouchPhase::Began;
        pointer.up = touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
        pointer.cancelled = touch->phase == TouchPhase::Canceled;
        return pointer;
    }
    if (held && heldFinger >= 0) {  // every touch vanished without an end
        pointer.finger = heldFinger;
        pointer.up = pointer.cancelled = true;
        return pointer;
    }
    pointer.position = glm::vec2(Input::mousePosition());
    pointer.down = Input::GetMouseButtonDown(0);
    pointer.up = Input::GetMouseButtonUp(0);
    return pointer;
}

}  // namespace

EventSystem* EventSystem::current() {
    for (EventSystem* system : Registry())
        if (system->isActiveAndEnabled()) return system;
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& systems = Registry();
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
}

void EventSystem::OnDisable() {
    ReleasePressed();
    // With this cleared, a release that arrives after the system is enabled again clicks nothing.
    _pointerHeld = false;
    Unregister(this);
}

void EventSystem::OnDestroy() {
    Unregister(this);
}

Graphic* EventSystem::RaycastTopmost(glm::vec2 screenPoint) const {
    ++_pointerQueryCount;
    Graphic* topmost = nullptr;
    ForEachUiNode([&](const UiNode& node) {
        // Skips just this node; the walk goes on, and the last match wins because nodes come in
        // drawing order.
        if (!node.groups.blocksRaycasts || !node.screenRect.Contains(screenPoint)) return;
        for (Graphic* graphic : node.object->GetComponents<Graphic>())
            if (graphic->enabled() && graphic->raycastTarget)
                topmost = graphic;  // later draws on top
    });
    return topmost;
}

bool EventSystem::IsPointerOverGameObject() const {
    const auto& touches = Input::touches();
    const glm::vec2 position =
        touches.empty() ? glm::vec2(Input::mousePosition()) : touches.front().position;
    return RaycastTopmost(position) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) return RaycastTopmost(glm::vec2(Input::mousePosition())) != nullptr;
    for (const Touch& touch : Input::touches())
        if (touch.fingerId == pointerId) return RaycastTopmost(touch.position) != nullptr;
    return false;
}

void EventSystem::Update() {
    if (current() != this) return;
    const Pointer pointer = ReadPointer(_pointerHeld, _pointerFinger);
    if (pointer.down) {
        _pointerFinger = pointer.finger;
        PointerDown(pointer.position);
    } else if (_pointerHeld && !pointer.up) {
        // Interactability is asked again each frame, so a widget locked in mid-press stops
        // receiving drags.
        if (Selectable* pressed = _pressed.get(); pressed && pressed->IsInteractable())
            pressed->OnDrag(pointer.position);
    }
    // Checked after the press has been handled: if the mouse reports down and up in the same
    // frame, PointerDown has already set _pointerHeld and the click still happens.
    if (pointer.up && _pointerHeld) PointerUp(pointer.position, pointer.cancelled);
}

void EventSystem::PointerDown(glm::vec2 position) {
    ReleasePressed();
    // Set even when the press hits nothing, so the finger is still followed to its end and can't
    // start a press on a widget it slides over.
    _pointerHeld = true;
    Graphic* hit = RaycastTopmost(position);
    Selectable* selectable = hit ? SelectableAt(hit->gameObject()) : nullptr;
    if (!selectable || !selectable->IsInteractable()) {
        _selected = nullptr;
        return;
    }
    _pressed = selectable;
    selectable->_pressed = true;
    _selected = &selectable->gameObject();
    selectable->OnPointerDown(position);
}

void EventSystem::PointerUp(glm::vec2 position, bool cancelled) {
    Selectable* pressed = _pressed.get();
    // Runs after the pointer is copied and before any click, so OnPointerClick already sees the
    // widget as not pressed.
    ReleasePressed();
    _pointerHeld = false;
    _pointerFinger = -1;
    if (!pressed || cancelled) return;
    Graphic* hit = RaycastTopmost(position);
    Selectable* released = hit ? SelectableAt(hit->gameObject()) : nullptr;
    // The selectables are compared, not the graphics: pressing a button's picture and releasing
    // over its label is a click when both lead to the same widget.
    if (released == pressed && pressed->IsInteractable()) pressed->OnPointerClick();
}

void EventSystem::ReleasePressed() {
    if (Selectable* pressed = _pressed.get()) pressed->_pressed = false;
    _pressed.Reset();
}

}  // namespace engine
