/*
 * Feeds BattleStats hand-made snapshots, each with the time since the one before, and reads the
 * results from the captured log. A fight is found by comparing a snapshot with its predecessor, so
 * the order of the Observe calls matters and the first call can't count as fighting.
 */
#include "game/battle/battle_stats.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace game {
namespace {

using Field = BattleStats::Field;

// Two frames of a battle: whether the second counts as the first fight. Losses count only
// against a side whose opponent had units on the field.
TEST(BattleStatsTest, AFightIsALossWhileTheOtherSideHasUnits) {
    struct Case {
        const char* name;
        Field before, after;
        bool fight;
    };
    // The numbers are player units, enemy units, their summed lives in the same order, then the
    // player's and the enemy's castle.
    const Case cases[] = {
        {"units of both sides, an enemy unit hurt", {2, 1, 20, 10, 500, 500}, {2, 1, 20, 8, 500, 500}, true},
        {"a player unit killed", {2, 1, 20, 10, 500, 500}, {1, 1, 10, 10, 500, 500}, true},
        {"the enemy castle hit by a player unit", {1, 0, 10, 0, 500, 500}, {1, 0, 10, 0, 500, 490}, true},
        {"no enemy, a player unit gone", {2, 0, 20, 0, 500, 500}, {1, 0, 10, 0, 500, 500}, false},
        {"units come out, nothing lost", {1, 1, 10, 10, 500, 500}, {2, 2, 20, 20, 500, 500}, false},
        {"a castle falls with no player unit", {0, 1, 0, 10, 500, 500}, {0, 1, 0, 10, 500, 400}, false},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        BattleStats stats;
        stats.Observe(0.5f, c.before);
        stats.Observe(0.5f, c.after);
        EXPECT_EQ(log.Contains("Battle fight: first at 1.0 s"), c.fight) << c.name;
        // The same snapshot again shows no new loss, so a second fight line must not appear.
        stats.Observe(0.5f, c.after);
        EXPECT_LE(log.Count("Battle fight:"), 1) << c.name;
    }
}

TEST(BattleStatsTest, TheSummaryAddsUpTimeFightingAndTheMostUnits) {
    engine::LogCapture log;
    BattleStats stats;
    stats.Observe(1.0f, {3, 2, 30, 20, 500, 500});
    stats.Observe(1.0f, {4, 2, 40, 15, 500, 500});   // fighting
    stats.Observe(1.0f, {2, 5, 20, 50, 500, 500});   // fighting: the player lost units
    // A frame of zero length adds nothing to either time. The maxima come from different frames: 4
    // player units in the second, 5 enemy units in the third.
    stats.Observe(0.0f, {2, 5, 20, 50, 500, 500});   // paused
    stats.Report();
    EXPECT_TRUE(log.Contains("Battle summary: 3.0 s played, 2.0 s of fighting, most units 4 player and 5 enemy"))
        << log.Lines().back();
}

}  // namespace
}  // namespace game
