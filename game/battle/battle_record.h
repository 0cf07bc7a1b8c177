// What happened in a battle, for the results card: the battle time, units trained and lost,
// enemies killed, gold earned, and once a second of battle both sides' army sizes and castle
// strengths. It only reads the game model and the castles; it changes nothing, so battles
// replay the same with or without it. One per battle scene.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class BattleRecord final : public engine::Component {
public:
    static constexpr float kSampleSeconds = 1.0f;  // game time between two samples

    struct Sample {
        int playerUnits = 0;
        int enemyUnits = 0;
        float playerCastle = 0.0f;  // 0 .. 1 of the castle's strength at the start
        float enemyCastle = 0.0f;
    };

    static inline engine::Ref<BattleRecord> Instance;

    float battleSeconds() const { return _seconds; }
    int unitsTrained() const { return _unitsTrained; }
    int unitsLost() const { return _unitsLost; }
    int enemiesKilled() const;
    std::int64_t goldEarned() const { return _goldEarned; }
    const std::vector<Sample>& samples() const { return _samples; }

    // One step of the record: the time passed and what the game model shows now (public for
    // the tests, which drive it with made-up armies).
    void Observe(float deltaSeconds);

protected:
    void Start() override;   // the manager has reset the game model by now
    void Update() override;  // stops counting once the round is decided

private:
    Sample Now() const;

    float _seconds = 0.0f;
    float _sinceSample = 0.0f;
    // The player's units alive at the last look, with their addresses (the set of them is
    // kept, not rebuilt each frame); an address leaves the set as soon as its handle reads as
    // gone, so a new unit at a reused address still counts as new.
    struct Alive {
        engine::Ref<engine::GameObject> unit;
        const engine::GameObject* address;
    };
    std::vector<Alive> _alive;
    std::unordered_set<const engine::GameObject*> _aliveSet;
    int _unitsTrained = 0;
    int _unitsLost = 0;
    std::int32_t _lastGold = 0;
    std::int64_t _goldEarned = 0;
    float _playerCastleStart = 0.0f;
    float _enemyCastleStart = 0.0f;
    std::vector<Sample> _samples;
};

}  // namespace game
