// A fighter's combat on a flat battlefield: the defence spot and when a defender engages, the
// attack search and castle march, the castle piece choices, strikes on units and pieces,
// death, and tactic switches in the middle of a fight.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/battle/castle.h"
#include "game/battle/enemy_castle_visuals.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/battle/player_castle_visuals.h"
#include "game/units/character.h"
#include "tests/game/units/battlefield_fixture.h"

namespace game {
namespace {

using testing::BattlefieldTest;

class CharacterCombatTest : public BattlefieldTest {
protected:
    static constexpr glm::vec3 kPlayerDefense{-50.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kEnemyDefense{50.0f, 0.0f, 0.0f};
    static constexpr float kCameraMaxX = 90.0f;

    void SetUp() override {
        BattlefieldTest::SetUp();
        GameModel::PlayerAttackBase = false;
        Manager::enemiesKilled = 0;
        engine::GameObject& enemyCastle = engine::GameObject::Create("Enemy castle");
        enemyVisuals = &enemyCastle.AddComponent<EnemyCastleVisuals>();
        enemyVisuals->CameraMaxX = &Anchor("Camera max", {kCameraMaxX, 0.0f, 0.0f});
        Step();
    }

    engine::Transform& Anchor(const std::string& name, const glm::vec3& position) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.transform().SetPosition(position);
        return object.transform();
    }

    // Both defence points; without them a defender holds where it stands.
    void PlaceDefensePoints() {
        PlayerCastleVisuals::Instance->DefensePosPlayer = &Anchor("Player defence", kPlayerDefense);
        enemyVisuals->DefensePosOpponent = &Anchor("Enemy defence", kEnemyDefense);
    }

    // A soldier of either side, registered as its creator would, with a known reach.
    Character& Fighter(const glm::vec3& position, bool opponent, float stopping = 1.5f) {
        Character& unit = SpawnUnit("UnarmedKnight", position, opponent ? &spawnPoint() : nullptr);
        unit.gameObject().GetComponent<engine::NavMeshAgent>()->stoppingDistance = stopping;
        if (opponent) {
            GameModel::AddEnemyTroop(unit.transform(), false);
        } else {
            GameModel::AddPlayerTroop(unit.transform(), false);
        }
        return unit;
    }

    // A bare enemy object in the opponent's unit list: stands still and takes no damage.
    engine::GameObject& Dummy(const glm::vec3& position, bool opponent = true) {
        engine::GameObject& object = engine::GameObject::Create("Dummy");
        object.transform().SetPosition(position);
        if (opponent) {
            GameModel::EnemyAllUnits.emplace_back(&object);
        } else {
            GameModel::PlayerAllUnits.emplace_back(&object);
        }
        return object;
    }

    Castle& Piece(const glm::vec3& position, bool priority = false, float lives = 1000.0f,
                  const char* tag = Castle::kEnemyCastleTag) {
        engine::GameObject& object = engine::GameObject::Create("Piece");
        object.SetTag(tag);
        object.transform().SetPosition(position);
        Castle& piece = object.AddComponent<Castle>();
        piece.lives = lives;
        piece.size = 2.0f;
        piece.HasPriority = priority;
        return piece;
    }

    engine::Transform& spawnPoint() {
        if (!_spawn) _spawn = &Anchor("Enemy spawn position", {80.0f, 0.0f, 0.0f});
        return *_spawn;
    }

    static bool In(const Character& unit, Character::Action action) {
        return unit.action() == action;
    }

