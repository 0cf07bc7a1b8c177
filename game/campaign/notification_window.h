// The window that tells the player a new zone has opened: a text and an OK button.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/rich_text_label.h"

namespace game {

class NotificationWindow final : public engine::Component {
public:
    // The window of the current map scene; absent once that scene is gone.
    static inline engine::Ref<NotificationWindow> Instance;

    engine::Ref<engine::RichTextLabel> _notificationText;
    engine::Ref<engine::GameObject> _window;

    void ShowNotification(const std::string& text);
    void OnButtonOk();

protected:
    // Publishes Instance and hides the window already when the scene is built, before any
    // Start: the map controller may show a notice in its own Start, whichever starts first.
    void Awake() override;
};

}  // namespace game
