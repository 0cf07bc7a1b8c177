// The "Map" scene until the campaign map exists: it says which location the last battle
// played and whether it was completed, and starts the next battle.
#pragma once

namespace game {

void RegisterMapPlaceholderScene();

}  // namespace game