    EnemyCastleVisuals* enemyVisuals = nullptr;

private:
    engine::Transform* _spawn = nullptr;
};

TEST_F(CharacterCombatTest,
       TheDefenceSpotIsDrawnInTheSquareAroundTheOwnPointAndHeldFacingTheEnemy) {
    PlaceDefensePoints();
    engine::Random::QueueFloat(0.0f);  // r1: x + 25
    engine::Random::QueueFloat(0.6f);  // r2: z - 5
    Character& unit = Fighter(kPlayerDefense + glm::vec3(10.0f, 0.0f, 0.0f), false);
    Step();
    EXPECT_EQ(unit.defensePos.x, kPlayerDefense.x + 25.0f);
    EXPECT_NEAR(unit.defensePos.z, -5.0f, 1e-4f);
    EXPECT_EQ(unit.defensePos.y, kPlayerDefense.y);
    EXPECT_EQ(unit.agent->stoppingDistance, 8.0f);
    ASSERT_GT(StepUntil([&] { return In(unit, &Character::ActionDefenseIdle); }, 10.0f), 0);
    EXPECT_LT(glm::distance(unit.transform().position(), unit.defensePos), 10.0f);
    EXPECT_TRUE(unit.agent->isStopped);
    // Facing the opponent's defence point, far along +x.
    const glm::vec3 forward = unit.transform().TransformDirection({0.0f, 0.0f, 1.0f});
    EXPECT_GT(forward.x, 0.95f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
}

// The nearest enemy at exactly 25 turns a defender into an attacker; a hair further it stays
// idle and forgets its target.
TEST_F(CharacterCombatTest, ADefenderEngagesAnEnemyWithinTwentyFiveOnly) {
    struct Case {
        float distance;
        bool attacks;
    };
    for (const Case c : {Case{25.0f, true}, Case{25.01f, false}, Case{40.0f, false}}) {
        SCOPED_TRACE(c.distance);
        GameModel::StartGame();
        Character& unit = Fighter({-30.0f, 0.0f, 0.0f}, false);  // holds here: no defence point
        Step();
        ASSERT_TRUE(In(unit, &Character::ActionDefenseIdle));
        engine::GameObject& enemy =
            Dummy(unit.transform().position() + glm::vec3(c.distance, 0.0f, 0.0f));
        StepSeconds(0.5f);
        EXPECT_EQ(In(unit, &Character::ActionAttack), c.attacks);
        EXPECT_EQ(unit.currentTarget.Is(&enemy.transform()), c.attacks);
        EXPECT_EQ(In(unit, &Character::ActionDefenseIdle), !c.attacks);
        engine::Destroy(unit.gameObject());
        engine::Destroy(enemy);
        Step();
    }
}

TEST_F(CharacterCombatTest, AnOpponentDefenderAttacksAfterItsDrawnTimeAndAgainAtOnceWhenSentBack) {
    PlaceDefensePoints();
    Piece({-70.0f, 0.0f, 0.0f}, false, 1000.0f, Castle::kPlayerCastleTag);
    engine::Random::QueueFloat(0.5f);  // the defence spot: the point itself
    engine::Random::QueueFloat(0.5f);
    engine::Random::QueueFloat(12.0f);  // seconds in defence before it attacks
    Character& unit = Fighter(kEnemyDefense, true);
    Step();
    EXPECT_EQ(unit.timerToAttack(), 12.0f);
    const int frames = StepUntil([&] { return In(unit, &Character::ActionAttack); }, 20.0f);
    ASSERT_GT(frames, 0);
    EXPECT_GT(frames * kDt, 12.0f);
    EXPECT_LT(frames * kDt, 12.0f + 0.5f + 2 * kDt);

    // Back to defence: the idle time is not reset, so the first search there attacks again.
    GameModel::OnOpponentSelectDefenseInvoke();
    ASSERT_TRUE(In(unit, &Character::ActionRunToDefense));
    ASSERT_GT(StepUntil([&] { return In(unit, &Character::ActionDefenseIdle); }, 20.0f), 0);
    EXPECT_GT(StepUntil([&] { return In(unit, &Character::ActionAttack); }, 0.5f), 0);
}

TEST_F(CharacterCombatTest, AttackSearchKeepsATargetWithinTwoAndIgnoresUnitsBeyondTheCameraBound) {
    Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false);
    Step();
    const glm::vec3 here = unit.transform().position();
    engine::GameObject& beyond = Dummy({kCameraMaxX, here.y, here.z});  // at the bound: never
    unit.findCurrentTarget();
    EXPECT_FALSE(unit.currentTarget);
    engine::GameObject& close = Dummy(here + glm::vec3(1.9f, 0.0f, 0.0f));
    unit.findCurrentTarget();
    EXPECT_TRUE(unit.currentTarget.Is(&close.transform()));
    engine::GameObject& nearer = Dummy(here + glm::vec3(0.5f, 0.0f, 0.0f));
    unit.findCurrentTarget();
    EXPECT_TRUE(unit.currentTarget.Is(&close.transform()));
    close.transform().SetPosition(here + glm::vec3(2.5f, 0.0f, 0.0f));
    unit.findCurrentTarget();
    EXPECT_TRUE(unit.currentTarget.Is(&nearer.transform()));
    // The defence search sees the unit at the bound.
    engine::Destroy(nearer);
    engine::Destroy(close);
    Step();
    unit.currentTarget = nullptr;
    unit.transform().SetPosition({kCameraMaxX - 20.0f, here.y, here.z});
    unit.findCurrentTargetDefense();
    EXPECT_TRUE(unit.currentTarget.Is(&beyond.transform()));
}

TEST_F(CharacterCombatTest, ThePriorityPieceIsChosenUnlessANearerOneComesAfterIt) {
    struct Case {
        std::vector<std::pair<float, bool>> pieces;  // x and priority, in scene order
        int chosen;
        int chosenAtFirstStart;
    };
    const std::vector<Case> cases = {
        {{{20.0f, false}, {60.0f, true}}, 1, 0},
        {{{60.0f, true}, {20.0f, false}}, 1, 1},   // the nearer piece after it replaces it
        {{{60.0f, false}, {50.0f, false}}, 1, 0},  // not 15 nearer: the first start keeps the first
        {{{60.0f, false}, {40.0f, false}}, 1, 1},
    };
    for (const Case& c : cases) {
        GameModel::StartGame();
        std::vector<Castle*> pieces;
        for (const auto& [x, priority] : c.pieces)
            pieces.push_back(&Piece({x, 0.0f, 0.0f}, priority));
        Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false);
        Step();  // the first-start choice
        EXPECT_TRUE(unit.castle.Is(&pieces[c.chosenAtFirstStart]->gameObject()));
        unit.findClosestCastle();
        EXPECT_TRUE(unit.castle.Is(&pieces[c.chosen]->gameObject()));
        EXPECT_EQ(unit.castleAttackPosition, pieces[c.chosen]->transform().position());
        engine::Destroy(unit.gameObject());
        for (Castle* piece : pieces) engine::Destroy(piece->gameObject());
        Step();
    }
}

// Two attackers with damage 10 and 5 take 15 lives a second from one unit, wherever it is.
TEST_F(CharacterCombatTest, StrikesOfTwoAttackersAddUpOnTheirTarget) {
    GameModel::PlayerTactic = TacticTypes::Attack;
    Character& target = Fighter({10.0f, 0.0f, 0.0f}, true);  // holds: no defence point
    target.lives = 1000.0f;
    target.damage = 0.0f;
    target._aiRefresh = 1e9f;  // never looks around
    Step();
    target.agent->SetEnabled(false);  // a post: not in the crowd the attackers steer around
    Character& a = Fighter({0.0f, 0.0f, 0.0f}, false, 3.0f);
    Character& b = Fighter({20.0f, 0.0f, 0.0f}, false, 3.0f);
    a.damage = 10.0f;
    b.damage = 5.0f;
    const int strikeFrames = StepUntil([&] { return a.IsAttacking() && b.IsAttacking(); }, 10.0f);
    ASSERT_GT(strikeFrames, 0);
    EXPECT_EQ(a.attackSubAction(), &Character::AttackSubAction_AttackingCharacter);
    EXPECT_TRUE(a.currentTarget.Is(&target.transform()));
    const float before = target.lives;
    StepFrames(60);
    EXPECT_NEAR(before - target.lives, 15.0f, 0.01f);

    // Gone: both start attack mode again.
    target.lives = 0.0f;
    StepFrames(2);
    EXPECT_EQ(a.attackSubAction(), &Character::AttackSubAction_RunToTarget);
    EXPECT_FALSE(a.IsAttacking());
}

TEST_F(CharacterCombatTest, AnAttackerGoesForUnitsFirstThenMarchesOnTheCastleAndStrikesIt) {
    GameModel::PlayerTactic = TacticTypes::Attack;
    Castle& piece = Piece({45.0f, 0.0f, 0.0f});
    Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false);
    unit.damage = 20.0f;
    engine::GameObject& enemy = Dummy({10.0f, 0.0f, 0.0f});
    StepSeconds(0.5f);
    EXPECT_EQ(unit.attackSubAction(), &Character::AttackSubAction_RunToTarget);
    EXPECT_TRUE(unit.currentTarget.Is(&enemy.transform()));
    ASSERT_GT(StepUntil([&] { return unit.IsAttacking(); }, 10.0f), 0);
    EXPECT_EQ(unit.attackSubAction(), &Character::AttackSubAction_AttackingCharacter);
    EXPECT_EQ(piece.lives, 1000.0f);

