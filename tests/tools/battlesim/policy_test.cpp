/*
 * Checks the battle policies through their decisions alone: a test builds a PlayerView by hand,
 * passes it to Decide and compares the PolicyAction that comes back, so no battle runs. Battle and
 * Field supply the views, and BalancedAfterOpening a policy whose opening orders are already
 * given. A policy remembers its orders between calls, such as a running attack or the miners
 * trained, so the order of the Decide calls within a test is part of the case.
 */
#include "tools/battlesim/policy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace battlesim {
namespace {

using Kind = PolicyAction::Kind;

// The screen of a running battle: miner 50, soldier 40, goblin 90, robot 200 on the panel.
PlayerView Battle(int gold, int playerUnits = 0, int enemyUnits = 0) {
    PlayerView v;
    v.seconds = 10.0;
    v.gold = gold;
    v.playerUnits = playerUnits;
    v.enemyUnits = enemyUnits;
    v.playerCastle = 1000;
    v.enemyCastle = 1000;
    // The position in this list is the button number expected in PolicyAction::button: with 95
    // gold the economy policy must press 2, the entry priced 90.
    v.buttons = {{true, 50}, {true, 40}, {true, 90}, {true, 200}};
    v.tacticsShown = true;
    v.attackBaseShown = true;
    v.bombShown = true;
    return v;
}

TEST(PolicyTest, MakesEveryNamedPolicyAndNoOther) {
    for (const auto& name : PolicyNames()) {
        auto policy = MakePolicy(name);
        // ASSERT rather than EXPECT, as the next line dereferences the pointer.
        ASSERT_NE(policy, nullptr) << name;
        EXPECT_EQ(policy->Name(), name);
    }
    // An unknown name yields null, not a default policy.
    EXPECT_EQ(MakePolicy("aggressive"), nullptr);
}

TEST(PolicyTest, IdleNeverActsNotEvenForTheTutorial) {
    auto idle = MakePolicy("idle");
    // Gold for every button and units on both sides, so a policy that acts at all would find
    // something to do here.
    PlayerView v = Battle(10000, 5, 5);
    v.swipeRightArrow = true;
    EXPECT_EQ(idle->Decide(v).kind, Kind::None);
}

TEST(PolicyTest, PlayingPoliciesPanTheFieldWhenTheTutorialAsks) {
    for (const char* name : {"rush", "economy", "balanced"}) {
        auto policy = MakePolicy(name);
        PlayerView v = Battle(0);
        v.buttons.clear();   // the tutorial hides the unit panel while it asks for the pan
        v.swipeRightArrow = true;
        EXPECT_EQ(policy->Decide(v).kind, Kind::SwipeRight) << name;
        // One arrow at a time, so that the direction of the answer is unambiguous; the same policy
        // object must follow the change.
        v.swipeRightArrow = false;
        v.swipeLeftArrow = true;
        EXPECT_EQ(policy->Decide(v).kind, Kind::SwipeLeft) << name;
    }
}

TEST(PolicyTest, HiddenOrUnaffordableButtonsAreNotPressed) {
    for (const char* name : {"rush", "economy", "balanced"}) {
        auto policy = MakePolicy(name);
        // The cheapest button costs 40. Only training is ruled out, other actions stay open.
        PlayerView poor = Battle(30);
        EXPECT_NE(policy->Decide(poor).kind, Kind::Train) << name << ": 30 gold pays for nothing";
        // With 10000 gold the price is no obstacle, so only the shown flags can hold the policy
        // back.
        PlayerView hidden = Battle(10000);
        for (auto& b : hidden.buttons) b.shown = false;
        hidden.tacticsShown = false;
        hidden.attackBaseShown = false;
        hidden.bombShown = false;
        EXPECT_EQ(policy->Decide(hidden).kind, Kind::None) << name << ": nothing is on screen";
    }
}

TEST(PolicyTest, RushTrainsSoldiersAndAttacksOnceOneStands) {
    auto rush = MakePolicy("rush");
    PlayerView v = Battle(100);
    PolicyAction first = rush->Decide(v);
    EXPECT_EQ(first.kind, Kind::Train);
    EXPECT_EQ(first.button, kSoldierButton);
    v.playerUnits = 1;
    EXPECT_EQ(rush->Decide(v).kind, Kind::Attack);
    EXPECT_TRUE(rush->attacking());
    // The view is unchanged since the attack, so the different answer comes from what the policy
    // remembers.
    EXPECT_EQ(rush->Decide(v).kind, Kind::Train) << "the attack is ordered once";
}

TEST(PolicyTest, EconomyBuildsItsMinersBeforeAnyFighter) {
    auto economy = MakePolicy("economy");
    for (int miner = 0; miner < 6; ++miner) {
        // 60 gold pays for a miner at 50 or a soldier at 40, so the miner is a choice and not the
        // only purchase. The unit count rises as if each miner had arrived before the next
        // decision.
        PolicyAction a = economy->Decide(Battle(60, miner));
        ASSERT_EQ(a.kind, Kind::Train) << miner;
        EXPECT_EQ(a.button, kGoldMinerButton) << miner;
    }
    EXPECT_EQ(economy->Decide(Battle(45, 6)).kind, Kind::Train) << "now a soldier for 40";
    EXPECT_EQ(economy->trained(kGoldMinerButton), 6);
    // The unit count includes the six miners: 17 units are 11 fighters, one short of the twelve
    // that start the attack. Zero gold keeps training from taking the turn.
    EXPECT_EQ(economy->Decide(Battle(0, 6 + 11)).kind, Kind::None) << "11 fighters: not yet";
    EXPECT_EQ(economy->Decide(Battle(0, 6 + 12)).kind, Kind::Attack);
    // Depends on the attack ordered just before; three fighters are left of twelve.
    EXPECT_EQ(economy->Decide(Battle(0, 6 + 3)).kind, Kind::Defend) << "worn down: back";
}

TEST(PolicyTest, EconomyPicksTheStrongestFighterItCanPay) {
    auto economy = MakePolicy("economy");
    // Uses up the opening first, otherwise the 95 and 250 gold below could go to a miner.
    for (int miner = 0; miner < 6; ++miner) economy->Decide(Battle(60, miner));
    struct Case { int gold; int button; };
    for (auto [gold, button] : {Case{45, 1}, Case{95, 2}, Case{250, 3}}) {
        PolicyAction a = economy->Decide(Battle(gold, 6));
        EXPECT_EQ(a.kind, Kind::Train) << gold;
        EXPECT_EQ(a.button, button) << gold;
    }
}

TEST(PolicyTest, BalancedBombsWhenItsCastleIsHitAndWaitsBeforeTheNextBomb) {
    auto balanced = MakePolicy("balanced");
    PlayerView v = Battle(0, 5);
    // Shows the policy its castle at 1000; the 950 that follows is a hit only by comparison with
    // this call.
    balanced->Decide(v);
    v.playerCastle = 950;
    PolicyAction bomb = balanced->Decide(v);
    EXPECT_EQ(bomb.kind, Kind::Bomb);
    EXPECT_GT(bomb.point.x, 0.0f);
    EXPECT_LT(bomb.point.x, 1.0f);
    v.playerCastle = 900;
    // The first bomb fell at second 10. At 15 a new hit brings none and at 45 it does, so the test
    // places the wait between 5 and 35 seconds.
    v.seconds += 5.0;
    EXPECT_NE(balanced->Decide(v).kind, Kind::Bomb) << "cooling down";
    v.playerCastle = 850;
    v.seconds += 30.0;
    EXPECT_EQ(balanced->Decide(v).kind, Kind::Bomb);
}

// A balanced player past its opening: its five miners are on the field.
std::unique_ptr<Policy> BalancedAfterOpening() {
    auto balanced = MakePolicy("balanced");
    for (int miner = 0; miner < 5; ++miner) {
        PlayerView v = Battle(60, miner);
        v.playerMiners = miner;
        // The action is dropped: the call is made for what the policy remembers of it.
        balanced->Decide(v);
    }
    return balanced;
}

PlayerView Field(int miners, int fighters, int enemyUnits) {
    // Zero gold, so that training cannot compete with the attack or retreat under test. Miners are
    // part of playerUnits and have to be added in.
    PlayerView v = Battle(0, miners + fighters, enemyUnits);
    v.playerMiners = miners;
    return v;
}

TEST(PolicyTest, BalancedAttacksWhenItOutnumbersTheEnemyOrTheCastleIsWeak) {
    struct Case { int fighters; int enemies; int enemyCastle; bool attacks; };
    // Five against three attacks because the lead is two; five against four and nine against eight
    // lead by one and stay. A castle at 350 of 1000 lifts that condition, but with no fighter
    // there is still nobody to send.
    for (auto [fighters, enemies, enemyCastle, attacks] : {
             Case{4, 0, 1000, false},    // too few to send
             Case{5, 3, 1000, true},     // two more than the enemy units in sight
             Case{5, 4, 1000, false},
             Case{9, 8, 1000, false},
             Case{16, 20, 1000, true},   // a full field attacks whatever it faces
             Case{1, 6, 350, true},      // a weak castle is worth any army
             Case{0, 0, 350, false}}) {
        // A new policy for each case, because an attack ordered in one would change the answer in
        // the next.
        auto balanced = BalancedAfterOpening();
        PlayerView v = Field(5, fighters, enemies);
        v.enemyCastle = enemyCastle;
        EXPECT_EQ(balanced->Decide(v).kind == Kind::Attack, attacks)
            << fighters << " fighters, " << enemies << " enemies, castle " << enemyCastle;
    }
}

TEST(PolicyTest, BalancedCountsItsArmyWithoutTheMinersOnTheField) {
    auto balanced = BalancedAfterOpening();
    // Ten units on the field, but seven of them are miners: three fighters do not attack.
    EXPECT_NE(balanced->Decide(Field(7, 3, 0)).kind, Kind::Attack);
    // Miners that died do not count against the army: five fighters and two miners attack.
    EXPECT_EQ(balanced->Decide(Field(2, 5, 0)).kind, Kind::Attack);
}

TEST(PolicyTest, BalancedRetreatsOnlyWhenWornDownAndOutnumberedThenWaitsForMore) {
    auto balanced = BalancedAfterOpening();
    // The retreat below can only follow a running attack, so the test stops here without one.
    ASSERT_EQ(balanced->Decide(Field(5, 6, 2)).kind, Kind::Attack);
    EXPECT_NE(balanced->Decide(Field(5, 2, 1)).kind, Kind::Defend) << "not outnumbered";
    EXPECT_EQ(balanced->Decide(Field(5, 2, 4)).kind, Kind::Defend);
    // Six against two started the first attack and is refused now, while eight pass: after a
    // retreat the bar lies above six.
    EXPECT_NE(balanced->Decide(Field(5, 6, 2)).kind, Kind::Attack) << "after a retreat five is not enough";
    EXPECT_EQ(balanced->Decide(Field(5, 8, 2)).kind, Kind::Attack);
}

TEST(PolicyTest, BalancedReplacesLostMinersOneAtATime) {
    auto balanced = BalancedAfterOpening();
    PlayerView v = Field(3, 4, 4);   // two of the five miners are gone
    // 100 gold would also pay for a goblin at 90, so replacing the miner has to come first.
    v.gold = 100;
    v.seconds = 30.0;
    PolicyAction first = balanced->Decide(v);
    ASSERT_EQ(first.kind, Kind::Train);
    EXPECT_EQ(first.button, kGoldMinerButton);
    PolicyAction next = balanced->Decide(v);   // the new miner is still in the queue
    // Passes for any action except a second miner.
    EXPECT_TRUE(next.kind != Kind::Train || next.button != kGoldMinerButton);
    // The view still reports three miners, but after 15 seconds the earlier order no longer holds
    // back the next one.
    v.seconds += 15.0;
    PolicyAction later = balanced->Decide(v);
    EXPECT_EQ(later.kind, Kind::Train);
    EXPECT_EQ(later.button, kGoldMinerButton);
}

TEST(PolicyTest, BalancedTrainsSoldiersAndTheStrongestAffordableFighterInTurn) {
    auto balanced = BalancedAfterOpening();
    std::vector<int> pressed;
    for (int i = 0; i < 4; ++i) {
        PlayerView v = Field(5, 0, 4);   // outnumbered: it stays home and trains
        // Refilled in each round, so the robot at 200 stays affordable and the alternation comes
        // from the policy's memory, not from its purse.
        v.gold = 250;
        PolicyAction a = balanced->Decide(v);
        ASSERT_EQ(a.kind, Kind::Train) << i;
        pressed.push_back(a.button);
    }
    EXPECT_EQ(pressed, (std::vector<int>{kSoldierButton, 3, kSoldierButton, 3}));
}

TEST(PolicyTest, BalancedTurnsOnAttackBaseOnceTheFieldIsClear) {
    auto balanced = BalancedAfterOpening();
    ASSERT_EQ(balanced->Decide(Field(5, 10, 4)).kind, Kind::Attack);
    EXPECT_EQ(balanced->Decide(Field(5, 10, 0)).kind, Kind::ToggleAttackBase);
    // One action switches both ways, so the policy has to read the present state from
    // attackBaseOn; without it set, a toggle here would mean switching on.
    PlayerView on = Field(5, 10, 5);
    on.attackBaseOn = true;
    EXPECT_EQ(balanced->Decide(on).kind, Kind::ToggleAttackBase) << "enemies are back: off again";
}

}  // namespace
}  // namespace battlesim
