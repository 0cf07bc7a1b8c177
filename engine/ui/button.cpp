/*
 * Checks that the button is interactable, then names the event after its object and runs it.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.SetOwnerName(gameObject().name());
    onClick.Invoke();
    return true;
}

}  // namespace engine
