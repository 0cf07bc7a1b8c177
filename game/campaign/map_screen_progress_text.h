// A label on the map showing the player's progress points.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class MapScreenProgressText final : public engine::Component {
public:
    engine::Ref<engine::Text> _text;

protected:
    void Start() override;   // "Progress:", a line break, then GameModel::Progress()
};

}  // namespace game
