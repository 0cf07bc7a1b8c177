/*
 * Deactivates both roots without recording whether they were active before.
 */
#include "game/battle/game_ui.h"

namespace game {

void GameUI::DisableUI() {
    if (_gameUI) _gameUI->SetActive(false);
    if (_pauseUI) _pauseUI->SetActive(false);
}

}  // namespace game
