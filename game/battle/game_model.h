// The one place where the parts of a battle and the campaign meet: the battle's shared state
// (gold, tactics, the registries of living units and gold nuggets, the mission being played),
// the events that announce tactic changes, mission presses and the end of a round, and the
// player's persisted progress. Purely static: it lives for the whole run and survives scene
// changes; StartGame resets the per-battle part when a battle begins.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/battle/battle_types.h"

namespace engine {
class Sprite;   // engine/render
}  // namespace engine

namespace game {

class GoldResource;   // game/units: a gold nugget on the battlefield
class LocationInfo;   // game/campaign

class GameModel {
public:
    GameModel() = delete;

    // A callback without arguments or result. Each event below is a copy-on-write list of
    // them: firing walks the list as it was when firing began, so a handler may unsubscribe
    // itself (or others) without disturbing the walk.
    using GameEvent = engine::Delegate;

    // --- events (Subscribe / Unsubscribe take a GameEvent) ---
    static inline engine::Event OnPlayerTacticChange;
    static inline engine::Event OnPlayerAttackStart;     // PlayerTactic is Attack when it fires
    static inline engine::Event OnPlayerDefenseStart;    // PlayerTactic is Defend when it fires
    static inline engine::Event OnOpponentTacticChange;
    static inline engine::Event OnOpponentAttackStart;   // OpponentTactic is Attack
    static inline engine::Event OnOpponentDefenseStart;  // OpponentTactic is Defend
    static inline engine::Event OnPressMission;
    static inline engine::Event OnRoundOver;

    // --- the battle's shared state ---
    static inline std::int32_t Gold = 0;   // the player's gold
    static inline TacticTypes PlayerTactic = TacticTypes::Defend;
    static inline TacticTypes OpponentTactic = TacticTypes::Defend;

    // Registries of non-owning handles. Entries of destroyed objects stay until the next
    // StartGame: anything that does more than count them treats a dead handle as absent.
    // The lists exist (empty) from the start of the run, so a registration before the first
    // StartGame is kept until that StartGame rather than lost or fatal.
    static inline std::vector<engine::Ref<GoldResource>> GoldResources;
    static inline std::vector<engine::Ref<engine::Transform>> PlayerGoldCollectors;
    static inline std::vector<engine::Ref<engine::Transform>> PlayerTroops;
    static inline std::vector<engine::Ref<engine::GameObject>> PlayerAllUnits;
    static inline std::vector<engine::Ref<engine::Transform>> EnemyGoldCollectors;
    static inline std::vector<engine::Ref<engine::Transform>> EnemyTroops;
    static inline std::vector<engine::Ref<engine::GameObject>> EnemyAllUnits;
    // Counts the changes made to the unit lists through the operations below, for the unit
    // searches' spatial index.
    static inline std::uint64_t UnitListsVersion = 0;

    // The mission being played; absent until the map (or the battle's fallback) sets one.
    static inline std::shared_ptr<game::LocationInfo> LocationInfo;
    // The picture of the location button last pressed on the map; may be absent.
    static inline std::shared_ptr<engine::Sprite> EnemyHouseSprite;
    // Index of the mission within its zone; with LastPlayedZone 0 and this 0: the first mission.
    static inline std::int32_t CurrentLocationIndex = 0;
    static inline std::int32_t LastPlayedLocationIndex = 0;
    // Attackers make for the enemy castle instead of enemy units.
    static inline bool PlayerAttackBase = false;
    // The map screen has reported this run's launch.
    static inline bool LoggedAppLaunch = false;

    // --- persisted progress: every read and write goes straight to the preference store ---
    static constexpr const char* FIRST_LAUNCH = "FIRST_LAUNCH";
    static constexpr const char* FIRST_MISSION_PRESSED = "FIRST_MISSION_PRESSED";
    static constexpr const char* TUTORIAL_FINISHED = "TUTORIAL_FINISHED";
    static constexpr const char* PROGRESS = "PROGRESS";
    static constexpr const char* AFTERMISSIONS = "AFTERMISSIONS";
    static constexpr const char* LAST_PLAYED_ZONE = "LAST_PLAYED_ZONE";

    // Booleans are stored as 1 and 0 and read as true only for 1.
    static bool FirstLaunch();                 // true when never stored
    static void SetFirstLaunch(bool value);
    static bool FirstMissionPressed();
    static void SetFirstMissionPressed(bool value);
    static bool TutorialFinished();
    static void SetTutorialFinished(bool value);
    static std::int32_t Progress();
    static void SetProgress(std::int32_t value);
    // Stores the value unless the store already holds more: the write of a won battle, which
    // no stale copy of the count can lower.
    static void RaiseProgress(std::int32_t value);
    static std::int32_t AfterMissions();
    static void SetAfterMissions(std::int32_t value);
    static void RaiseAfterMissions(std::int32_t value);   // like RaiseProgress
    static std::int32_t LastPlayedZone();      // 4 is the endless zone
    static void SetLastPlayedZone(std::int32_t value);

    // --- operations ---
    // Resets the per-battle state: gold from the mission record, the player's tactic to
    // Defend and every registry to empty. Fires nothing; OpponentTactic and subscriptions stay.
    static void StartGame();

    // Each sets the side's tactic, then fires its change event, then its start event; also
    // when the tactic was already the chosen one.
    static void OnPlayerSelectAttackInvoke();
    static void OnPlayerSelectDefenseInvoke();
    static void OnOpponentSelectAttackInvoke();
    static void OnOpponentSelectDefenseInvoke();
    static void OnPressMissionInvoke();
    static void OnRoundOverInvoke();

    // Registers a unit by its transform: in the collectors or the troops list by the flag,
    // then its object in the side's all-units list. Registering twice lists it twice.
    static void AddPlayerTroop(engine::Transform& troop, bool isGoldCollector);
    static void AddEnemyTroop(engine::Transform& troop, bool isGoldCollector);
    // Removes the first occurrence from the flag's list, then from the all-units list; an
    // entry that is not there is skipped. A unit registered as collector and removed with the
    // flag false keeps its collectors entry until the next StartGame.
    static void RegisterPlayerTroopDeath(engine::Transform& troop, bool isGoldCollector);
    static void RegisterEnemyTroopDeath(engine::Transform& troop, bool isGoldCollector);

    // The first mission: the first location of the first zone. The tutorial runs in it.
    static bool IsFirstMission() { return CurrentLocationIndex == 0 && LastPlayedZone() == 0; }
};

}  // namespace game
