// The root of a zone layout ("MenuMap/ZonesNewUI/MapZone" + zone): a world-space canvas with
// the zone's picture and the group of its location buttons.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace game {

class MapZoneUI final : public engine::Component {
public:
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _buttons;

    // Gives the canvas its camera and shows the buttons exactly when the zone is open: a
    // locked zone shows its picture but no buttons (which then never start).
    void Init(engine::Camera* camera, bool isLocked);
};

}  // namespace game
