// Hides the game's and the pause menu's interface at once (for scene events such as a
// cut-away). Configured with the two interface roots.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class GameUI final : public engine::Component {
public:
    void DisableUI();  // hides both roots; an absent one is skipped

    engine::Ref<engine::GameObject> _gameUI;
    engine::Ref<engine::GameObject> _pauseUI;
};

}  // namespace game
