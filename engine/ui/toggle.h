// An on/off switch: a click flips it. `graphic` (the check mark) is shown exactly while it is on.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle final : public Selectable {
public:
    UiEvent<bool> onValueChanged;  // the new state; runs only when the state changes
    Ref<Graphic> graphic;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);  // notifies the listeners when it changes
    void SetIsOnWithoutNotify(bool on);

protected:
    void Awake() override { UpdateGraphic(); }
    void OnPointerClick() override { SetIsOn(!_isOn); }

private:
    void UpdateGraphic();
    bool _isOn = true;
};

}  // namespace engine
