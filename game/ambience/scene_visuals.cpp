/*
 * Publishes the starting component through the static handle; a later start replaces it.
 */
#include "game/ambience/scene_visuals.h"

namespace game {

void SceneVisuals::Start() { Instance = this; }

}  // namespace game
