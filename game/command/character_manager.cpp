/*
 * Runs the production queue from purchase to spawn. A button press goes through selectUnit to
 * AddCharacterToBuildQueue, which takes the gold and appends a roster index; each Update then
 * calls through _characterBuildAction, which counts the front entry down, spawns it and starts the
 * next. Badges and button tints are recomputed from buildQueue and GameModel::Gold rather than
 * tracked on their own. The roster, the slider list and the stats list share one index, which is
 * also the button object's name. Start resets all this state, and the buttons follow a moment
 * later.
 */
#include "game/command/character_manager.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text_graphic.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/battle/player_castle_visuals.h"
#include "game/campaign/location_info.h"
#include "game/command/button_stats.h"
#include "game/command/game_sounds.h"
#include "game/command/tutorial_controller.h"

namespace game {

namespace {

constexpr float kMinerReadyPitch = 1.2f;
constexpr float kLowVoiceReadyPitch = 0.7f;
constexpr float kDefaultReadyPitch = 1.0f;
constexpr float kUnitScaleFactor = 2.0f;  // units come out at twice their template's size
const engine::Color kUnaffordableTint{0.7f, 0.7f, 0.7f, 1.0f};

// A missing object is logged and returned as null, so callers store an empty reference and must
// test it before use.
engine::GameObject* FindOrLog(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    if (!object) engine::Log(std::string("CharacterManager: scene object missing: ") + name);
    return object;
}

void SetText(const engine::Ref<engine::GameObject>& object, std::string text) {
    if (!object) return;
    if (auto* label = object->GetComponentInChildren<engine::TextGraphic>(true))
        label->text = std::move(text);
}

void SetOutline(const engine::Ref<engine::Button>& button, bool enabled) {
    if (!button) return;
    if (auto* outline = button->GetComponent<engine::Outline>()) outline->SetEnabled(enabled);
}

}  // namespace

void CharacterManager::Awake() {
    characterParent = &scene().CreateGameObject(kCharacterParentName);
    FindBattlefieldObjects();
}

void CharacterManager::Start() {
    // Every battle begins on defend, and the tactic's listeners hear it.
    GameModel::OnPlayerSelectDefenseInvoke();
    // Set after the announcement above, so a listener that runs during that call does not yet find
    // this manager here.
    Instance = this;

    // The lists and the production state are reset together: IsProductionIdle has to agree with an
    // empty queue, and the two widget lists are refilled from index 0 when the buttons are made.
    buildQueue.clear();
    characterBuildSliders.clear();
    characterButtonStatsList.clear();
    _characterBuildAction = &CharacterManager::ActionNoBuild;

    characterList = FindOrLog(kCharacterListName);
    // Until this call runs the slider and stats lists are empty, so code that indexes them has to
    // check their own size and not just the roster's.
    Invoke(&CharacterManager::addCharacterButtons, kAddButtonsDelaySeconds);

    goldText = FindOrLog(kGoldTextName);
    addedGoldText = FindOrLog(kAddedGoldTextName);
    if (addedGoldText) addedGoldText->SetActive(false);
    goldWarning = FindOrLog(kGoldWarningName);
    if (goldWarning) goldWarning->SetActive(false);

    bombRange = engine::GameObject::Find(kBombRangeName);
    if (!bombRange) engine::Log(std::string("Battlefield input: scene object missing: ") + kBombRangeName);
    if (bombRange) bombRange->SetActive(false);
    isPlacingBomb = false;
    // The cache is static and outlives a single manager; the reset discards a move press worked
    // out in an earlier battle.
    _moveCacheFrame = -1;
    // The drag rectangle is optional: without it box selection still works, unseen.
    selectionBox = engine::GameObject::Find(kSelectionBoxName);
    if (selectionBox) selectionBox->SetActive(false);
}

// The gold label is written first, so gold that the input or the production step changes later in
// this call shows from the next frame on.
void CharacterManager::Update() {
    SetText(goldText, std::to_string(GameModel::Gold));
    UpdateBattlefieldInput();
    (this->*_characterBuildAction)();
}

// The result lies between 0 and the roster size, so loops up to it can index troops directly. With
// 7 roster entries an offer of 9 gives 7, an offer of -1 gives 0, and a missing location record
// also gives 0.
int CharacterManager::AvailableUnitCount() const {
    if (!GameModel::LocationInfo) return 0;
    const int offered = std::max(0, GameModel::LocationInfo->PlayerAvailableUnitTypes());
    return std::min(offered, static_cast<int>(troops.size()));
}

bool CharacterManager::IsRosterIndex(int index) const {
    return index >= 0 && index < static_cast<int>(troops.size());
}

void CharacterManager::addCharacterButtons() {
    if (GameModel::LocationInfo &&
        GameModel::LocationInfo->PlayerAvailableUnitTypes() > static_cast<int>(troops.size()) &&
        !_loggedRosterTooShort) {
        // The location offers more units than the roster holds: only the roster's get buttons.
        engine::Log("CharacterManager: roster shorter than the location's unit types: " +
                    std::to_string(troops.size()));
        _loggedRosterTooShort = true;
    }
    if (!characterList) return;
    if (!button) {
        engine::Log("CharacterManager: no unit button template");
        return;
    }

    const int count = AvailableUnitCount();
    for (int i = 0; i < count; ++i) {
        Troop& troop = troops[static_cast<std::size_t>(i)];
        // A new child is the parent's last, and keeps its layout relative to the parent.
        engine::GameObject& object = engine::Instantiate(button, &characterList->transform());

        auto* widget = object.GetComponent<engine::Button>();
        auto* image = object.GetComponent<engine::Image>();
        if (auto* outline = object.GetComponent<engine::Outline>()) {
            outline->effectColor = buttonHighlight;
            // The first button starts outlined to match selectedUnit, which starts at 0.
            outline->SetEnabled(i == 0 && highlightSelectedButton);
        }
        if (image) image->sprite = troop.buttonImage;

        // The name carries the roster index: the click handler below parses it back, so renaming a
        // button object changes or breaks what it buys.
        object.SetName(std::to_string(i));
        if (widget) {
            widget->onClick.AddListener([self = engine::Ref<CharacterManager>(this),
                                         pressed = engine::Ref<engine::GameObject>(object)] {
                if (!self || !pressed) return;
                int unit = 0;
                const std::string& name = pressed->name();
                const auto [end, error] =
                    std::from_chars(name.data(), name.data() + name.size(), unit);
                // from_chars stops at the first character that is not part of a number without
                // reporting an error, so the comparison of end is what refuses a name such as
                // "3x". An empty name is caught by the error code.
                if (error != std::errc() || end != name.data() + name.size()) {
                    engine::Log("CharacterManager: unit button name is not a number: " + name);
                    return;
                }
                self->selectUnit(unit);
            });
        } else {
            engine::Log("CharacterManager: unit button template has no Button");
        }

        auto* slider = object.GetComponentInChildren<engine::Slider>(true);
        auto* stats = object.GetComponentInChildren<buttonStats>(true);
        // Both entries are added even when the component was not found. Skipping one would shift
        // the index of the buttons after it, and their progress and badges would land on the wrong
        // unit.
        characterBuildSliders.emplace_back(slider);
        characterButtonStatsList.emplace_back(stats);
        if (stats && stats->BuildQueueVisuals) stats->BuildQueueVisuals->SetActive(false);
        if (slider) slider->gameObject().SetActive(false);

        if (auto* price = object.GetComponentInChildren<engine::TextGraphic>(true))
            price->text = std::to_string(troop.troopCosts);

        // Null when the template has no Button; the outline and tint code skips such an entry.
        troop.button = widget;
    }
}

void CharacterManager::selectUnit(int unit) {
    if (!IsRosterIndex(unit)) {
        engine::Log("CharacterManager: no roster entry " + std::to_string(unit));
        return;
    }
    if (highlightSelectedButton) {
        const int count = AvailableUnitCount();
        for (int i = 0; i < count; ++i)
            SetOutline(troops[static_cast<std::size_t>(i)].button, false);
        // The interface's current selection is the button the pointer just released on.
        if (auto* events = engine::EventSystem::current())
            if (auto* chosen = events->currentSelectedGameObject())
                if (auto* outline = chosen->GetComponent<engine::Outline>())
                    outline->SetEnabled(true);
    }
    // Must be set before the next call, which takes the price from selectedUnit but queues the
    // index it is passed. On this path the two are equal.
    selectedUnit = unit;
    AddCharacterToBuildQueue(unit);
}

void CharacterManager::AddCharacterToBuildQueue(int characterIndex) {
    if (!IsRosterIndex(characterIndex) || !IsRosterIndex(selectedUnit)) {
        engine::Log("CharacterManager: no roster entry " + std::to_string(characterIndex));
        return;
    }
    // The tutorial counts presses, affordable or not.
    if (GameModel::IsFirstMission()) {
        if (characterIndex == kSoldierIndex) ++TutorialController::TrainedSoldiers;
        if (characterIndex == kGoldMinerIndex) ++TutorialController::TrainedGoldMiners;
    }
    // The click sounds before the gold is checked, so a refused purchase is heard as well.
    if (GameSounds::Instance) GameSounds::Instance->PlayButtonSound();

    const std::int32_t price = troops[static_cast<std::size_t>(selectedUnit)].troopCosts;
    // Exactly enough gold is enough: with 50 gold a unit priced 50 is bought and 0 remains.
    if (GameModel::Gold < price) {
        StartRoutine(GoldWarning());
        return;
    }
    GameModel::Gold -= price;
    buildQueue.push_back(characterIndex);

    // Only an idle queue needs starting. While a unit is in production the new entry waits its
    // turn, and a start here would reset the running countdown to its full time.
    if (IsProductionIdle()) NextCharacterBuildStart();
    UpdateBuildQueueVisuals();
    // Comes after both the payment and the push, because the tint depends on the gold left and on
    // what is queued.
    UpdateCharacterButtonsGrey();
}

// Puts the front entry into production without removing it. It stays in buildQueue until it has
// been spawned, so the badge counts the unit being built along with those waiting.
void CharacterManager::NextCharacterBuildStart() {
    if (buildQueue.empty()) return;
    _currentCharacterBuildIndex = buildQueue.front();
    const float buildTime = troops[static_cast<std::size_t>(_currentCharacterBuildIndex)].buildTime;
    _currentCharacterBuildTimeRemaining = buildTime;
    _currentCharacterBuildTimeMax = buildTime;
    _characterBuildAction = &CharacterManager::ActionBuildCharacter;

    // At most one slider is to be visible: all are hidden first, then the one of the unit now in
    // production is shown. The order matters when the same unit is built twice in a row.
    for (auto& slider : characterBuildSliders)
        if (slider) slider->gameObject().SetActive(false);
    const auto current = static_cast<std::size_t>(_currentCharacterBuildIndex);
    if (current < characterBuildSliders.size() && characterBuildSliders[current])
        characterBuildSliders[current]->gameObject().SetActive(true);
    UpdateBuildQueueVisuals();
}

void CharacterManager::ActionBuildCharacter() {
    _currentCharacterBuildTimeRemaining -= engine::Time::deltaTime;
    // The build ends once the remainder drops below zero, not at zero. With a build time of 1 and
    // frames of 0.25 the fourth frame leaves exactly 0 and returns, and the fifth finishes the
    // unit. A build time of 0 finishes on the first frame with a positive deltaTime.
    if (_currentCharacterBuildTimeRemaining >= 0.0f) return;

    // SpawnCharacter takes its unit from selectedUnit, so the finished entry is copied there
    // before the call; it replaces the index of the last press.
    selectedUnit = buildQueue.front();
    SpawnCharacter();
    // The entry is removed even when SpawnCharacter returned without creating a unit, so a roster
    // entry without a template cannot block the queue.
    buildQueue.erase(buildQueue.begin());

    // The next unit starts from its full build time: this frame's overshoot is not carried over.
    if (buildQueue.empty())
        _characterBuildAction = &CharacterManager::ActionNoBuild;
    else
        NextCharacterBuildStart();
    UpdateBuildQueueVisuals();
    // A unit whose last queued copy has just left turns grey here if its price is above the
    // current gold.
    UpdateCharacterButtonsGrey();
}

// Positions without a case of their own, such as 1, 4 and 5, use the soldier call at normal pitch.
// The miner and position 3 draw on the same group at pitches 1.2 and 0.7.
void CharacterManager::PlayReadySound(int rosterIndex) const {
    if (!GameSounds::Instance) return;
    GameSounds& sounds = *GameSounds::Instance;
    switch (rosterIndex) {
        case kRobotIndex: sounds.PlayRobotReadySound(); break;
        case kGoblinIndex: sounds.PlayGoblinReadySound(); break;
        case kGoldMinerIndex: sounds.PlaySoldierReadySound(kMinerReadyPitch); break;
        case kLowVoiceIndex: sounds.PlaySoldierReadySound(kLowVoiceReadyPitch); break;
        default: sounds.PlaySoldierReadySound(kDefaultReadyPitch); break;
    }
}

void CharacterManager::SpawnCharacter() {
    if (Manager::gameOver) return;
    if (!IsRosterIndex(selectedUnit)) {
        engine::Log("CharacterManager: no roster entry " + std::to_string(selectedUnit));
        return;
    }
    // After a victory units still come out, only without their ready call.
    if (!Manager::victory) PlayReadySound(selectedUnit);

    const Troop& troop = troops[static_cast<std::size_t>(selectedUnit)];
    const auto current = static_cast<std::size_t>(_currentCharacterBuildIndex);
    // When the queue runs empty NextCharacterBuildStart is not called to hide the sliders, so this
    // one is hidden here, before the template check can return.
    if (current < characterBuildSliders.size() && characterBuildSliders[current])
        characterBuildSliders[current]->gameObject().SetActive(false);
    if (!troop.deployableTroops) {
        engine::Log("CharacterManager: roster entry has no unit template: " +
                    std::to_string(selectedUnit));
        return;
    }

    glm::vec3 gate{0.0f};
    if (PlayerCastleVisuals::Instance && PlayerCastleVisuals::Instance->GatePosPlayer)
        gate = PlayerCastleVisuals::Instance->GatePosPlayer->position();
    else
        engine::Log("CharacterManager: no player gate; the unit comes out at the origin");

    // The template's own rotation is passed on so that placing the unit at the gate does not
    // replace it.
    const glm::quat ownRotation = troop.deployableTroops->Peek().transform().localRotation;
    engine::GameObject& unit = engine::Instantiate(troop.deployableTroops, gate, ownRotation);
    // glm::quat takes w first, so this is the identity rotation.
    if (newUnitEffect) engine::Instantiate(newUnitEffect, gate, glm::quat{1.0f, 0.0f, 0.0f, 0.0f});

    if (characterParent) unit.transform().SetParent(&characterParent->transform());
    unit.transform().localScale *= kUnitScaleFactor;

    // The second argument is true only for the roster's miner position.
    GameModel::AddPlayerTroop(unit.transform(), selectedUnit == kGoldMinerIndex);
}

// Recounts the whole queue instead of adjusting counters, so it can be called after any change.
// With buildQueue {1, 0, 1} badge 1 shows 2, badge 0 shows 1 and the other badges are hidden. The
// limit also covers the time before the buttons exist, when the stats list is still empty.
void CharacterManager::UpdateBuildQueueVisuals() {
    const int count =
        std::min(AvailableUnitCount(), static_cast<int>(characterButtonStatsList.size()));
    for (int i = 0; i < count; ++i) {
        const auto& stats = characterButtonStatsList[static_cast<std::size_t>(i)];
        if (!stats) continue;
        const auto queued = std::count(buildQueue.begin(), buildQueue.end(), i);
        if (stats->BuildQueueVisuals) stats->BuildQueueVisuals->SetActive(queued > 0);
        if (stats->BuildQueueText) stats->BuildQueueText->text = std::to_string(queued);
    }
}

// A button goes grey only when its price can't be paid and none of its unit is queued. With 30
// gold and a price of 50 it stays white while one is in the queue. Only the colour changes: a grey
// button can still be pressed and leads to the gold warning.
void CharacterManager::UpdateCharacterButtonsGrey() {
    const int count = AvailableUnitCount();
    for (int i = 0; i < count; ++i) {
        const Troop& troop = troops[static_cast<std::size_t>(i)];
        if (!troop.button) continue;
        auto* image = troop.button->GetComponent<engine::Image>();
        if (!image) continue;
        const bool queued = std::find(buildQueue.begin(), buildQueue.end(), i) != buildQueue.end();
        image->color = (GameModel::Gold >= troop.troopCosts || queued) ? engine::Color::white
                                                                       : kUnaffordableTint;
    }
}

void CharacterManager::AddGold(int amount, bool showNotification) {
    GameModel::Gold += amount;
    UpdateCharacterButtonsGrey();
    // Stored before the routine starts, because AddedGoldText reads the amount from here.
    amountAdded = amount;
    if (showNotification) StartRoutine(AddedGoldText());
}

float CharacterManager::CurrentBuildProgress() const {
    // A build time of 0 would divide by zero: such a unit is as good as finished.
    if (_currentCharacterBuildTimeMax <= 0.0f) return 1.0f;
    // A build of 4 seconds with 1 second left gives 1 - 1/4 = 0.75.
    return 1.0f - _currentCharacterBuildTimeRemaining / _currentCharacterBuildTimeMax;
}

bool CharacterManager::IsProductionIdle() const {
    return _characterBuildAction == &CharacterManager::ActionNoBuild;
}

engine::Routine CharacterManager::GoldWarning() {
    if (!goldWarning) co_return;
    if (goldWarning->activeSelf()) co_return;  // a warning already showing is not restarted
    goldWarning->SetActive(true);
    co_await engine::WaitForSeconds{kGoldWarningSeconds};  // game time: stands still while paused
    // Tested again because the label can disappear during the wait.
    if (goldWarning) goldWarning->SetActive(false);
}

// Notices share one label and do not extend each other. If a second starts 0.5 s after the first,
// its amount replaces the old one, and the first routine hides the label at 0.7 s, after the new
// amount has shown for 0.2 s.
engine::Routine CharacterManager::AddedGoldText() {
    if (!addedGoldText) co_return;
    SetText(addedGoldText, "+" + std::to_string(amountAdded));
    addedGoldText->SetActive(true);
    // A later notice shows its own amount; the first one to end hides the label.
    co_await engine::WaitForSeconds{kAddedGoldTextSeconds};
    if (addedGoldText) addedGoldText->SetActive(false);
}

}  // namespace game
