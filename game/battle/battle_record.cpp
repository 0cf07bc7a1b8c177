#include "game/battle/battle_record.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/battle/castle.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"

namespace game {

void BattleRecord::Start() {
    Instance = this;
    _lastGold = GameModel::Gold;
    _playerCastleStart = Manager::CastleStrength(Castle::kPlayerCastleTag);
    _enemyCastleStart = Manager::CastleStrength(Castle::kEnemyCastleTag);
    _samples.push_back(Now());
}

void BattleRecord::Update() {
    if (Manager::victory || Manager::gameOver) return;
    Observe(engine::Time::deltaTime);
}

int BattleRecord::enemiesKilled() const { return Manager::enemiesKilled; }

BattleRecord::Sample BattleRecord::Now() const {
    auto living = [](const std::vector<engine::Ref<engine::GameObject>>& units) {
        return static_cast<int>(std::count_if(units.begin(), units.end(), [](const auto& u) { return bool(u); }));
    };
    auto share = [](float now, float start) { return start > 0.0f ? std::clamp(now / start, 0.0f, 1.0f) : 0.0f; };
    return {living(GameModel::PlayerAllUnits), living(GameModel::EnemyAllUnits),
            share(Manager::CastleStrength(Castle::kPlayerCastleTag), _playerCastleStart),
            share(Manager::CastleStrength(Castle::kEnemyCastleTag), _enemyCastleStart)};
}

void BattleRecord::Observe(float deltaSeconds) {
    // Spending only lowers the gold, so a rise since the last frame is income.
    if (GameModel::Gold > _lastGold) _goldEarned += GameModel::Gold - _lastGold;
    _lastGold = GameModel::Gold;

    std::erase_if(_alive, [this](const engine::Ref<engine::GameObject>& unit) {
        if (unit) return false;
        ++_unitsLost;
        return true;
    });
    _aliveSet.clear();
    for (const auto& unit : _alive) _aliveSet.insert(unit.get());
    for (const auto& unit : GameModel::PlayerAllUnits) {
        if (!unit || _aliveSet.contains(unit.get())) continue;
        _aliveSet.insert(unit.get());
        _alive.push_back(unit);
        ++_unitsTrained;
    }

    if (!(deltaSeconds > 0.0f)) return;
    _seconds += deltaSeconds;
    _sinceSample += deltaSeconds;
    if (_sinceSample >= kSampleSeconds) {
        _sinceSample -= kSampleSeconds;
        _samples.push_back(Now());
    }
}

}  // namespace game
