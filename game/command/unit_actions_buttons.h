// The two tactic buttons of the battle screen, attack and defend, and the attack-base toggle.
// The button of the current tactic wears a ring and the selected tint and can't be pressed;
// the other one can. While the tactic is attack, the toggle lets the player send attackers
// straight at the enemy castle. The player's units follow through the game model's events.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace game {

class UnitActionsButtons final : public engine::Component {
public:
    // --- settings of the battle screen ---
    engine::Color _colorSelected = engine::Color::white;    // tint of the current tactic's button
    engine::Color _colorSelectable = engine::Color::white;  // tint of the other button
    engine::Ref<engine::Image> _imageAttack;
    engine::Ref<engine::Image> _imageDefense;
    engine::Ref<engine::Button> _buttonAttack;
    engine::Ref<engine::Button> _buttonDefnse;
    engine::Ref<engine::GameObject> _circleAttack;    // ring around the current tactic's button
    engine::Ref<engine::GameObject> _circleDefense;
    engine::Ref<engine::GameObject> _showUnitActionsBackground;   // dark backdrop
    engine::Ref<engine::Toggle> _attackBaseToggle;
    engine::Ref<engine::Text> _attackBaseToggleText;  // the toggle's caption

    // The attack button's click: button sound, the player's attack, toggle shown.
    void OnSelectAttack();
    // The defend button's click: button sound, the player's defence, toggle hidden.
    void OnSelectDefense();
    // The toggle's value changes: the model's attack-base flag, the caption and a log line.
    void OnToggleAttackBase();
    // Marks both buttons after GameModel::PlayerTactic.
    void UpdateButtons();
    void SetButton(bool isSelected, engine::Image* image, engine::Button* button,
                   engine::GameObject* circle);

protected:
    // The model's attack-base flag and the caption take the toggle's state as placed in the
    // scene, so that a flag left on by an earlier battle never disagrees with the toggle.
    void Awake() override;
    // Backdrop after the mission record, toggle hidden, buttons marked. The mission record is
    // in place by then (the battle manager starts first).
    void Start() override;

private:
    void PlayButtonSound();
    void ShowToggle(bool shown);
    void SetCaption(bool attackBase);
};

}  // namespace game