    engine::Destroy(enemy);
    ASSERT_GT(
        StepUntil(
            [&] { return unit.attackSubAction() == &Character::AttackSubAction_AttackingCastle; },
            20.0f),
        0);
    EXPECT_EQ(unit.agent->stoppingDistance, 3.0f);  // twice the reach on the castle march
    EXPECT_LT(glm::distance(unit.transform().position(), piece.transform().position()),
              3.0f + piece.size);
    const float before = piece.lives;
    StepFrames(30);
    EXPECT_NEAR(before - piece.lives, 30 * kDt * 20.0f, 0.01f);
}

TEST_F(CharacterCombatTest, WithNoPieceLeftTheAttackerDropsItsBehaviour) {
    GameModel::PlayerTactic = TacticTypes::Attack;
    Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false);
    engine::GameObject& object = unit.gameObject();
    StepSeconds(1.5f);
    EXPECT_EQ(object.GetComponent<Character>(), nullptr);
}

// A zero reach from the agent becomes 5, and 10 on the castle march.
TEST_F(CharacterCombatTest, AZeroStoppingDistanceFallsBackToFive) {
    GameModel::PlayerTactic = TacticTypes::Attack;
    Piece({60.0f, 0.0f, 0.0f});
    Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false, 0.0f);
    Step();
    EXPECT_EQ(unit.agent->stoppingDistance, 5.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(unit.attackSubAction(), &Character::AttackSubAction_RunToCastle);
    EXPECT_EQ(unit.agent->stoppingDistance, 10.0f);
}

