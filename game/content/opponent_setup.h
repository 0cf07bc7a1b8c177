// Puts the opponent into an opponent castle template: a spawn point in front of the castle's
// gate (tagged "Enemy spawn position", facing the player's castle) and the EnemySpawner with
// that castle's settings from the opponent table. In an endless battle the table's endless
// rule makes that opponent fiercer.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

inline constexpr const char* kEnemySpawnPositionName = "Enemy spawn position";
inline constexpr const char* kEnemySpawnerName = "Enemy spawner";

// Call while building opponent castle `castleIndex` into `castleRoot`, after its anchors: the
// spawn point goes where the child "Gate position" is (the castle table's gate without it).
// The endless rule applies when the last played zone is the endless one and the castle is
// being built into the running scene; a template preview (an inert scene of its own) keeps
// the castle's campaign opponent.
void AddEnemySpawner(engine::GameObject& castleRoot, int castleIndex);

// Whether a castle built into `scene` now is an endless battle's castle.
bool IsEndlessBattle(const engine::Scene& scene);

}  // namespace game
