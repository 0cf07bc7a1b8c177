// A location's button on a zone layout: shows the mission picture (or a full star once the
// location is won), hides itself while the location is locked, and hands presses to the map.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace game {

class MapScreenController;

class LocationButton final : public engine::Component {
public:
    engine::Ref<MapScreenController> _mapScreenController;   // taken at Start
    std::int32_t _locationIndex = 0;
    std::int32_t _zoneIndex = 0;
    engine::Ref<engine::Image> _squareImage;                 // the face
    std::shared_ptr<engine::Sprite> _imageMission;           // the face's picture at Start
    bool _isLocked = true;
    std::shared_ptr<engine::Sprite> _starFull;               // face of a completed location

    void Init();
    // Locked: the whole button hides. Open and completed outside the endless zone: the full
    // star. Open otherwise: the mission picture.
    void SetLocationLocked(bool isLocked);
    // Presses in a locked zone do nothing.
    void OnPress();
    // The endless zone's button: the same first steps, then an endless battle starts.
    void OnPressInfinity();

protected:
    // MapScreenController::Instance is set by now: the controller creates the layouts.
    void Start() override;

private:
    bool PressCommon();   // false when the press is to be ignored
};

}  // namespace game