TEST_F(CharacterCombatTest, APlayerDefenderThatEngagedFightsOnAndMarchesUntilTheDefendButton) {
    Piece({70.0f, 0.0f, 0.0f});
    Character& unit = Fighter({-30.0f, 0.0f, 0.0f}, false);  // defends where it stands
    Step();
    ASSERT_TRUE(In(unit, &Character::ActionDefenseIdle));
    engine::GameObject& enemy = Dummy(unit.transform().position() + glm::vec3(20.0f, 0.0f, 0.0f));
    StepSeconds(0.5f);
    ASSERT_TRUE(In(unit, &Character::ActionAttack));
    engine::Destroy(enemy);
    ASSERT_GT(
        StepUntil([&] { return unit.attackSubAction() == &Character::AttackSubAction_RunToCastle; },
                  3.0f),
        0);
    StepSeconds(2.0f);
    EXPECT_TRUE(In(unit, &Character::ActionAttack));
    EXPECT_FALSE(unit.agent->isStopped);
    EXPECT_GT(unit.transform().position().x, -25.0f);  // on its way

    // The defend button mid-march, then the attack button.
    GameModel::OnPlayerSelectDefenseInvoke();
    EXPECT_TRUE(In(unit, &Character::ActionDefenseIdle));
    EXPECT_TRUE(unit.agent->isStopped);
    GameModel::OnPlayerSelectAttackInvoke();
    EXPECT_TRUE(In(unit, &Character::ActionAttack));
    EXPECT_EQ(unit.attackSubAction(), &Character::AttackSubAction_RunToTarget);
    EXPECT_FALSE(unit.agent->isStopped);
}

TEST_F(CharacterCombatTest, PlayerAttackBaseSendsAPlayerMarcherToTheCastleDroppingItsTarget) {
    GameModel::PlayerTactic = TacticTypes::Attack;
    GameModel::PlayerAttackBase = true;
    Piece({70.0f, 0.0f, 0.0f});
    Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false);
    unit.minAttackDistance = 100.0f;  // a unit fight would otherwise pull it back
    Dummy({8.0f, 0.0f, 0.0f});
    StepSeconds(0.5f);
    EXPECT_EQ(unit.attackSubAction(), &Character::AttackSubAction_RunToCastle);
    StepSeconds(0.5f);
    EXPECT_EQ(unit.attackSubAction(), &Character::AttackSubAction_RunToCastle);
    EXPECT_FALSE(unit.currentTarget);
    GameModel::PlayerAttackBase = false;
}

TEST_F(CharacterCombatTest, DeathCountsOnceForOpponentUnitsAndNotForPlayerUnits) {
    Character& opponent = Fighter({20.0f, 0.0f, 0.0f}, true);
    Character& player = Fighter({-20.0f, 0.0f, 0.0f}, false);
    Step();
    opponent.lives = 0.0f;
    player.lives = 0.5f;
    StepFrames(3);
    EXPECT_EQ(Manager::enemiesKilled, 1);
    EXPECT_TRUE(GameModel::EnemyAllUnits.empty());
    EXPECT_TRUE(GameModel::PlayerAllUnits.empty());
}

