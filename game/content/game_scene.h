// The battle scene "Game": the battle manager, camera, light, interface (head-up display,
// start, mission, game-over and victory panels, pause menu, minimap) and the battle's sound
// hub. Registering it also registers the templates a battle creates: the scenery, the
// castles and the effects.
#pragma once

namespace game {

// Registers the effect, background and castle templates and the scene "Game".
void RegisterGameScene();

}  // namespace game
