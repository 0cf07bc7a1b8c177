/*
 * Implements the shared battle state in two halves. The progress accessors keep no copy in memory,
 * so each call reads or writes the preference store, and a getter supplies a default for a key
 * never stored. The battle half works on static members: StartGame empties the registries, after
 * which the add and death operations keep a role list and an all-units list in step and advance
 * UnitListsVersion. The tactic operations store the new tactic before firing, so handlers can read
 * it from the model.
 */
#include "game/battle/game_model.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/campaign/location_info.h"
#include "kit/bool_prefs.h"

namespace game {

namespace {

// Booleans in the preference store: 1 is true, anything else (2 included) is false.
bool GetBool(const char* key, bool defaultValue) {
    // The default is encoded like a stored value: an absent key with default true gives 1 == 1,
    // with default false 0 == 1.
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

// Setting a once-only flag can never be undone by another copy of the store; clearing one
// (which only tests do) is a plain write.
void SetBool(const char* key, bool value) {
    if (value) kit::BoolPrefs::RaiseToTrue(key);
    else engine::PlayerPrefs::SetInt(key, 0);
}

template <class T>
void RemoveFirst(std::vector<engine::Ref<T>>& list, const engine::Ref<T>& entry) {
    auto it = std::find(list.begin(), list.end(), entry);
    // The check is needed because erasing end() is undefined; erasing a found entry keeps the
    // order of the rest.
    if (it != list.end()) list.erase(it);
}

}  // namespace

bool GameModel::FirstLaunch() { return GetBool(FIRST_LAUNCH, true); }
// Cleared on the first start, so it is the one flag that goes down: a plain write.
void GameModel::SetFirstLaunch(bool value) { engine::PlayerPrefs::SetInt(FIRST_LAUNCH, value ? 1 : 0); }
bool GameModel::FirstMissionPressed() { return GetBool(FIRST_MISSION_PRESSED, false); }
void GameModel::SetFirstMissionPressed(bool value) { SetBool(FIRST_MISSION_PRESSED, value); }
bool GameModel::TutorialFinished() { return GetBool(TUTORIAL_FINISHED, false); }
void GameModel::SetTutorialFinished(bool value) { SetBool(TUTORIAL_FINISHED, value); }
std::int32_t GameModel::Progress() { return engine::PlayerPrefs::GetInt(PROGRESS, 0); }
// Unlike RaiseProgress, this can lower the stored count.
void GameModel::SetProgress(std::int32_t value) { engine::PlayerPrefs::SetInt(PROGRESS, value); }
// A won endless battle passes the current count plus its draw: with 300 stored and 120 drawn, 420
// is offered and stored unless the store has meanwhile passed it.
void GameModel::RaiseProgress(std::int32_t value) { engine::PlayerPrefs::SetIntAtLeast(PROGRESS, value); }
std::int32_t GameModel::AfterMissions() { return engine::PlayerPrefs::GetInt(AFTERMISSIONS, 0); }
void GameModel::SetAfterMissions(std::int32_t value) { engine::PlayerPrefs::SetInt(AFTERMISSIONS, value); }
void GameModel::RaiseAfterMissions(std::int32_t value) { engine::PlayerPrefs::SetIntAtLeast(AFTERMISSIONS, value); }
std::int32_t GameModel::LastPlayedZone() { return engine::PlayerPrefs::GetInt(LAST_PLAYED_ZONE, 0); }
void GameModel::SetLastPlayedZone(std::int32_t value) { engine::PlayerPrefs::SetInt(LAST_PLAYED_ZONE, value); }

void GameModel::StartGame() {
    // Inside this class LocationInfo names the static pointer, not the type, so this tests whether
    // a mission is set.
    if (LocationInfo) {
        Gold = LocationInfo->PlayerStartGold();
    } else {
        // The battle puts a fallback record in place before it starts; without one the
        // battle still starts, with an empty purse.
        engine::Log("GameModel.StartGame without LocationInfo, Gold = 0");
        Gold = 0;
    }
    PlayerTactic = TacticTypes::Defend;
    GoldResources = {};
    PlayerGoldCollectors = {};
    PlayerTroops = {};
    EnemyGoldCollectors = {};
    EnemyTroops = {};
    // Advanced, not reset to 0, so a number seen in an earlier battle does not come round again.
    ++UnitListsVersion;
    PlayerAllUnits = {};
    EnemyAllUnits = {};
}

void GameModel::OnPlayerSelectAttackInvoke() {
    PlayerTactic = TacticTypes::Attack;
    OnPlayerTacticChange.Invoke();
    OnPlayerAttackStart.Invoke();
}

void GameModel::OnPlayerSelectDefenseInvoke() {
    PlayerTactic = TacticTypes::Defend;
    OnPlayerTacticChange.Invoke();
    OnPlayerDefenseStart.Invoke();
}

void GameModel::OnOpponentSelectAttackInvoke() {
    OpponentTactic = TacticTypes::Attack;
    OnOpponentTacticChange.Invoke();
    OnOpponentAttackStart.Invoke();
}

void GameModel::OnOpponentSelectDefenseInvoke() {
    OpponentTactic = TacticTypes::Defend;
    OnOpponentTacticChange.Invoke();
    OnOpponentDefenseStart.Invoke();
}

void GameModel::OnPressMissionInvoke() { OnPressMission.Invoke(); }

void GameModel::OnRoundOverInvoke() { OnRoundOver.Invoke(); }

void GameModel::AddPlayerTroop(engine::Transform& troop, bool isGoldCollector) {
    // The conditional below yields the chosen registry itself, not a copy, so the new entry lands
    // in the shared list.
    ++UnitListsVersion;
    (isGoldCollector ? PlayerGoldCollectors : PlayerTroops).emplace_back(troop);
    PlayerAllUnits.emplace_back(troop.gameObject());
}

void GameModel::AddEnemyTroop(engine::Transform& troop, bool isGoldCollector) {
    ++UnitListsVersion;
    (isGoldCollector ? EnemyGoldCollectors : EnemyTroops).emplace_back(troop);
    EnemyAllUnits.emplace_back(troop.gameObject());
}

void GameModel::RegisterPlayerTroopDeath(engine::Transform& troop, bool isGoldCollector) {
    // Advances even if neither list holds the unit.
    ++UnitListsVersion;
    RemoveFirst(isGoldCollector ? PlayerGoldCollectors : PlayerTroops, engine::Ref<engine::Transform>(troop));
    RemoveFirst(PlayerAllUnits, engine::Ref<engine::GameObject>(troop.gameObject()));
}

void GameModel::RegisterEnemyTroopDeath(engine::Transform& troop, bool isGoldCollector) {
    ++UnitListsVersion;
    RemoveFirst(isGoldCollector ? EnemyGoldCollectors : EnemyTroops, engine::Ref<engine::Transform>(troop));
    RemoveFirst(EnemyAllUnits, engine::Ref<engine::GameObject>(troop.gameObject()));
}

}  // namespace game