TEST_F(CharacterCombatTest, ARandomPieceRecordsOnlyItsPosition) {
    Castle& first = Piece({30.0f, 0.0f, 5.0f});
    Castle& second = Piece({40.0f, 0.0f, -5.0f});
    Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false);
    Step();
    engine::Random::QueueInt(1);
    unit.findRandomCastle();
    EXPECT_EQ(unit.castleAttackPosition, second.transform().position());
    EXPECT_TRUE(unit.castle.Is(&first.gameObject()));  // the chosen piece stays
    engine::Random::QueueInt(7);  // a draw out of range is reported, the position kept
    unit.findRandomCastle();
    EXPECT_EQ(unit.castleAttackPosition, second.transform().position());
    EXPECT_TRUE(log.Contains("findRandomCastle"));
}

// A wizard with nobody near raises its skeletons one by one beside it, standing still while it
// does, and registers them on its own side.
TEST_F(CharacterCombatTest, AWizardRaisesItsSkeletonsBesideItAndRegistersThem) {
    Character& wizard = Fighter({0.0f, 0.0f, 0.0f}, false);
    wizard.wizard = true;
    wizard.skeleton = engine::Resources::Load("Units/UnarmedKnight");
    wizard.skeletonAmount = 2;
    wizard.newSkeletonsWaitTime = 30.0f;
    Step();
    EXPECT_TRUE(wizard.wizardSpawns);
    EXPECT_TRUE(wizard.agent->isStopped);
    const glm::vec3 here = wizard.transform().position();
    engine::Random::QueueFloat(1.5f);
    engine::Random::QueueFloat(-0.25f);
    StepSeconds(0.5f + kDt);
    ASSERT_EQ(GameModel::PlayerAllUnits.size(), 2u);
    ASSERT_EQ(GameModel::PlayerTroops.size(), 2u);
    engine::Transform& first = GameModel::PlayerAllUnits[1]->transform();
    EXPECT_NEAR(glm::distance(first.position(), here + glm::vec3(1.5f, 0.0f, -0.25f)), 0.0f, 0.3f);
    EXPECT_EQ(first.localScale, glm::vec3(1.7f));
    StepSeconds(2.0f);
    EXPECT_EQ(GameModel::PlayerAllUnits.size(), 3u);
    StepSeconds(2.5f + kDt);
    EXPECT_FALSE(wizard.wizardSpawns);
    StepSeconds(10.0f);  // waits before it checks again
    EXPECT_EQ(GameModel::PlayerAllUnits.size(), 3u);
}

TEST_F(CharacterCombatTest, OnlyASelectedUnitIsSentToThePointedSpot) {
    Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false);
    Step();
    unit.checkForClickedPosition({20.0f, 0.0f, 5.0f});
    EXPECT_TRUE(unit.agent->isStopped);
    unit.selected = true;
    unit.checkForClickedPosition({20.0f, 0.0f, 5.0f});
    EXPECT_FALSE(unit.agent->isStopped);
    EXPECT_NEAR(glm::distance(unit.agent->destination(), glm::vec3(20.0f, 0.0f, 5.0f)), 0.0f, 0.6f);
}

// The attack search's choice among enemies in list order: the nearest, the first listed of
// equal distances, a nearer one by the smallest float step, the first listed within two.
TEST_F(CharacterCombatTest, TheAttackSearchChoosesByDistanceThenListOrder) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> enemies;
        int chosen;
    };
    const float hairNearer = std::nextafter(10.0f, 0.0f);
    const std::vector<Case> cases = {
        {"nearest", {{30.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {25.0f, 0.0f, 0.0f}}, 1},
        {"equal distances", {{10.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}}, 0},
        {"equal distances on other axes", {{0.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 0.0f}}, 0},
        {"nearer by a hair", {{10.0f, 0.0f, 0.0f}, {hairNearer, 0.0f, 0.0f}}, 1},
        {"first within two", {{3.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, 1},
    };
    Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false);
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameModel::EnemyAllUnits.clear();
        std::vector<engine::GameObject*> enemies;
        for (const glm::vec3& position : c.enemies) enemies.push_back(&Dummy(position));
        unit.transform().SetPosition({0.0f, 0.0f, 0.0f});
        unit.currentTarget = nullptr;
        unit.findCurrentTarget();
        EXPECT_TRUE(unit.currentTarget.Is(&enemies[static_cast<std::size_t>(c.chosen)]->transform()));
        GameModel::EnemyAllUnits.clear();
        for (engine::GameObject* enemy : enemies) engine::Destroy(*enemy);
        Step();
    }
}

