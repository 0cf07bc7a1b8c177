/*
 * Keeps the attack and defend buttons and the attack-base toggle of the battle screen in step with
 * the state held in GameModel. A click plays the sound, raises the model's event, shows or hides
 * the toggle, and then redraws both buttons from GameModel::PlayerTactic, which this code reads
 * but does not set. The toggle's state runs the other way, from the widget into
 * GameModel::PlayerAttackBase. Awake copies it first, and Start then hides the toggle and marks
 * the buttons.
 */
#include "game/command/unit_actions_buttons.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "game/battle/battle_types.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_info.h"
#include "game/command/game_sounds.h"

namespace game {

namespace {

// The caption's two lines; the first keeps its trailing blank.
constexpr const char* kCaptionAttackBase = "Attack \nBase!";
constexpr const char* kCaptionNormalAttack = "Normal \nAttack!";

}  // namespace

void UnitActionsButtons::Awake() {
    if (!_attackBaseToggle) {
        engine::Log("UnitActionsButtons has no attack base toggle = " + gameObject().name());
        return;
    }
    // Without a toggle the early return above leaves the flag as it was, and GameModel keeps it
    // outside this component.
    GameModel::PlayerAttackBase = _attackBaseToggle->isOn();
    SetCaption(GameModel::PlayerAttackBase);
}

void UnitActionsButtons::Start() {
    // A screen built without one of its widgets still works with the others.
    auto report = [this](bool present, const char* field) {
        // The toggle itself is not in the list below, because Awake has already reported it.
        if (!present)
            engine::Log(std::string("UnitActionsButtons has no ") + field + " = " +
                        gameObject().name());
    };
    report(static_cast<bool>(_imageAttack), "_imageAttack");
    report(static_cast<bool>(_imageDefense), "_imageDefense");
    report(static_cast<bool>(_buttonAttack), "_buttonAttack");
    report(static_cast<bool>(_buttonDefnse), "_buttonDefnse");
    report(static_cast<bool>(_circleAttack), "_circleAttack");
    report(static_cast<bool>(_circleDefense), "_circleDefense");
    report(static_cast<bool>(_showUnitActionsBackground), "_showUnitActionsBackground");
    report(static_cast<bool>(_attackBaseToggleText), "_attackBaseToggleText");

    // The record is tested before it is asked, so a missing one gives false and an inactive
    // backdrop.
    const bool darkBackground =
        GameModel::LocationInfo && GameModel::LocationInfo->ShowUnitActionsDarkBackground();
    if (!GameModel::LocationInfo)
        engine::Log("UnitActionsButtons: no mission record, the backdrop stays hidden");
    if (_showUnitActionsBackground)
        _showUnitActionsBackground->SetActive(darkBackground);
    ShowToggle(false);
    UpdateButtons();
}

void UnitActionsButtons::OnSelectAttack() {
    PlayButtonSound();
    GameModel::OnPlayerSelectAttackInvoke();
    ShowToggle(true);
    // Comes after the event, so that a tactic changed by its listeners is the one marked.
    UpdateButtons();
}

void UnitActionsButtons::OnSelectDefense() {
    PlayButtonSound();
    GameModel::OnPlayerSelectDefenseInvoke();
    ShowToggle(false);
    UpdateButtons();
}

void UnitActionsButtons::OnToggleAttackBase() {
    if (!_attackBaseToggle) {
        engine::Log("UnitActionsButtons has no attack base toggle = " + gameObject().name());
        return;
    }
    const bool on = _attackBaseToggle->isOn();
    GameModel::PlayerAttackBase = on;
    SetCaption(on);
    engine::Log(std::string("GameModel.PlayerAttackBase  =") + (on ? "True" : "False"));
}

void UnitActionsButtons::UpdateButtons() {
    // The two comparisons are independent: with a tactic that is neither of the two, both buttons
    // stay pressable and without a ring.
    SetButton(GameModel::PlayerTactic == TacticTypes::Attack, _imageAttack.get(),
              _buttonAttack.get(), _circleAttack.get());
    SetButton(GameModel::PlayerTactic == TacticTypes::Defend, _imageDefense.get(),
              _buttonDefnse.get(), _circleDefense.get());
}

void UnitActionsButtons::SetButton(bool isSelected, engine::Image* image, engine::Button* button,
                                   engine::GameObject* circle) {
    if (circle) circle->SetActive(isSelected);
    // Both looks are written on each call, and so is interactable below, so a button disabled
    // elsewhere becomes pressable again at the next UpdateButtons unless its tactic is the current
    // one.
    if (image) image->color = isSelected ? _colorSelected : _colorSelectable;
    // The current tactic's button no longer reacts to presses.
    if (button) button->interactable = !isSelected;
}

void UnitActionsButtons::PlayButtonSound() {
    // A missing hub or sound costs a log line, and the click still takes effect.
    if (GameSounds::Instance && GameSounds::Instance->_buttonSound)
        GameSounds::Instance->_buttonSound->Play();
    else
        engine::Log("UnitActionsButtons: no button sound in the battle's sound hub");
}

void UnitActionsButtons::ShowToggle(bool shown) {
    // Only the toggle's object is shown or hidden: its state, and so the model's
    // attack-base flag, stay as last set.
    if (_attackBaseToggle) _attackBaseToggle->gameObject().SetActive(shown);
}

void UnitActionsButtons::SetCaption(bool attackBase) {
    // The caption names the mode in force, not the one a press would switch to.
    if (_attackBaseToggleText)
        _attackBaseToggleText->text = attackBase ? kCaptionAttackBase : kCaptionNormalAttack;
}

}  // namespace game
