/*
 * Checks that a battle snapshot turns into a digest that changes with the state but not with tiny
 * numeric noise, and that a snapshot can be taken from the running game. The digest tests build
 * snapshots by hand and compare digests only with each other, so no particular value is fixed. The
 * capture test needs a scene, because it lists real objects and lets one of them be destroyed
 * first.
 */
#include "game/battle/state_digest.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "support/scene_test.h"

namespace game {
namespace {

// One unit per side with different values in each field, so that swapping them or changing a side
// cannot give the same snapshot.
BattleSnapshot TwoUnits() {
    BattleSnapshot s;
    s.battleSeconds = 42.5f;
    s.gold = 130;
    s.units.push_back({"GoldMiner", false, {10.0f, 0.0f, 3.0f}, 20.0f});
    s.units.push_back({"Goblin", true, {250.0f, 0.0f, -4.0f}, 35.0f});
    return s;
}

TEST(StateDigestTest, EqualSnapshotsGiveEqualDigests) {
    EXPECT_EQ(StateDigest(TwoUnits()), StateDigest(TwoUnits()));
}

TEST(StateDigestTest, EveryDigestedFieldChangesTheDigest) {
    struct Case {
        const char* what;
        std::function<void(BattleSnapshot&)> change;
    };
    // Each entry changes one thing by a small but meaningful step, such as 0.02 in position or
    // 0.01 seconds. Order counts too: the same units listed the other way round give another
    // digest.
    const Case cases[] = {
        {"victory", [](BattleSnapshot& s) { s.victory = true; }},
        {"game over", [](BattleSnapshot& s) { s.gameOver = true; }},
        {"clock", [](BattleSnapshot& s) { s.battleSeconds += 0.01f; }},
        {"gold", [](BattleSnapshot& s) { s.gold += 1; }},
        {"kind", [](BattleSnapshot& s) { s.units[0].kind = "Giant"; }},
        {"side", [](BattleSnapshot& s) { s.units[0].enemy = true; }},
        {"x", [](BattleSnapshot& s) { s.units[1].position.x += 0.02f; }},
        {"z", [](BattleSnapshot& s) { s.units[1].position.z -= 0.02f; }},
        {"lives", [](BattleSnapshot& s) { s.units[1].lives -= 0.5f; }},
        {"unit gone", [](BattleSnapshot& s) { s.units.pop_back(); }},
        {"order", [](BattleSnapshot& s) { std::swap(s.units[0], s.units[1]); }},
    };
    const std::uint64_t base = StateDigest(TwoUnits());
    for (const Case& c : cases) {
        BattleSnapshot s = TwoUnits();
        c.change(s);
        EXPECT_NE(StateDigest(s), base) << c.what;
    }
}

TEST(StateDigestTest, NoiseBelowTheQuantumDoesNotChangeIt) {
    BattleSnapshot s = TwoUnits();
    // Far below the steps that must be noticed: 0.001 against 0.02 in position, 0.0001 against 0.5
    // in lives.
    s.units[0].position.x += 0.001f;
    s.units[1].lives += 0.0001f;
    EXPECT_EQ(StateDigest(s), StateDigest(TwoUnits()));
}

// Neither NaN nor infinity can be converted to a whole number, so rounding alone cannot handle
// them; they must still digest the same way each time.
TEST(StateDigestTest, BrokenNumbersStillDigest) {
    BattleSnapshot s = TwoUnits();
    s.units[0].position.x = std::numeric_limits<float>::quiet_NaN();
    s.units[1].lives = std::numeric_limits<float>::infinity();
    EXPECT_EQ(StateDigest(s), StateDigest(s));
    EXPECT_NE(StateDigest(s), StateDigest(TwoUnits()));
}

// Small values are padded with zeros to the full width, and letters are lower case.
TEST(StateDigestTest, FormatsSixteenHexDigits) {
    EXPECT_EQ(FormatDigest(0), "0000000000000000");
    EXPECT_EQ(FormatDigest(0xABCDEF0123456789ull), "abcdef0123456789");
}

class CaptureTest : public engine::testing::SceneTest {};

TEST_F(CaptureTest, TakesLivingUnitsOfBothSidesAndTheBattleState) {
    GameModel::StartGame();
    engine::GameObject& miner = engine::GameObject::Create("GoldMiner");
    miner.transform().SetPosition({5.0f, 0.0f, 1.0f});
    engine::GameObject& fallen = engine::GameObject::Create("UnarmedKnight");
    engine::GameObject& goblin = engine::GameObject::Create("Goblin");
    GameModel::AddPlayerTroop(miner.transform(), true);
    GameModel::AddPlayerTroop(fallen.transform(), false);
    GameModel::AddEnemyTroop(goblin.transform(), false);
    engine::Destroy(fallen);
    Step();   // the destroy takes effect: the registry keeps a dead handle
    GameModel::Gold = 77;
    Manager::victory = true;

    // The fallen knight is still listed but its object is gone, so two of three entries remain,
    // the player's first.
    BattleSnapshot s = CaptureBattleSnapshot();
    EXPECT_TRUE(s.victory);
    EXPECT_EQ(s.gold, 77);
    ASSERT_EQ(s.units.size(), 2u);
    EXPECT_EQ(s.units[0].kind, "GoldMiner");
    EXPECT_FALSE(s.units[0].enemy);
    EXPECT_FLOAT_EQ(s.units[0].position.x, 5.0f);
    EXPECT_EQ(s.units[1].kind, "Goblin");
    EXPECT_TRUE(s.units[1].enemy);
    // The flag is static, and this fixture has no reset of its own.
    Manager::victory = false;
}

}  // namespace
}  // namespace game
