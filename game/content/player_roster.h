// The player's production panel as the battle scene sets it up: the roster of unit slots, the
// player's unit templates (tagged "Knight"), the unit button template, the row that lays the
// buttons out, and the effect played where a new unit comes out.
#pragma once

#include <string>

#include <vector>

#include "engine/core/component.h"
#include "game/battle/battle_types.h"

namespace engine {
class Text;
}

namespace game {

inline constexpr const char* kPlayerUnitsPathPrefix = "PlayerUnits/";
inline constexpr const char* kUnitButtonPath = "UI/UnitButton";
inline constexpr const char* kNewUnitEffectPath = "Game/NewUnitEffect";
inline constexpr const char* kPlayerUnitTag = "Knight";
// A unit button's picture names the portrait of its kind ("Portraits/" + kind) as its texture
// key: a front end that draws portraits shows the kind's figure there; one that does not (or
// a kind without a figure) shows the picture's plain colour.
inline constexpr const char* kUnitPortraitKeyPrefix = "Portraits/";
// A unit button's size in canvas units: a band for the name at the top, one for the price at
// the bottom and room for the unit's picture between them. Portraits are drawn in its shape.
inline constexpr float kUnitButtonWidth = 100.0f;
inline constexpr float kUnitButtonHeight = 116.0f;

// The roster's unit kinds in slot order. Slots 0 (gold miner), 1 (basic soldier), 2 (goblin)
// and 6 (robot) have fixed roles; the campaign offers at most nine slots.
inline constexpr UnitTypes kPlayerRosterKinds[] = {
    UnitTypes::GoldMiner, UnitTypes::UnarmedKnight, UnitTypes::Goblin,
    UnitTypes::Giant,     UnitTypes::Archer,        UnitTypes::ShieldKnight,
    UnitTypes::Bot,       UnitTypes::Wizard,        UnitTypes::Cavalry,
};

// Registers the player's unit templates ("PlayerUnits/" + kind, for the roster's kinds), the
// unit button template and the new-unit effect. Called from the battle scene's registration.
void RegisterPlayerRosterTemplates();

// The roster: per slot its template, price and build time from the unit table, and a button
// picture in the unit's colour that names the kind's portrait. A template that is not registered is one log line and an
// empty slot template (the slot can be bought, and nothing comes out).
std::vector<Troop> BuildPlayerRoster();

// Writes the unit's name under the top edge of a unit button, read from the picture the
// production queue gives the button (its sprite is named after the unit kind).
class UnitButtonLabel final : public engine::Component {
public:
    engine::Text* label = nullptr;

    // The player's word for a roster kind; the kind's own name for any other.
    static std::string DisplayName(const std::string& kindName);

protected:
    void Start() override;
};

// Shades a unit button while the player's gold does not cover its price, so what can be
// bought now stands out. Only a look: a press still reaches the button (and its warning).
class UnitButtonAffordability final : public engine::Component {
public:
    engine::Ref<engine::GameObject> shade;  // shown while the unit is too dear

protected:
    void Update() override;
};

// Lays the children of its interface object out left to right, in sibling order, as the unit
// buttons are appended: each child's left edge at index × (its width + spacing).
class UnitButtonRow final : public engine::Component {
public:
    float spacing = 12.0f;  // canvas units between two buttons

protected:
    void LateUpdate() override;
};

}  // namespace game
