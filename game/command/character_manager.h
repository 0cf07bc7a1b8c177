// The player's production queue and gold display in the battle scene (one per scene). A press
// of a unit button pays the unit's price at once and appends it to a single queue; the queue
// builds one unit at a time and each finished unit comes out at the player's gate. Gold income
// from miners and the battle manager's trickle comes in through AddGold. The same per-frame
// handler later carries the battlefield input (see UpdateBattlefieldInput).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/ui/slider.h"
#include "game/battle/battle_types.h"

namespace game {

class buttonStats;

class CharacterManager final : public engine::Component {
public:
    // Object names the component creates or finds: part of the battle scene's contract.
    static constexpr const char* kCharacterParentName = "Characters";
    static constexpr const char* kCharacterListName = "Character buttons";
    static constexpr const char* kGoldTextName = "gold text";
    static constexpr const char* kAddedGoldTextName = "added gold text";
    static constexpr const char* kGoldWarningName = "gold warning";

    // Fixed roles of roster positions.
    static constexpr int kGoldMinerIndex = 0;
    static constexpr int kSoldierIndex = 1;
    static constexpr int kGoblinIndex = 2;
    static constexpr int kLowVoiceIndex = 3;
    static constexpr int kRobotIndex = 6;

    static constexpr float kAddButtonsDelaySeconds = 0.02f;
    static constexpr float kGoldWarningSeconds = 2.0f;
    static constexpr float kAddedGoldTextSeconds = 0.7f;

    // Published in Start; absent before the battle scene starts and after it unloads.
    static inline engine::Ref<CharacterManager> Instance;

    // --- scene settings ---
    // The roster: one slot per unit button; a location offers the first
    // LocationInfo::PlayerAvailableUnitTypes of them. `button` is filled in here.
    std::vector<Troop> troops;
    // A unit button: an image with an Outline, a price text (the first Text under it), a
    // progress slider and a buttonStats somewhere under it.
    engine::PrefabRef button;
    engine::Color buttonHighlight = engine::Color::white;  // outline colour of every unit button
    bool highlightSelectedButton = false;                  // outline the unit button pressed last
    engine::PrefabRef newUnitEffect;  // played where a unit comes out; may be absent

    // --- running state ---
    std::vector<std::int32_t> buildQueue;  // roster indices by purchase; [0] is in production
    std::vector<engine::Ref<engine::Slider>> characterBuildSliders;  // in button order
    std::vector<engine::Ref<buttonStats>> characterButtonStatsList;  // in button order
    std::int32_t selectedUnit = 0;                                   // the roster index chosen last
    std::int32_t amountAdded = 0;                                    // amount of the last AddGold

    engine::Ref<engine::GameObject> characterParent;  // "Characters": parent of the new units
    engine::Ref<engine::GameObject> characterList;    // "Character buttons"
    engine::Ref<engine::GameObject> goldText;
    engine::Ref<engine::GameObject> addedGoldText;
    engine::Ref<engine::GameObject> goldWarning;

    // The click of unit button `unit`: highlight it, remember the choice, queue the unit.
    void selectUnit(int unit);
    // Pays and queues the unit, or shows the gold warning when the price can't be paid.
    void AddCharacterToBuildQueue(int characterIndex);
    // The unit of `selectedUnit` comes out at the player's gate (nothing after a defeat).
    void SpawnCharacter();
    // Adds to GameModel::Gold, retints the buttons and, with `showNotification`, shows "+amount".
    void AddGold(int amount, bool showNotification);
    // 1 - remaining / full build time of the unit in production (1 for a build time of 0).
    float CurrentBuildProgress() const;
    // Production is idle: the production state is ActionNoBuild.
    bool IsProductionIdle() const;
    // Units the location offers: its PlayerAvailableUnitTypes, never more than the roster.
    int AvailableUnitCount() const;

protected:
    // Creates "Characters", so that units can be parented from the first frame on.
    void Awake() override;
    // Announces the defensive tactic, publishes Instance, finds the gold display and schedules
    // the unit buttons. Needs the interface objects active; the mission record may still be
    // missing (the buttons are made 0.02 s later, when the battle manager has started).
    void Start() override;
    void Update() override;

private:
    using BuildAction = void (CharacterManager::*)();

    void addCharacterButtons();
    void NextCharacterBuildStart();
    void ActionNoBuild() {}
    void ActionBuildCharacter();
    void UpdateBuildQueueVisuals();
    void UpdateCharacterButtonsGrey();
    // The battlefield input's part of the frame: between the gold count and the production
    // state. Empty until the battlefield input is added.
    void UpdateBattlefieldInput() {}
    void PlayReadySound(int rosterIndex) const;
    bool IsRosterIndex(int index) const;

    engine::Routine GoldWarning();
    engine::Routine AddedGoldText();

    BuildAction _characterBuildAction = &CharacterManager::ActionNoBuild;
    std::int32_t _currentCharacterBuildIndex = 0;
    float _currentCharacterBuildTimeRemaining = 0.0f;
    float _currentCharacterBuildTimeMax = 0.0f;
    bool _loggedRosterTooShort = false;
};

}  // namespace game
