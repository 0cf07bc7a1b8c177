#include "game/battle/enemy_spawner.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/battle/game_model.h"
#include "game/battle/units_registry.h"
#include "game/units/character.h"

namespace game {

void EnemySpawner::Awake() {
    enemyParent = &scene().CreateGameObject(kEnemiesName);
    if (!_spawnPos) {
        _spawnPos = engine::GameObject::FindWithTag(kSpawnPositionTag);
        if (!_spawnPos)
            engine::Log("EnemySpawner has no spawn position; units come out at the spawner = " +
                        gameObject().name());
    }
}

void EnemySpawner::Start() {
    Gold = kStartGold;
    GameModel::EnemyGoldCollectors = {};
    GameModel::EnemyTroops = {};
    StartBuildNextUnit();
    Instance = this;
    GameModel::OnOpponentSelectDefenseInvoke();
}

void EnemySpawner::Update() {
    if (!_hasCurrentUnit) return;   // an empty kind list: nothing to build, ever
    _timerToSpawn -= engine::Time::deltaTime;
    if (_timerToSpawn < 0.0f) {
        SpawnUnit();
        StartBuildNextUnit();
    }
}

void EnemySpawner::StartBuildNextUnit() {
    _hasCurrentUnit = false;
    if (_unitTypes.empty()) {
        engine::Log("EnemySpawner._unitTypes is empty, no unit to build = " + gameObject().name());
        return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(_unitTypes.size()));
    // A queued draw in a test may lie outside the list; keep it on the list.
    const auto safeIndex =
        static_cast<std::size_t>(index < 0 ? 0 : index) % _unitTypes.size();
    const UnitTypes type = _unitTypes[safeIndex];
    const UnitInfo* info = UnitsRegistry::Find(type);   // logs a kind it has no entry for
    float extraDelay = engine::Random::Range(_timerBuildAddMin, _timerBuildAddMax);
    if (!info) {
        // Nothing to release this round; the timer still runs so production goes on with
        // the next draw instead of stalling.
        _currentUnitInfo = UnitInfo();
    } else {
        _currentUnitInfo = *info;
    }
    _timerToSpawn = extraDelay + static_cast<float>(_currentUnitInfo.BuildTime);
    if (GameModel::IsFirstMission()) _timerToSpawn *= kFirstMissionSlowdown;
    _hasCurrentUnit = true;
}

engine::Transform& EnemySpawner::SpawnTransform() {
    if (_spawnPos) return _spawnPos->transform();
    engine::Log("EnemySpawner has no spawn position; the unit comes out at the spawner = " +
                gameObject().name());
    return transform();
}

void EnemySpawner::SpawnUnit() {
    if (!_hasCurrentUnit || _currentUnitInfo.TemplatePath.empty()) {
        engine::Log("EnemySpawner.SpawnUnit has no unit in production = " + gameObject().name());
        return;
    }
    const UnitInfo info = _currentUnitInfo;
    const engine::PrefabRef prefab = engine::Resources::Load(info.TemplatePath);
    if (!prefab) {
        engine::Log("EnemySpawner has no unit template under the path = " + info.TemplatePath);
        return;
    }
    engine::Transform& spawn = SpawnTransform();
    engine::GameObject& unit = engine::Instantiate(prefab, spawn.position(), spawn.rotation());
    auto* character = unit.GetComponent<Character>();
    if (!character) {
        // Not a unit: it could never be made an opponent, so it does not enter the battle.
        engine::Log("EnemySpawner: the template has no unit behaviour, removed = " +
                    info.TemplatePath);
        engine::Destroy(unit);
        return;
    }

    Gold -= static_cast<float>(info.TroopCosts);   // may go below 0: production never waits
    character->SetIsEnemy();
    character->_targetResourceGatePosition = &spawn;
    unit.transform().localScale *= kUnitScaleFactor;
    if (enemyParent)
        unit.transform().SetParent(&enemyParent->transform());
    else
        engine::Log("EnemySpawner has lost its \"Enemies\" object; the unit stays at the top");
    GameModel::AddEnemyTroop(unit.transform(), _enemyIndex == 0);
}

}  // namespace game
