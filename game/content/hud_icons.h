// Generated pictures of the battle's head-up display: a castle (tinted with a side's colour)
// a star and a padlock. White where they take the tint, made once per run.
#pragma once

#include <memory>

#include "engine/render/sprite.h"

namespace game {

std::shared_ptr<engine::Sprite> CastleIconPicture();
std::shared_ptr<engine::Sprite> ResultStarPicture();  // gold, with its own colours
std::shared_ptr<engine::Sprite> PadlockPicture();     // white, tinted

}  // namespace game
