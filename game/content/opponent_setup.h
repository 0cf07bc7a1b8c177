// Puts the opponent into an opponent castle template: a spawn point in front of the castle's
// gate (tagged "Enemy spawn position", facing the player's castle) and the EnemySpawner with
// that castle's settings from the opponent table.
#pragma once

#include "engine/core/game_object.h"

namespace game {

inline constexpr const char* kEnemySpawnPositionName = "Enemy spawn position";
inline constexpr const char* kEnemySpawnerName = "Enemy spawner";

// Call while building opponent castle `castleIndex` into `castleRoot`, after its anchors: the
// spawn point goes where the child "Gate position" is (the castle table's gate without it).
void AddEnemySpawner(engine::GameObject& castleRoot, int castleIndex);

}  // namespace game
