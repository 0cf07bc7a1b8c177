/*
 * Decides whether a widget may act, from its own flag, its active state and the groups above it,
 * and picks its tint accordingly.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::StateFor(gameObject()).interactable;
}

Color Selectable::CurrentTint() const {
    // Tested before the press, so a widget locked while held shows the disabled colour.
    if (!IsInteractable()) return colors.disabledColor;
    return _pressed ? colors.pressedColor : colors.normalColor;
}

}  // namespace engine
