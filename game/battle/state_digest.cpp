/*
 * Turns a battle's state into a 64-bit number. CaptureBattleSnapshot copies the manager's flags
 * and clock, the gold and both unit registries into a plain snapshot; StateDigest rounds the
 * fractional fields to whole steps and feeds the snapshot through one Hasher; FormatDigest prints
 * the result. Order is part of the value: the same units listed in another order, or a field
 * hashed earlier, lead to a different digest.
 */
#include "game/battle/state_digest.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/units/character.h"

namespace game {
namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr double kFineSteps = 1000.0;  // clock and lives: thousandths

class Hasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // The byte goes in before the multiplication, which is what makes this FNV-1a;
            // swapping the two steps would break comparison with digests already recorded.
            _hash ^= bytes[i];
            _hash *= kFnvPrime;
        }
    }
    // Little-endian whatever the machine, so that digests compare across machines.
    void Int(std::int64_t value) {
        auto bits = static_cast<std::uint64_t>(value);
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
        Bytes(bytes, sizeof bytes);
    }
    void Text(const std::string& text) {
        // The length goes first so that neighbouring fields cannot run together: "ab" is hashed as
        // 2, then a, then b.
        Int(static_cast<std::int64_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    std::uint64_t value() const { return _hash; }

private:
    std::uint64_t _hash = kFnvOffset;
};

// Non-finite values (a broken unit) hash as one fixed value instead of undefined casts.
std::int64_t Quantise(double value, double stepsPerUnit) {
    if (!std::isfinite(value)) return INT64_MIN;
    double scaled = std::round(value * stepsPerUnit);
    // A cast beyond the 64-bit range is undefined, so values past 9.0e18, a little under 2^63,
    // become the ends of the range; the low end is one above INT64_MIN, which stays reserved for
    // non-finite input.
    if (scaled > 9.0e18) return INT64_MAX;
    if (scaled < -9.0e18) return INT64_MIN + 1;
    return static_cast<std::int64_t>(scaled);
}

void AddUnits(BattleSnapshot& snapshot, const std::vector<engine::Ref<engine::GameObject>>& units,
              bool enemy) {
    for (const auto& ref : units) {
        if (!ref) continue;
        DigestUnit unit;
        unit.kind = ref->name();
        unit.enemy = enemy;
        unit.position = ref->transform().position();
        // A unit without a Character still counts, with its lives at 0.
        if (const auto* character = ref->GetComponent<Character>()) unit.lives = character->lives;
        snapshot.units.push_back(std::move(unit));
    }
}

}  // namespace

std::uint64_t StateDigest(const BattleSnapshot& snapshot) {
    Hasher hash;
    hash.Int(snapshot.victory ? 1 : 0);
    hash.Int(snapshot.gameOver ? 1 : 0);
    hash.Int(Quantise(snapshot.battleSeconds, kFineSteps));
    hash.Int(snapshot.gold);
    hash.Int(static_cast<std::int64_t>(snapshot.units.size()));
    // About 100 steps per world unit: x = 2.507 scales to 250.7 and is hashed as 251.
    const double positionSteps = 1.0 / kDigestPositionStep;
    for (const DigestUnit& unit : snapshot.units) {
        hash.Text(unit.kind);
        hash.Int(unit.enemy ? 1 : 0);
        hash.Int(Quantise(unit.position.x, positionSteps));
        hash.Int(Quantise(unit.position.y, positionSteps));
        hash.Int(Quantise(unit.position.z, positionSteps));
        hash.Int(Quantise(unit.lives, kFineSteps));
    }
    return hash.value();
}

BattleSnapshot CaptureBattleSnapshot() {
    BattleSnapshot snapshot;
    snapshot.victory = Manager::victory;
    snapshot.gameOver = Manager::gameOver;
    if (Manager* manager = Manager::Instance.get()) snapshot.battleSeconds = manager->time;
    snapshot.gold = GameModel::Gold;
    AddUnits(snapshot, GameModel::PlayerAllUnits, false);
    AddUnits(snapshot, GameModel::EnemyAllUnits, true);
    return snapshot;
}

std::string FormatDigest(std::uint64_t digest) {
    // Room for 16 digits and the closing null; 255 prints as 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

}  // namespace game
