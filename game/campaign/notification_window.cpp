/*
 * Shows and hides a single notice by toggling its window object.
 */
#include "game/campaign/notification_window.h"

namespace game {

void NotificationWindow::Awake() {
    Instance = this;
    if (_window) _window->SetActive(false);
}

void NotificationWindow::ShowNotification(const std::string& text) {
    if (_window) _window->SetActive(true);
    // A second notice replaces the text of one still open; nothing queues.
    if (_notificationText) _notificationText->text = text;
}

void NotificationWindow::OnButtonOk() {
    if (_window) _window->SetActive(false);
}

}  // namespace game
