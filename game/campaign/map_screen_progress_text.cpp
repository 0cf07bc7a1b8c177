/*
 * Fills the progress label once, at start; nothing here refreshes it later.
 */
#include "game/campaign/map_screen_progress_text.h"

#include <string>

#include "game/battle/game_model.h"

namespace game {

void MapScreenProgressText::Start() {
    if (_text) _text->text = "Progress:\n" + std::to_string(GameModel::Progress());
}

}  // namespace game
