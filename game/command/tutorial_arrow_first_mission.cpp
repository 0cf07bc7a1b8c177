/*
 * Removes the arrow by one path, SetActiveFalse, reached either from the mission press event or
 * from the stored progress checked in Start. The subscription lasts only while the component is
 * enabled.
 */
#include "game/command/tutorial_arrow_first_mission.h"

#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "game/battle/game_model.h"

namespace game {

void TutorialArrowFirstMission::OnEnable() {
    if (_subscribed) return;
    GameModel::OnPressMission.Subscribe(
        engine::Delegate::Of<&TutorialArrowFirstMission::SetActiveFalse>(this));
    _subscribed = true;
}

void TutorialArrowFirstMission::OnDisable() {
    if (!_subscribed) return;
    GameModel::OnPressMission.Unsubscribe(
        engine::Delegate::Of<&TutorialArrowFirstMission::SetActiveFalse>(this));
    _subscribed = false;
}

void TutorialArrowFirstMission::Start() {
    if (GameModel::FirstMissionPressed() || GameModel::TutorialFinished()) SetActiveFalse();
}

void TutorialArrowFirstMission::SetActiveFalse() {
    // Also runs when only the finished tutorial led here, so the pressed flag ends up set either
    // way.
    GameModel::SetFirstMissionPressed(true);
    engine::Destroy(gameObject());  // gone at the end of the frame
}

}  // namespace game
