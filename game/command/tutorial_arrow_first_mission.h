// The map screen's arrow pointing at the first mission. It stays until the player has pressed
// a mission button once or has won the first mission; after that it never shows again.
#pragma once

#include "engine/core/component.h"

namespace game {

class TutorialArrowFirstMission final : public engine::Component {
public:
    // Records the first mission as pressed (stored) and destroys the arrow's own object.
    void SetActiveFalse();

protected:
    void OnEnable() override;   // listens to GameModel::OnPressMission
    void OnDisable() override;
    void Start() override;      // gone at once when a mission was pressed or the tutorial won

private:
    bool _subscribed = false;
};

}  // namespace game
