// The gathering cycle of a gold miner on a real navigation mesh: walk to the nearest nugget,
// mine a load, carry it home, get paid; with nothing left to gather, turn fighter.
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "game/battle/game_model.h"
#include "game/units/character.h"
#include "game/units/gold_resource.h"
#include "tests/game/units/battlefield_fixture.h"

#if __has_include("game/battle/enemy_spawner.h")
#include "game/battle/enemy_spawner.h"
// Defined only when the spawner's header is present, so the checks on the opponent's gold compile
// in builds that have it and drop out of the others.
#define STONEFRONT_HAS_ENEMY_SPAWNER 1
#endif

namespace game {
namespace {

using testing::BattlefieldTest;

// Adds only a state check to the battlefield. The tests place nuggets, release a miner and step
// frames until its action changes, then compare load, nugget and gold.
class CharacterGatheringTest : public BattlefieldTest {
protected:
    // A unit's current action is a pointer to member function, so comparing it with a method's
    // address tells which state the unit is in.
    static bool In(const Character& unit, Character::Action action) {
        return unit.action() == action;
    }
};

TEST_F(CharacterGatheringTest, MinerWalksMinesAboutTenSecondsAndIsPaidAtTheGate) {
    // Placed before the miner exists: PlaceNugget steps a frame, so the nugget is already listed
    // when the miner first looks for gold.
    GoldResource& nugget = PlaceNugget({-50.0f, 0.0f, 6.0f}, 1.0f);
    Character& miner = ReleaseMiner();
    ASSERT_EQ(GameModel::PlayerGoldCollectors.size(), 1u);
    EXPECT_TRUE(GameModel::PlayerGoldCollectors[0].Is(&miner.transform()));
    // Read before any delivery, so that the later difference is exactly one payment.
    const int goldBefore = GameModel::Gold;

    // Out of the gate and over the mesh to the nugget.
    Step();
    EXPECT_TRUE(In(miner, &Character::ActionRunToResources));
    EXPECT_EQ(miner.targetGoldResource(), &nugget);
    const int walkFrames =
        StepUntil([&] { return In(miner, &Character::ActionCollectResource); }, 30.0f);
    ASSERT_GT(walkFrames, 0);
    EXPECT_LT(glm::distance(miner.transform().position(), nugget.transform().position()), 4.0f);
    // About 26 units at 4 per second: it walked, it was not put there.
    EXPECT_GT(walkFrames * kDt, 4.0f);
    EXPECT_TRUE(miner.agent->isStopped);

    // 0.1 of a load per second: full (0.99) after about 9.9 seconds.
    const int mineFrames =
        StepUntil([&] { return In(miner, &Character::ActionBringResourceToCastle); }, 20.0f);
    // The count starts on the frame after mining began: 0.99 / 0.1 = 9.9 seconds, with two frames
    // of slack for rounding at either end.
    EXPECT_NEAR(mineFrames * kDt, 9.9f, 2 * kDt);
    EXPECT_GE(miner.collectedGold(), 0.99f);
    // The nugget loses a tenth of what the load gains: a load of 0.99 takes 0.099, which leaves
    // 0.901.
    EXPECT_NEAR(nugget._resourceRemaining, 1.0f - 0.099f, 0.001f);
    EXPECT_FALSE(miner.agent->isStopped);

    // Home to the gate: paid 20 to 34 with a notice, then back to the gold.
    const int homeFrames = StepUntil([&] { return GameModel::Gold != goldBefore; }, 30.0f);
    // Stepping stops on the frame that pays, so the checks below also show that the load is
    // emptied and the next trip begun within that same frame.
    ASSERT_GT(homeFrames, 0);
    const int paid = GameModel::Gold - goldBefore;
    EXPECT_GE(paid, 20);
    EXPECT_LE(paid, 34);
    EXPECT_EQ(manager->amountAdded, paid);
    EXPECT_TRUE(addedGoldText->gameObject().activeSelf());
    EXPECT_LT(glm::distance(miner.transform().position(), kGate), 6.0f);
    EXPECT_EQ(miner.collectedGold(), 0.0f);
    EXPECT_TRUE(In(miner, &Character::ActionRunToResources));
    EXPECT_TRUE(miner._goldCollector);

    // With the nuggets gone and an empty load it turns fighter for good.
    nugget.DestroyGold();
    StepFrames(2);
    EXPECT_FALSE(miner._goldCollector);
    EXPECT_TRUE(miner.agent->isStopped);
    EXPECT_FALSE(In(miner, &Character::ActionRunToResources));
}

TEST_F(CharacterGatheringTest, DeliveryPaysTheDrawnAmountWithANotice) {
    // Only 4 units from the gate, which keeps the walks short; this test is about the payment.
    PlaceNugget({-76.0f, 0.0f, 0.0f}, 1.0f);
    Character& miner = ReleaseMiner();
    ASSERT_GT(StepUntil([&] { return In(miner, &Character::ActionBringResourceToCastle); }, 20.0f),
              0);
    const int goldBefore = GameModel::Gold;
    // Queued once the miner is already carrying its load, so the draw is there for the payment. 34
    // is the top of the 20 to 34 range.
    engine::Random::QueueInt(34);
    ASSERT_GT(StepUntil([&] { return GameModel::Gold != goldBefore; }, 10.0f), 0);
    EXPECT_EQ(GameModel::Gold, goldBefore + 34);
    EXPECT_EQ(manager->amountAdded, 34);
    EXPECT_TRUE(addedGoldText->gameObject().activeSelf());
    EXPECT_EQ(addedGoldText->text, "+34");
}

TEST_F(CharacterGatheringTest, WithoutNuggetsANewGathererTurnsFighterInItsFirstFrame) {
    engine::GameObject& spawn = engine::GameObject::Create("Enemy spawn position");
    spawn.transform().SetPosition({80.0f, 0.0f, 0.0f});
    // Both sides are tried because they are set up differently: the opponent's unit is handed its
    // side and delivery point, the player's is not.
    for (bool opponent : {false, true}) {
        Character& miner = opponent
                               ? SpawnUnit("GoldMiner", {70.0f, 0.0f, 0.0f}, &spawn.transform())
                               : SpawnUnit("GoldMiner", kGate);
        Step();
        EXPECT_FALSE(miner._goldCollector) << "opponent " << opponent;
        EXPECT_TRUE(miner.agent->isStopped) << "opponent " << opponent;
    }
}

TEST_F(CharacterGatheringTest, ANuggetGoneWhileApproachedSendsTheMinerToTheNextNearest) {
    // From the gate the nuggets are 20 and about 41 units away, so the first choice is clear.
    GoldResource& nearer = PlaceNugget({-60.0f, 0.0f, 0.0f}, 1.0f);
    GoldResource& farther = PlaceNugget({-40.0f, 0.0f, 10.0f}, 1.0f);
    Character& miner = ReleaseMiner();
    // Half a second at 4 units per second covers about 2 of the 20 units, so the miner is still
    // walking when its nugget goes.
    StepFrames(30);
    ASSERT_EQ(miner.targetGoldResource(), &nearer);
    nearer.DestroyGold();
    // Two frames are needed: the nugget is gone at the end of the first, and the miner picks
    // another target in the second.
    StepFrames(2);
    EXPECT_EQ(miner.targetGoldResource(), &farther);
    ASSERT_GT(StepUntil([&] { return In(miner, &Character::ActionCollectResource); }, 30.0f), 0);
    EXPECT_LT(glm::distance(miner.transform().position(), farther.transform().position()), 4.0f);
}

TEST_F(CharacterGatheringTest, ANuggetGoneWhileMinedSendsTheMinerOnWithItsLoad) {
    GoldResource& first = PlaceNugget({-72.0f, 0.0f, 0.0f}, 1.0f);
    GoldResource& second = PlaceNugget({-60.0f, 0.0f, -8.0f}, 1.0f);
    Character& miner = ReleaseMiner();
    ASSERT_GT(StepUntil([&] { return In(miner, &Character::ActionCollectResource); }, 20.0f), 0);
    // 3 seconds at 0.1 per second give a load of 0.3, well short of the 0.99 that would send the
    // miner home.
    StepSeconds(3.0f);
    const float load = miner.collectedGold();
    ASSERT_NEAR(load, 0.3f, 0.01f);

    first.DestroyGold();
    StepFrames(2);
    EXPECT_TRUE(In(miner, &Character::ActionRunToResources));
    EXPECT_EQ(miner.targetGoldResource(), &second);
    // The miner may still mine during the frame in which the nugget goes. One frame adds about
    // 0.0017, hence the tolerance of 0.002.
    EXPECT_NEAR(miner.collectedGold(), load, 0.002f);

    // The same load goes on filling at the next nugget: the rest takes about 6.9 seconds.
    ASSERT_GT(StepUntil([&] { return In(miner, &Character::ActionCollectResource); }, 20.0f), 0);
    const int frames =
        StepUntil([&] { return In(miner, &Character::ActionBringResourceToCastle); }, 20.0f);
    EXPECT_NEAR(frames * kDt, (0.99f - load) * 10.0f, 0.1f);
}

TEST_F(CharacterGatheringTest,
       WhenTheLastNuggetGoesAHalfLoadIsCarriedHomePaidInFullAndTheMinerTurnsFighter) {
    GoldResource& nugget = PlaceNugget({-70.0f, 0.0f, 0.0f}, 1.0f);
    Character& miner = ReleaseMiner();
    ASSERT_GT(StepUntil([&] { return In(miner, &Character::ActionCollectResource); }, 20.0f), 0);
    StepSeconds(5.0f);
    ASSERT_NEAR(miner.collectedGold(), 0.5f, 0.01f);

    // Gone at the end of the frame; the next frame looks for gold, the one after heads home.
    nugget.DestroyGold();
    StepFrames(3);
    EXPECT_TRUE(In(miner, &Character::ActionBringResourceToCastle));
    // Taken while the miner is still on its way, before anything is paid.
    const int goldBefore = GameModel::Gold;
    ASSERT_GT(StepUntil([&] { return GameModel::Gold != goldBefore; }, 20.0f), 0);
    // The payment does not scale with the load: half a load earns the same 20 to 34 as a full one.
    EXPECT_GE(GameModel::Gold - goldBefore, 20);
    EXPECT_LE(GameModel::Gold - goldBefore, 34);
    EXPECT_FALSE(miner._goldCollector);
    EXPECT_TRUE(miner.agent->isStopped);
}

TEST_F(CharacterGatheringTest, OfTwoNuggetsAtTheSameDistanceTheOneListedFirstIsChosen) {
    for (bool northFirst : {true, false}) {
        const glm::vec3 north{-70.0f, 0.0f, 5.0f};
        const glm::vec3 south{-70.0f, 0.0f, -5.0f};
        // Both spots are 10 units along x and 5 along z from the gate, so the distances are equal
        // and only list order can decide. Swapping the placement order in the second round rules
        // out a preference for one side.
        GoldResource& a = PlaceNugget(northFirst ? north : south, 1.0f);
        GoldResource& b = PlaceNugget(northFirst ? south : north, 1.0f);
        Character& miner = ReleaseMiner();
        Step();
        EXPECT_EQ(miner.targetGoldResource(), &a) << "north first " << northFirst;
        // Everything from this round must go before the next, or the old nuggets would stay listed
        // ahead of the new ones. The Step lets the removals take effect.
        engine::Destroy(miner.gameObject());
        a.DestroyGold();
        b.DestroyGold();
        Step();
    }
}

TEST_F(CharacterGatheringTest, AnOpponentGathererPaysTheOpponentNotThePlayer) {
    engine::GameObject& spawn = engine::GameObject::Create("Enemy spawn position");
    spawn.transform().SetPosition({80.0f, 0.0f, 0.0f});
    PlaceNugget({74.0f, 0.0f, 0.0f}, 1.0f);
#ifdef STONEFRONT_HAS_ENEMY_SPAWNER
    // The opponent's gold is a static that outlives a single test, so the payment is checked as a
    // difference from this value.
    const float opponentBefore = EnemySpawner::Gold;
#endif
    Character& miner = SpawnUnit("GoldMiner", {80.0f, 0.0f, 0.0f}, &spawn.transform());
    // No payment yields -1, so finding it unchanged at the end shows that the player's queue was
    // never told of this delivery.
    manager->amountAdded = -1;
    const int goldBefore = GameModel::Gold;
    ASSERT_GT(StepUntil([&] { return In(miner, &Character::ActionBringResourceToCastle); }, 20.0f),
              0);
    engine::Random::QueueInt(27);
    // The player's gold must not change here, so the load dropping to zero marks the delivery
    // instead.
    ASSERT_GT(StepUntil([&] { return miner.collectedGold() == 0.0f; }, 10.0f), 0);
    EXPECT_EQ(GameModel::Gold, goldBefore);
    EXPECT_EQ(manager->amountAdded, -1);
    EXPECT_FALSE(addedGoldText->gameObject().activeSelf());
#ifdef STONEFRONT_HAS_ENEMY_SPAWNER
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, opponentBefore + 27.0f);
#endif
}

TEST_F(CharacterGatheringTest, AGathererWithoutADeliveryPointTurnsFighterWhenItWouldCarryGoldHome) {
    PlaceNugget({-76.0f, 0.0f, 0.0f}, 1.0f);
    Character& miner = ReleaseMiner();
    Step();
    // Cleared after the first frame, once the miner has started, so that its start cannot fill the
    // delivery point in again.
    miner._targetResourceGatePosition.Reset();
    ASSERT_GT(StepUntil([&] { return !miner._goldCollector; }, 20.0f), 0);
    // The load is still full: the miner mined to the end, gave up only when it was due to head
    // home, and kept the gold unpaid.
    EXPECT_NEAR(miner.collectedGold(), 0.99f, 0.01f);
    EXPECT_FALSE(In(miner, &Character::ActionBringResourceToCastle));
}

}  // namespace
}  // namespace game