// The searches see every change of the enemy list, also one that keeps its length and
// deletes nothing: an entry replaced, two entries swapped.
TEST_F(CharacterCombatTest, TheSearchesFollowTheEnemyListAsItChanges) {
    Character& unit = Fighter({0.0f, 0.0f, 0.0f}, false);
    Step();
    unit.transform().SetPosition({0.0f, 0.0f, 0.0f});
    engine::GameObject& far = Dummy({20.0f, 0.0f, 0.0f});
    unit.findCurrentTarget();
    ASSERT_TRUE(unit.currentTarget.Is(&far.transform()));

    engine::GameObject& near = engine::GameObject::Create("Dummy");
    near.transform().SetPosition({10.0f, 0.0f, 0.0f});
    GameModel::EnemyAllUnits[0] = &near;
    unit.currentTarget = nullptr;
    unit.findCurrentTarget();
    EXPECT_TRUE(unit.currentTarget.Is(&near.transform()));

    engine::GameObject& mirror = Dummy({-10.0f, 0.0f, 0.0f});
    unit.currentTarget = nullptr;
    unit.findCurrentTargetDefense();
    EXPECT_TRUE(unit.currentTarget.Is(&near.transform()));
    std::swap(GameModel::EnemyAllUnits[0], GameModel::EnemyAllUnits[1]);
    unit.currentTarget = nullptr;
    unit.transform().SetPosition({0.0f, 0.0f, 0.0f});
    unit.findCurrentTarget();
    EXPECT_TRUE(unit.currentTarget.Is(&mirror.transform()));

    // A listed unit that is gone is passed over.
    engine::Destroy(mirror);
    Step();
    unit.transform().SetPosition({0.0f, 0.0f, 0.0f});
    unit.currentTarget = nullptr;
    unit.findCurrentTarget();
    EXPECT_TRUE(unit.currentTarget.Is(&near.transform()));
}

// A striker hits whatever its target handle names in that frame: a new target set from
// outside, a target whose unit behaviour was replaced, none when it has no behaviour.
TEST_F(CharacterCombatTest, StrikesFollowTheTargetHandleAndTheTargetsBehaviour) {
    GameModel::PlayerTactic = TacticTypes::Attack;
    auto post = [&](const glm::vec3& position) -> Character& {
        Character& target = Fighter(position, true);
        target.lives = 1000.0f;
        target.damage = 0.0f;
        target._aiRefresh = 1e9f;  // never looks around
        return target;
    };
    Character& first = post({5.0f, 0.0f, 0.0f});
    Character& second = post({5.0f, 0.0f, 4.0f});
    Step();
    first.agent->SetEnabled(false);
    second.agent->SetEnabled(false);
    Character& striker = Fighter({0.0f, 0.0f, 0.0f}, false, 3.0f);
    striker.damage = 60.0f;
    ASSERT_GT(StepUntil([&] { return striker.IsAttacking(); }, 10.0f), 0);
    ASSERT_TRUE(striker.currentTarget.Is(&first.transform()));

    striker.currentTarget = &second.transform();
    float firstLives = first.lives;
    float secondLives = second.lives;
    StepFrames(10);
    EXPECT_EQ(first.lives, firstLives);
    EXPECT_NEAR(secondLives - second.lives, 10.0f, 0.01f);

    // The target's behaviour goes, its body stays: nothing to strike, the strike goes on.
    engine::GameObject& body = second.gameObject();
    engine::Destroy(second);
    StepFrames(2);
    EXPECT_EQ(striker.attackSubAction(), &Character::AttackSubAction_AttackingCharacter);
    // A new behaviour on the same body is struck from its first frame on.
    Character& fresh = body.AddComponent<Character>();
    fresh.lives = 500.0f;
    StepFrames(10);
    EXPECT_NEAR(500.0f - fresh.lives, 10.0f, 0.01f);
    EXPECT_EQ(first.lives, firstLives);
}

}  // namespace
}  // namespace game
