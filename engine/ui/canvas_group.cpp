/*
 * Folds the alpha and the two flags of nested groups into one State, walking from the hierarchy's
 * root down to an object with one Combine per level.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

namespace {
float ClampAlpha(float alpha) {
    return std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

CanvasGroup::State CanvasGroup::Combine(const State& parent, const GameObject& object) {
    State state = parent;
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        // Drops what came from above before this group's own values go in: under a 0.5 parent, an
        // ignoring group of 0.8 yields 0.8, not 0.4.
        if (group->ignoreParentGroups) state = State{};
        state.alpha *= ClampAlpha(group->alpha);
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    return state;
}

CanvasGroup::State CanvasGroup::StateFor(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        chain.push_back(&t->gameObject());
    State state;
    // The chain was gathered upwards, so it is read backwards; otherwise a reset would drop
    // descendants instead of ancestors.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = Combine(state, **it);
    return state;
}

}  // namespace engine
