/*
 * Hides or shows the button according to the registry's answer at start, and passes presses in
 * open zones to the map controller.
 */
#include "game/campaign/location_button_new.h"

#include "engine/core/log.h"
#include "game/campaign/location_mission_registry.h"
#include "game/campaign/map_screen_controller.h"

namespace game {

void LocationButtonNew::Start() {
    _mapScreenController = MapScreenController::Instance;
    Init();
}

void LocationButtonNew::Init() {
    _isLocked = LocationMissionRegistry::GetIsLocationLocked(_zoneIndex, _locationIndex);
    SetLocationLocked(_isLocked);
}

void LocationButtonNew::SetLocationLocked(bool isLocked) {
    // Both are switched off first, so a repeated call starts from the same state; the lock symbol
    // is never switched on here.
    if (_lockImage) _lockImage->SetActive(false);
    if (_stars) _stars->SetActive(false);
    if (isLocked) {
        gameObject().SetActive(false);
        return;
    }
    if (_stars) _stars->SetActive(true);
}

void LocationButtonNew::OnPress() {
    if (LocationMissionRegistry::IsZoneLocked(_zoneIndex)) return;
    // Looked up again in case Start found none.
    if (!_mapScreenController) _mapScreenController = MapScreenController::Instance;
    if (!_mapScreenController) {
        engine::Log(gameObject().name() + " pressed without a map screen");
        return;
    }
    _mapScreenController->OnPressLocationButton(_zoneIndex, _locationIndex);
}

}  // namespace game
