// The list of a zone layout's location buttons, for whoever needs them all; no behaviour.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class LocationButton;

class MapZoneButtons final : public engine::Component {
public:
    std::vector<engine::Ref<LocationButton>> _locationButtons;
};

}  // namespace game
