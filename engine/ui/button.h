// A push button: a click (press and release over it) runs the `onClick` listeners.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button final : public Selectable {
public:
    UiEvent<> onClick;

    // Clicks the button as the pointer would: the listeners run when it is interactable and
    // active; otherwise nothing happens. Returns whether they ran.
    bool Click();

protected:
    void OnPointerClick() override { Click(); }
};

}  // namespace engine
