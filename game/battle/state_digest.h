// A short fingerprint of where a battle stands: its outcome, its clock, the player's gold and
// every living unit's kind, side, position and lives. Two runs that reach the same state give
// the same digest, so a recorded battle and its replay can be compared by one number. The
// battle simulator and the game's replay playback share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

struct DigestUnit {
    std::string kind;  // the unit's object name
    bool enemy = false;
    glm::vec3 position{0.0f};
    float lives = 0.0f;
};

struct BattleSnapshot {
    bool victory = false;
    bool gameOver = false;
    float battleSeconds = 0.0f;  // the battle manager's clock
    std::int32_t gold = 0;
    std::vector<DigestUnit> units;  // in registry order: player units first, then the opponent's
};

// Positions count in steps of this many world units, lives and the clock in steps of
// 1/1000: float noise below that does not change the digest, a real difference does.
inline constexpr float kDigestPositionStep = 0.01f;

// FNV-1a over the snapshot's quantised fields, in the order given.
std::uint64_t StateDigest(const BattleSnapshot& snapshot);

// The running battle as the digest sees it: the manager's flags and clock, GameModel::Gold and
// the living units of both sides' registries (dead handles skipped). Outside a battle: an
// empty snapshot with the flags and gold as they stand.
BattleSnapshot CaptureBattleSnapshot();

// 16 lower-case hex digits.
std::string FormatDigest(std::uint64_t digest);

}  // namespace game
