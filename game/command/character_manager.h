// The player's production queue and gold display in the battle scene (one per scene). A press
// of a unit button pays the unit's price at once and appends it to a single queue; the queue
// builds one unit at a time and each finished unit comes out at the player's gate. Gold income
// from miners and the battle manager's trickle comes in through AddGold. The same per-frame
// handler also carries the battlefield input (battlefield_input.cpp): tap deployment, the bomb
// and selection mode.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"
#include "engine/ui/slider.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include "game/battle/battle_types.h"

namespace game {

class buttonStats;
class Character;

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

    // Battlefield input: objects and tags of the scene's contract.
    static constexpr const char* kSelectButtonName = "Character selection button";
    static constexpr const char* kTargetName = "target";
    static constexpr const char* kBombRangeName = "Bomb range";
    static constexpr const char* kSelectionBoxName = "Selection box";
    static constexpr const char* kBattleGroundTag = "Battle ground";
    static constexpr const char* kKnightTag = "Knight";
    static constexpr const char* kEnemyTag = "Enemy";
    static constexpr const char* kExplosionPath = "Game/Explosion";
    static constexpr float kBombRangeHeight = 75.0f;      // world y of the aiming light
    static constexpr float kExplosionRaise = 3.0f;        // the explosion appears above the hit
    static constexpr float kSelectionDragPixels = 12.0f;  // a press that moves farther is a box
    static constexpr float kTapPickPixels = 40.0f;        // a tap this close on screen picks a unit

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

    // --- battlefield input ---
    // Selection mode is on. Static: it lives for the whole run and a battle left in selection
    // mode hands it on to the next one.
    static inline bool selectionMode = false;
    // "target": the move destination's marker; hidden at set-up and when selection mode goes off.
    static inline engine::Ref<engine::GameObject> target;
    static inline glm::vec3 clickedPos{0.0f};  // the last move destination a unit was sent to
    engine::Ref<engine::GameObject> selectButton;  // "Character selection button"
    std::vector<engine::Ref<engine::GameObject>> knights;  // the player's units, this frame
    bool isPlacingBomb = false;                // the player is aiming the bomb
    engine::Ref<engine::GameObject> bombRange;  // "Bomb range": a spot light over the aim
    // The bomb's size: kills within half of it (world units); the marker's cone angle (degrees).
    float BombRange = 20.0f;
    engine::Ref<engine::GameObject> selectionBox;  // "Selection box": the drag rectangle

    // Toggles selection mode (the selection button, the space key, the overlay's deploy switch).
    void selectCharacters();
    // The bomb button: the next press on the field drops the bomb there.
    void placeBomb();

    // Asked by a unit in its own frame: whether this frame brings a move order for it (it is
    // selected, selection mode is on, and a move press hit the ground: the secondary button
    // without the overlay, the primary one with the overlay's move selection on). On a hit the
    // marker "target" goes to the point and clickedPos is stored. One ray per frame for all units.
    static bool PointedMoveDestination(const Character& unit, glm::vec3& destination);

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
    // state.
    void UpdateBattlefieldInput();
    void FindBattlefieldObjects();  // when created: the selection button and "target"
    void DeployAt(const glm::vec3& point, const glm::vec3& normal);
    void DropBomb(const glm::vec3& point);
    void UpdateSelection(bool hasHit, engine::GameObject* hitObject, const glm::vec3& hitPoint,
                         bool pressed, bool overUi);
    Character* KnightNearScreenPoint(glm::vec2 screenPoint) const;
    void ShowSelectionBox(glm::vec2 from, glm::vec2 to);
    void SelectInBox(glm::vec2 from, glm::vec2 to);
    void SendSelectedTo(const glm::vec3& point);
    void ClearSelectionMarks();
    void ShowSelectedMarks();
    void PlayReadySound(int rosterIndex) const;
    bool IsRosterIndex(int index) const;

    engine::Routine GoldWarning();
    engine::Routine AddedGoldText();

    BuildAction _characterBuildAction = &CharacterManager::ActionNoBuild;
    std::int32_t _currentCharacterBuildIndex = 0;
    float _currentCharacterBuildTimeRemaining = 0.0f;
    float _currentCharacterBuildTimeMax = 0.0f;
    bool _loggedRosterTooShort = false;
    bool _loggedNoCamera = false;
    // A press that began in selection mode, away from the interface: where, and on what.
    bool _selectionPressHeld = false;
    bool _selectionDragging = false;
    glm::vec2 _selectionPressScreen{0.0f};
    // This frame's move press, worked out by the first unit that asks.
    static inline long _moveCacheFrame = -1;
    static inline bool _moveCacheHit = false;
    static inline glm::vec3 _moveCachePoint{0.0f};
};

}  // namespace game
