// The opponent: releases its units one after another from its spawn point. Each unit's kind
// is drawn from `_unitTypes`; it comes out after the kind's build time plus a random extra
// delay, marked as an opponent unit, twice its template's size and registered in the game
// model. The opponent announces the defensive tactic once when it starts and never changes
// it: its units go over to the attack each on its own timer. It keeps a gold account, but
// production never waits for gold.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/battle/battle_types.h"

namespace game {

class EnemySpawner final : public engine::Component {
public:
    static constexpr const char* kSpawnPositionTag = "Enemy spawn position";
    static constexpr const char* kEnemiesName = "Enemies";
    static constexpr float kStartGold = 100.0f;
    static constexpr float kUnitScaleFactor = 2.0f;   // units come out at twice their template's size
    static constexpr float kFirstMissionSlowdown = 2.0f;

    // The opponent's gold: set to 100 when a spawner starts, lowered by every unit released,
    // raised by the deliveries of opponent gold miners. Nothing decides anything by it.
    static inline float Gold = 0.0f;
    // The running opponent; published when it starts.
    static inline engine::Ref<EnemySpawner> Instance;

    // --- settings of the battle's opponent ---
    // The kinds built; each draw picks one entry, so a kind listed twice comes twice as often.
    std::vector<UnitTypes> _unitTypes;
    // Position and rotation of new units, and where opponent gold miners deliver. When left
    // absent, the first object tagged "Enemy spawn position" is taken when the spawner wakes.
    engine::Ref<engine::GameObject> _spawnPos;
    float _timerBuildAddMin = 7.0f;   // seconds: bounds of the extra delay, both included
    float _timerBuildAddMax = 14.0f;
    // 0: the units are registered as gold collectors; any other index: as troops.
    int _enemyIndex = 0;

    // The object "Enemies" that holds every opponent unit; made when the spawner wakes.
    engine::Ref<engine::GameObject> enemyParent;

    // Releases the unit in production at once (the timer does not restart by itself).
    void SpawnUnit();
    // Draws the next kind and its timer. With an empty kind list nothing is in production.
    void StartBuildNextUnit();

    // --- running state, read by tests and tools ---
    bool HasUnitInProduction() const { return _hasCurrentUnit; }
    const UnitInfo& currentUnitInfo() const { return _currentUnitInfo; }
    float timerToSpawn() const { return _timerToSpawn; }

protected:
    // Makes "Enemies" and finds the spawn point when none is configured: objects of the scene
    // (or template) it was built with exist by now.
    void Awake() override;
    // Resets the opponent's gold and unit lists, begins the first unit, publishes Instance and
    // announces Defend. The unit catalogue must be built before (the battle manager's start).
    void Start() override;
    // Counts the timer down; when it has run out, releases the unit and begins the next one.
    // The overshoot is not carried over, so one frame releases one unit at most.
    void Update() override;

private:
    engine::Transform& SpawnTransform();   // the spawn point, else the spawner itself

    UnitInfo _currentUnitInfo;
    bool _hasCurrentUnit = false;
    float _timerToSpawn = 0.0f;
};

}  // namespace game
