/*
 * Keeps the on/off state and the check mark in step; listeners are told last, so they find both
 * already updated.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.SetOwnerName(gameObject().name());
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->SetEnabled(_isOn);
}

}  // namespace engine
