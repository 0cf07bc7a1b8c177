// Puts the chosen mission's enemy-house picture (GameModel::EnemyHouseSprite) into a picture in
// the world when the scene starts, then hides its own object, whether or not there was a picture.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class SetEnemyHouseGameImage final : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;   // may be absent (one log line)

protected:
    void Start() override;
};

}  // namespace game
