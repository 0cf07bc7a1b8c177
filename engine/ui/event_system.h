// Turns the pointer (the mouse, or the first touch when there are touches) into widget
// actions, once per frame in its Update:
//   - a press lands on the topmost raycast-target graphic under the pointer (later canvas
//     first, then later in the tree, as drawn); the selectable at or above that graphic is
//     pressed and, when interactable, becomes the current selection (a press on anything
//     else clears the selection);
//   - while held, a pressed slider follows the pointer;
//   - a release over the same selectable clicks it (a button fires, a toggle flips); a
//     release elsewhere, or a cancelled touch, clicks nothing.
// Widgets that aren't interactable (or lie under a non-interactable group) catch presses but
// do nothing. Only the current event system acts on input.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Graphic;
class Selectable;

class EventSystem final : public Component {
    static inline std::uint64_t _pointerQueryCount = 0;

public:
    // The first enabled event system; nullptr when there is none.
    static EventSystem* current();

    // Whether the pointer (mouse, or first touch) is over a raycast-target graphic of an
    // active canvas (not under a group that lets touches through).
    bool IsPointerOverGameObject() const;
    // The same for the touch with this finger id; the mouse for a negative id; false for a
    // finger that isn't touching.
    bool IsPointerOverGameObject(int pointerId) const;

    // The topmost raycast-target graphic at a screen point, or nullptr.
    Graphic* RaycastTopmost(glm::vec2 screenPoint) const;
    // Interface walks by RaycastTopmost since the program started (tests, benchmarks).
    static std::uint64_t pointerQueryCount() { return _pointerQueryCount; }

    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    void SetSelectedGameObject(GameObject* selected) { _selected = selected; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void PointerDown(glm::vec2 position);
    void PointerUp(glm::vec2 position, bool cancelled);
    void ReleasePressed();

    Ref<GameObject> _selected;
    Ref<Selectable> _pressed;
    bool _pointerHeld = false;
    int _pointerFinger = -1;  // the finger that pressed, -1 the mouse
};

}  // namespace engine
