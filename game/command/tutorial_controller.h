// The first mission's tutorial in the battle scene: four steps, each with a pointing arrow and
// (for the first three) a line of text. Pan the camera to the enemy castle and back, train two
// gold miners, train three soldiers, then order the attack. Each step ends when the player has
// done what it asks; the next one is started by a delayed call. In every other mission the
// tutorial stays silent: it only resets the counters.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class TutorialController final : public engine::Component {
public:
    using Step = void (TutorialController::*)();

    static constexpr const char* kSwipeText = "滑动!";
    static constexpr const char* kGoldMinerText = "训练2名镭矿工  ";
    static constexpr const char* kSoldierText = "训练3名战士  ";

    static constexpr int kGoldMinersToTrain = 2;
    static constexpr int kSoldiersToTrain = 3;
    static constexpr float kFirstHideGameUISeconds = 0.1f;
    static constexpr float kSecondHideGameUISeconds = 1.6f;
    static constexpr float kSwipeStartSeconds = 1.5f;
    static constexpr float kNextStepSeconds = 1.0f;
    static constexpr float kUnitActionsSeconds = 26.0f;
    static constexpr float kAttackStepSeconds = 27.0f;

    // Presses of the gold-miner and soldier buttons in the first mission, raised by the
    // production queue (affordable or not) and reset when the controller starts.
    static inline std::int32_t TrainedGoldMiners = 0;
    static inline std::int32_t TrainedSoldiers = 0;

    // --- scene settings (each may be absent: the step then shows without it) ---
    engine::Ref<engine::Text> _tutorialText;
    engine::Ref<engine::GameObject> _tutorialTextPanel;
    engine::Ref<engine::GameObject> _castleIcons;
    engine::Ref<engine::GameObject> _arrowSwipeR;
    engine::Ref<engine::GameObject> _arrowSwipeL;
    engine::Ref<engine::GameObject> _arrowGoldMiner;
    engine::Ref<engine::GameObject> _arrowSoldier;
    engine::Ref<engine::GameObject> _arrowAttack;
    engine::Ref<engine::GameObject> _gameUI;       // the controls shown at the gold-miner step
    engine::Ref<engine::GameObject> _unitActions;  // the tactic buttons

    void StartNoAction();
    void NoAction() {}
    void DisableAllTutorials();
    void SetTutorialText(const std::string& text);
    void HideTutorialText();
    void TurnOffGameUI();
    void StartActionTutorialSwipeLR();
    void ActionTutorialSwipeLR();
    void StartActionBuildGoldMiner();
    void ActionBuildGoldMiner();
    void StartActionBuildSoldiers();
    void ActionBuildSoldiers();
    void EnableUnitActions();
    void StartActionAttack();
    void ActionAttack() {}
    // The player's attack order: ends the tutorial when it comes during the attack step.
    void RecieveCommandAttack();

    Step currentStep() const { return _tutorialAction; }
    bool needToSwipeBack() const { return _needToSwipeBack; }

protected:
    // In the first mission only: (un)subscribes RecieveCommandAttack to the player's attack.
    // The mission is known by then: the map stored it before the battle scene loaded.
    void OnEnable() override;
    void OnDisable() override;
    // Resets the counters, hides every tutorial object; in the first mission schedules the
    // panning step and hides the controls.
    void Start() override;
    void Update() override;  // runs the current step

private:
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);

    Step _tutorialAction = &TutorialController::NoAction;
    bool _needToSwipeBack = false;
    bool _subscribed = false;
};

}  // namespace game
