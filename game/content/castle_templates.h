// The castle templates: "PlayerCastles/PlayerCastle" + index and "EnemyCastles/EnemyCastle" +
// index, for every index of the castle table. Each is a stack of pieces (Castle components
// tagged "Player Castle" or "Enemy Castle") with its anchor component and the list of its
// pieces. The player's castle stands at the low end of the battlefield, the opponent's at the
// high end, both facing the middle.
#pragma once

#include "engine/core/game_object.h"
#include "game/content/castle_table.h"

namespace game {

enum class CastleSideKind { Player, Enemy };

inline constexpr const char* kPlayerCastlePathPrefix = "PlayerCastles/PlayerCastle";
inline constexpr const char* kEnemyCastlePathPrefix = "EnemyCastles/EnemyCastle";

// Builds castle `index` of a side into `root` from the table.
void BuildCastleTemplate(engine::GameObject& root, const CastleTable& table, CastleSideKind side,
                         int index);

// Registers every castle index of both sides. Call after RegisterEffectTemplates (the pieces'
// debris template is looked up when a castle is built).
void RegisterCastleTemplates();

}  // namespace game
