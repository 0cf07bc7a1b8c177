/*
 * Gathers a battle's counters by comparing the game model with what it showed at the previous
 * look. Start takes the baselines (gold and both castle strengths) before the first sample,
 * because Now divides by them. Update then feeds the frame time to Observe until victory or
 * defeat.
 */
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
    // A start strength of 0 gives 0 instead of a division by zero; 150 of 200 gives 0.75, and
    // anything above the start is capped at 1.
    auto share = [](float now, float start) { return start > 0.0f ? std::clamp(now / start, 0.0f, 1.0f) : 0.0f; };
    return {living(GameModel::PlayerAllUnits), living(GameModel::EnemyAllUnits),
            share(Manager::CastleStrength(Castle::kPlayerCastleTag), _playerCastleStart),
            share(Manager::CastleStrength(Castle::kEnemyCastleTag), _enemyCastleStart)};
}

void BattleRecord::Observe(float deltaSeconds) {
    // Spending only lowers the gold, so a rise since the last frame is income.
    if (GameModel::Gold > _lastGold) _goldEarned += GameModel::Gold - _lastGold;
    _lastGold = GameModel::Gold;

    std::erase_if(_alive, [this](const Alive& alive) {
        if (alive.unit) return false;
        ++_unitsLost;
        _aliveSet.erase(alive.address);
        return true;
    });
    for (const auto& unit : GameModel::PlayerAllUnits) {
        const engine::GameObject* address = unit.get();
        // The insert fails for an address already held, so a unit seen earlier or listed twice is
        // not counted again.
        if (!address || !_aliveSet.insert(address).second) continue;
        _alive.push_back({unit, address});
        ++_unitsTrained;
    }

    // Zero, negative or NaN time still updates the counts above, but adds no time and no sample.
    if (!(deltaSeconds > 0.0f)) return;
    _seconds += deltaSeconds;
    _sinceSample += deltaSeconds;
    if (_sinceSample >= kSampleSeconds) {
        // Keeps the remainder: 1.02 leaves 0.02 towards the next sample. A longer step is caught
        // up one sample per call.
        _sinceSample -= kSampleSeconds;
        _samples.push_back(Now());
    }
}

}  // namespace game
