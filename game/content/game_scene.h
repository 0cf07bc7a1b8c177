// The battle scene "Game": the battle manager, camera, light, interface (head-up display,
// start, mission, game-over and victory panels, pause menu, minimap), the battle's sound hub,
// the production queue with its roster and the navigation bake. Registering it also registers
// the templates a battle creates: the scenery, the castles, the effects, the player's units
// and the unit button.
#pragma once

namespace game {

// Registers the effect, background, castle and player roster templates and the scene "Game".
void RegisterGameScene();

}  // namespace game
