/*
 * Drives the tutorial as a state machine whose current step is a member function pointer called
 * every frame. A finished step goes through StartNoAction, which hides everything and idles, and
 * then a delayed call shows the next step and installs its function. The attack step differs: its
 * per-frame function is empty, and the player's attack event ends it. Outside the first mission
 * the pointer stays on the idle step.
 */
#include "game/command/tutorial_controller.h"

#include "engine/core/delegate.h"
#include "game/battle/game_model.h"
#include "game/command/inertia.h"

namespace game {

void TutorialController::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void TutorialController::OnEnable() {
    if (!GameModel::IsFirstMission() || _subscribed) return;
    GameModel::OnPlayerAttackStart.Subscribe(
        engine::Delegate::Of<&TutorialController::RecieveCommandAttack>(this));
    _subscribed = true;
}

void TutorialController::OnDisable() {
    // Whatever the mission is now: what was subscribed goes out again.
    if (!_subscribed) return;
    GameModel::OnPlayerAttackStart.Unsubscribe(
        engine::Delegate::Of<&TutorialController::RecieveCommandAttack>(this));
    _subscribed = false;
}

void TutorialController::Start() {
    // The counters are static and outlive this component, so counts left from an earlier battle
    // would otherwise complete the training steps at once.
    TrainedGoldMiners = 0;
    TrainedSoldiers = 0;
    StartNoAction();
    if (!GameModel::IsFirstMission()) return;

    // The manager shows the controls as the start panel fades: hide them again after it.
    Invoke(&TutorialController::TurnOffGameUI, kFirstHideGameUISeconds);
    // This second hide comes 0.1 seconds after the swipe step starts at 1.5, and the controls then
    // stay hidden until the gold miner step shows them.
    Invoke(&TutorialController::TurnOffGameUI, kSecondHideGameUISeconds);
    Invoke(&TutorialController::StartActionTutorialSwipeLR, kSwipeStartSeconds);
    Show(_unitActions, false);
}

void TutorialController::Update() {
    (this->*_tutorialAction)();
}

void TutorialController::StartNoAction() {
    _tutorialAction = &TutorialController::NoAction;
    DisableAllTutorials();
}

void TutorialController::DisableAllTutorials() {
    HideTutorialText();
    Show(_castleIcons, false);
    Show(_arrowSoldier, false);
    Show(_arrowGoldMiner, false);
    Show(_arrowSwipeR, false);
    Show(_arrowSwipeL, false);
    Show(_arrowAttack, false);
}

void TutorialController::SetTutorialText(const std::string& text) {
    if (_tutorialText) _tutorialText->text = text;
    Show(_tutorialTextPanel, true);
}

void TutorialController::HideTutorialText() {
    Show(_tutorialTextPanel, false);
}

void TutorialController::TurnOffGameUI() {
    Show(_gameUI, false);
}

void TutorialController::StartActionTutorialSwipeLR() {
    Show(_arrowSwipeR, true);
    Show(_arrowSwipeL, false);
    _tutorialAction = &TutorialController::ActionTutorialSwipeLR;
    SetTutorialText(kSwipeText);
    Show(_castleIcons, true);
}

void TutorialController::ActionTutorialSwipeLR() {
    const Inertia* camera = Inertia::Instance.get();
    if (!camera) return;  // no battle camera: the panning step waits
    // The step has two phases: first wait for the enemy castle, then, from a later frame on, for
    // the player's own. Returning after the switch keeps both from being judged in one frame.
    if (!_needToSwipeBack) {
        if (!camera->CameraNearEnemyCastle()) return;
        _needToSwipeBack = true;
        if (!_arrowSwipeL || !_arrowSwipeL->activeSelf()) {
            Show(_arrowSwipeR, false);
            Show(_arrowSwipeL, true);
            SetTutorialText(kSwipeText);
        }
        return;
    }
    if (camera->CameraNearPlayerCastle()) {
        // Leaving this step before scheduling matters: were it still current, every frame near the
        // castle would queue another start of the next step.
        StartNoAction();
        Invoke(&TutorialController::StartActionBuildGoldMiner, kNextStepSeconds);
    }
}

void TutorialController::StartActionBuildGoldMiner() {
    Show(_arrowGoldMiner, true);
    Show(_gameUI, true);
    _tutorialAction = &TutorialController::ActionBuildGoldMiner;
    SetTutorialText(kGoldMinerText);
}

void TutorialController::ActionBuildGoldMiner() {
    if (TrainedGoldMiners < kGoldMinersToTrain) return;
    StartNoAction();
    Invoke(&TutorialController::StartActionBuildSoldiers, kNextStepSeconds);
}

void TutorialController::StartActionBuildSoldiers() {
    Show(_arrowSoldier, true);
    Show(_gameUI, true);
    _tutorialAction = &TutorialController::ActionBuildSoldiers;
    SetTutorialText(kSoldierText);
}

void TutorialController::ActionBuildSoldiers() {
    // Presses made before this step count too, since the counter is reset only in Start. Three
    // soldiers ordered during the gold miner step finish this one on its first frame.
    if (TrainedSoldiers < kSoldiersToTrain) return;
    StartNoAction();
    // Both delays run from this moment, so the unit actions appear one second before the attack
    // arrow.
    Invoke(&TutorialController::EnableUnitActions, kUnitActionsSeconds);
    Invoke(&TutorialController::StartActionAttack, kAttackStepSeconds);
}

void TutorialController::EnableUnitActions() {
    Show(_unitActions, true);
}

void TutorialController::StartActionAttack() {
    _tutorialAction = &TutorialController::ActionAttack;
    Show(_arrowAttack, true);
}

void TutorialController::RecieveCommandAttack() {
    // An attack ordered in any other step, such as in the second between buttons and arrow, is
    // ignored, and the attack step then waits for another order.
    if (_tutorialAction == &TutorialController::ActionAttack) StartNoAction();
}

}  // namespace game
