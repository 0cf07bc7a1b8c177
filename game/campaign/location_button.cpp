/*
 * Decides how a location's button looks and what a press does. Start remembers the mission picture
 * and the map controller, then Init asks the registry whether the location is locked and
 * SetLocationLocked applies the answer. Both kinds of press go through PressCommon, which must
 * succeed before the controller is told to act.
 */
#include "game/campaign/location_button.h"

#include <stdexcept>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_space.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_mission_registry.h"
#include "game/campaign/map_screen_controller.h"

namespace game {
namespace {

// The centre of an interface object in the world: on a world-space canvas its rectangle
// lies in the canvas's plane; elsewhere its own transform is the best there is.
glm::vec3 WorldCentre(engine::GameObject& object) {
    const auto space = engine::UiSpaceOf(object);
    if (!space || !space->canvas || space->canvas->renderMode != engine::RenderMode::WorldSpace)
        return object.transform().position();
    // The middle of the rectangle, halfway between its corners: min (10, 20) and max (30, 60) give
    // (20, 40), which ToPlane then converts.
    const glm::vec2 centre = space->ToPlane((space->min + space->max) * 0.5f);
    return space->canvas->transform().TransformPoint(glm::vec3(centre, 0.0f));
}

}  // namespace

void LocationButton::Start() {
    // Taken before Init, which may put the full star on the face; read later, the star would pass
    // for the mission picture.
    if (_squareImage) _imageMission = _squareImage->sprite;
    _mapScreenController = MapScreenController::Instance;
    Init();
}

void LocationButton::Init() {
    _isLocked = LocationMissionRegistry::GetIsLocationLocked(_zoneIndex, _locationIndex);
    engine::Log(gameObject().name() + " Button Init _zoneIndex = " + std::to_string(_zoneIndex) +
                ", _locationIndex = " + std::to_string(_locationIndex) +
                " isLocked = " + (_isLocked ? "True" : "False"));
    SetLocationLocked(_isLocked);
}

void LocationButton::SetLocationLocked(bool isLocked) {
    if (isLocked) {
        gameObject().SetActive(false);
        return;
    }
    // Stays false when the lookup throws, so an unknown location is logged and keeps the mission
    // picture.
    bool completed = false;
    try {
        completed = LocationMissionRegistry::GetLocationInfo(_zoneIndex, _locationIndex)->IsCompleted();
    } catch (const std::out_of_range&) {
        engine::Log(gameObject().name() + " has no location " + std::to_string(_zoneIndex) + "_" +
                    std::to_string(_locationIndex));
    }
    if (!_squareImage) return;
    _squareImage->sprite =
        completed && _zoneIndex != kEndlessZone ? _starFull : _imageMission;
}

bool LocationButton::PressCommon() {
    if (LocationMissionRegistry::IsZoneLocked(_zoneIndex)) return false;
    // Covers a controller that was not there yet at Start.
    if (!_mapScreenController) _mapScreenController = MapScreenController::Instance;
    if (!_mapScreenController) {
        engine::Log(gameObject().name() + " pressed without a map screen");
        return false;
    }
    GameModel::OnPressMissionInvoke();
    // The remembered picture, not the face's current one, which may be the star by now.
    GameModel::EnemyHouseSprite = _imageMission;
    if (_mapScreenController->SelectCircle)
        _mapScreenController->SelectCircle->SetPosition(WorldCentre(gameObject()));
    return true;
}

void LocationButton::OnPress() {
    if (!PressCommon()) return;
    _mapScreenController->OnPressLocationButtonNewUI(_zoneIndex, _locationIndex, _imageMission);
}

void LocationButton::OnPressInfinity() {
    if (!PressCommon()) return;
    _mapScreenController->OnButtonStartMissionInfinity();
}

}  // namespace game
