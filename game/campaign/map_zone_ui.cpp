/*
 * Hands a zone layout its camera and lock state, skipping unset references.
 */
#include "game/campaign/map_zone_ui.h"

namespace game {

void MapZoneUI::Init(engine::Camera* camera, bool isLocked) {
    if (_canvas) _canvas->worldCamera = camera;
    if (_buttons) _buttons->SetActive(!isLocked);
}

}  // namespace game
