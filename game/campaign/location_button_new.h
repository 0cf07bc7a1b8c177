// The second kind of location button: a lock symbol and a star display instead of a changing
// face, and a plain hand-over of presses to the map (no marker, no house picture).
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace game {

class MapScreenController;

class LocationButtonNew final : public engine::Component {
public:
    engine::Ref<MapScreenController> _mapScreenController;   // taken at Start
    std::int32_t _locationIndex = 0;
    std::int32_t _zoneIndex = 0;
    engine::Ref<engine::Image> _squareImage;
    bool _isLocked = true;
    engine::Ref<engine::GameObject> _lockImage;
    engine::Ref<engine::GameObject> _stars;

    void Init();
    // Hides the lock symbol and the stars; then a locked button hides entirely and an open
    // one shows its stars.
    void SetLocationLocked(bool isLocked);
    void OnPress();   // ignored in a locked zone

protected:
    void Start() override;
};

}  // namespace game
