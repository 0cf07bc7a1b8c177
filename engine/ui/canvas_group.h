// Fades and locks a whole interface subtree at once: its alpha multiplies into everything
// under it, and it can make the subtree non-interactable or let touches pass through it.
// Groups nest: values multiply (alpha) or combine (both flags must allow) up to the first
// group that ignores its parents. Disabled groups have no effect.
#pragma once

#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;  // read clamped to 0 .. 1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups at and above an object allow together.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State StateFor(const GameObject& object);
    // `parent` combined with this object's own groups (for walks from the root down).
    static State Combine(const State& parent, const GameObject& object);
};

}  // namespace engine
