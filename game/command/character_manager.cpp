#include "game/command/character_manager.h"

#include "game/battle/game_model.h"

namespace game {

void CharacterManager::Start() {
    Instance = this;
}

void CharacterManager::AddGold(int amount, bool showNotification) {
    (void)showNotification;  // the "added gold text" notice comes with the gold display
    GameModel::Gold += amount;
    amountAdded = amount;
}

}  // namespace game
