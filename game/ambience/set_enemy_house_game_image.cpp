/*
 * Copies the mission's sprite into the renderer once, at start; without a mission sprite the
 * renderer keeps its own picture and nothing is logged.
 */
#include "game/ambience/set_enemy_house_game_image.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/battle/game_model.h"

namespace game {

void SetEnemyHouseGameImage::Start() {
    if (GameModel::EnemyHouseSprite) {
        if (_spriteRenderer)
            _spriteRenderer->sprite = GameModel::EnemyHouseSprite;
        else
            engine::Log("SetEnemyHouseGameImage: no sprite renderer on " + gameObject().name());
    }
    gameObject().SetActive(false);
}

}  // namespace game
