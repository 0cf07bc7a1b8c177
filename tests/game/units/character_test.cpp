// A unit's start-up, its subscriptions, the per-frame driver (death included), the animation
// operations and the handling of incomplete templates.
#include "game/units/character.h"

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/resources.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/ui/slider.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "tests/game/units/battlefield_fixture.h"

namespace game {
namespace {

using testing::BattlefieldTest;

// Spawns units from templates, advances the game with Step and reads the results from the units'
// fields, the log and the static lists and events of GameModel. A unit's start-up runs in the
// first Step after its creation, so fields that start-up reads are set between the two.
// Destruction completes in the next Step, so table-driven tests destroy their objects and step
// once more before the next case. A unit spawned under the enemy spawn transform plays for the
// opponent. AnimatedUnitTest builds its units by hand and calls the animation operations without a
// frame in between.
class CharacterTest : public BattlefieldTest {};

TEST_F(CharacterTest, StartUpHidesHealthAndMarkAndReadsTheTemplate) {
    struct Case {
        const char* kind;
        bool dust;
    };
    for (const Case& c : {Case{"GoldMiner", false}, Case{"Giant", true}, Case{"Cavalry", true}}) {
        Character& unit = SpawnUnit(c.kind, {0.0f, 0.0f, 0.0f});
        // Set beforehand so that the check after the Step proves that start-up clears it, not that
        // it was false all along.
        unit.selected = true;
        // Read before the Step, so the comparison below is with the template's own value and not
        // with one changed during the frame.
        const float stopping = unit.agent->stoppingDistance;
        Step();
        ASSERT_TRUE(unit.health && unit.healthbar && unit.selectedObject) << c.kind;
        EXPECT_FALSE(unit.health->activeSelf()) << c.kind;
        EXPECT_FALSE(unit.selectedObject->activeSelf()) << c.kind;
        EXPECT_FLOAT_EQ(unit.healthbar->GetComponent<engine::Slider>()->maxValue, unit.lives)
            << c.kind;
        EXPECT_FALSE(unit.selected) << c.kind;
        EXPECT_FLOAT_EQ(unit.defaultStoppingDistance, stopping) << c.kind;
        EXPECT_EQ(static_cast<bool>(unit.dustEffect), c.dust) << c.kind;
        EXPECT_GE(unit.timerToAttack(), 10.0f) << c.kind;
        EXPECT_LE(unit.timerToAttack(), 20.0f) << c.kind;
        EXPECT_TRUE(unit._targetResourceGatePosition.Is(
            PlayerCastleVisuals::Instance->GatePosPlayer.get()));
        EXPECT_FALSE(log.Contains("missing parts")) << c.kind;
        engine::Destroy(unit.gameObject());
        Step();
    }
}

TEST_F(CharacterTest, TheSpawnOffsetMovesTheUnitWhenItStarts) {
    Character& unit = SpawnUnit("UnarmedKnight", {10.0f, 0.0f, 0.0f});
    // Start-up adds this to the spawn position: x becomes 10 + 2 = 12 and z becomes 0 - 3 = -3. It
    // has to be set before the first Step.
    unit._spawnPosOffset = {2.0f, 0.0f, -3.0f};
    Step();
    const glm::vec3 at = unit.transform().position();
    EXPECT_NEAR(at.x, 12.0f, 0.05f);
    EXPECT_NEAR(at.z, -3.0f, 0.05f);
}

TEST_F(CharacterTest, EachSideListensToItsOwnTacticEventsUntilItGoes) {
    engine::GameObject& spawn = engine::GameObject::Create("Enemy spawn position");
    Character& player = SpawnUnit("UnarmedKnight", {0.0f, 0.0f, 0.0f});
    Character& opponent = SpawnUnit("EnemyViking", {10.0f, 0.0f, 0.0f}, &spawn.transform());
    Step();
    EXPECT_EQ(GameModel::OnPlayerAttackStart.Count(), 1);
    EXPECT_EQ(GameModel::OnPlayerDefenseStart.Count(), 1);
    EXPECT_EQ(GameModel::OnOpponentAttackStart.Count(), 1);
    EXPECT_EQ(GameModel::OnOpponentDefenseStart.Count(), 1);
    // Both sides listen to the end of the round, so this event has two listeners where each tactic
    // event has one.
    EXPECT_EQ(GameModel::OnRoundOver.Count(), 2);

    // The side set after start does not move the subscriptions: they leave where they went.
    player.SetIsEnemy();
    engine::Destroy(player.gameObject());
    Step();
    EXPECT_EQ(GameModel::OnPlayerAttackStart.Count(), 0);
    EXPECT_EQ(GameModel::OnPlayerDefenseStart.Count(), 0);
    EXPECT_EQ(GameModel::OnOpponentAttackStart.Count(), 1);
    EXPECT_EQ(GameModel::OnRoundOver.Count(), 1);

    // Disabling alone releases the subscriptions, at once and without a Step.
    opponent.SetEnabled(false);
    EXPECT_EQ(GameModel::OnOpponentAttackStart.Count(), 0);
    EXPECT_EQ(GameModel::OnOpponentDefenseStart.Count(), 0);
    EXPECT_EQ(GameModel::OnRoundOver.Count(), 0);
    opponent.SetEnabled(true);  // enabling again does not subscribe again
    EXPECT_EQ(GameModel::OnRoundOver.Count(), 0);
}

TEST_F(CharacterTest, AGathererIgnoresTacticEventsAndAFighterAttacksOnThem) {
    PlaceNugget({-40.0f, 0.0f, 0.0f}, 1.0f);
    Character& miner = ReleaseMiner();
    Character& soldier = SpawnUnit("UnarmedKnight", kGate + glm::vec3(0.0f, 0.0f, 5.0f));
    Step();
    soldier.agent->Resume();
    // The handlers run inside this call, so the actions can be checked without another Step.
    GameModel::OnPlayerSelectAttackInvoke();
    EXPECT_EQ(miner.action(), &Character::ActionRunToResources);
    EXPECT_FALSE(miner.agent->isStopped);
    EXPECT_EQ(soldier.action(), &Character::ActionAttack);
    EXPECT_FALSE(soldier.agent->isStopped);
}

TEST_F(CharacterTest, AtTheEndOfAWonRoundPlayerUnitsFreezeAndOpponentUnitsGoOn) {
    engine::GameObject& spawn = engine::GameObject::Create("Enemy spawn position");
    spawn.transform().SetPosition({80.0f, 0.0f, 0.0f});
    PlaceNugget({-40.0f, 0.0f, 0.0f}, 1.0f);
    PlaceNugget({40.0f, 0.0f, 0.0f}, 1.0f);
    Character& miner = ReleaseMiner();
    Character& opponentMiner = SpawnUnit("GoldMiner", {80.0f, 0.0f, 0.0f}, &spawn.transform());
    // Kept because the Character component is gone after the round ends, while its object stays;
    // the miner reference must not be used from then on.
    engine::GameObject& minerObject = miner.gameObject();
    StepFrames(10);

    GameModel::OnRoundOverInvoke();
    Step();
    EXPECT_EQ(minerObject.GetComponent<Character>(), nullptr);
    EXPECT_TRUE(minerObject.GetComponent<engine::NavMeshAgent>()->isStopped);
    EXPECT_EQ(minerObject.GetComponent<engine::Animator>()->CurrentStateName(), Character::IDLE);
    // Removing the component releases its subscriptions too, though the object lives on.
    EXPECT_EQ(GameModel::OnPlayerAttackStart.Count(), 0);
    // The same event leaves the opponent's miner at work, still heading for its nugget.
    EXPECT_EQ(opponentMiner.action(), &Character::ActionRunToResources);
    EXPECT_FALSE(opponentMiner.agent->isStopped);
}

TEST_F(CharacterTest, AnOpponentUnitWearsTheEnemyMaterial) {
    engine::GameObject& spawn = engine::GameObject::Create("Enemy spawn position");
    Character& unit = SpawnUnit("EnemyViking", {20.0f, 0.0f, 0.0f}, &spawn.transform());
    // Without a renderer the loop below would check nothing and pass.
    ASSERT_FALSE(unit._renderers.empty());
    Step();
    EXPECT_EQ(log.Count("IsEnemy() = True"), 1);
    EXPECT_EQ(log.Count("enemyMatName = EnemyViking Enemy"), 1);
    for (const auto& renderer : unit._renderers)
        EXPECT_EQ(renderer->sharedMaterial(), unit._enemyMaterial);
    EXPECT_EQ(unit.attackCastleTag, "Player Castle");
    EXPECT_TRUE(unit._targetResourceGatePosition.Is(&spawn.transform()));
}

TEST_F(CharacterTest, AnOpponentUnitWithoutEnemyMaterialIsReportedAndKeepsItsLooks) {
    engine::GameObject& spawn = engine::GameObject::Create("Enemy spawn position");
    Character& unit = SpawnUnit("EnemyViking", {20.0f, 0.0f, 0.0f}, &spawn.transform());
    const auto own = unit._renderers[0]->sharedMaterial();
    unit._enemyMaterial.reset();
    Step();
    EXPECT_EQ(log.Count("Character._enemyMaterial is missing on EnemyViking"), 1);
    EXPECT_EQ(unit._renderers[0]->sharedMaterial(), own);
}

// Templates lacking a part of the contract: one line when the unit starts, then it plays on.
TEST_F(CharacterTest, AnIncompleteTemplateIsReportedOnceAndNotDereferenced) {
    struct Case {
        const char* name;
        // Each flag says whether the part is built. The parts nest: the bar sits in Health and the
        // slider on the bar, so a false flag makes the ones inside it false too.
        bool agent, health, healthbar, slider, mark;
        const char* line;
    };
    // Only the outermost lacking part of a nest is named: NoHealth reports Health but neither the
    // bar nor the slider. Bare has three separate gaps and gets them in one line, in the order
    // agent, Health, selected object.
    const std::vector<Case> cases = {
        {"NoAgent", false, true, true, true, true,
         "Character template is missing parts: agent on NoAgent"},
        {"NoHealth", true, false, false, false, true,
         "Character template is missing parts: Health on NoHealth"},
        {"NoBar", true, true, false, false, true,
         "Character template is missing parts: Healthbar on NoBar"},
        {"NoSlider", true, true, true, false, true,
         "Character template is missing parts: Healthbar slider on NoSlider"},
        {"NoMark", true, true, true, true, false,
         "Character template is missing parts: selected object on NoMark"},
        {"Bare", false, false, false, false, false,
         "Character template is missing parts: agent, Health, selected object on Bare"},
    };
    // A target for the gatherers, so that running to resources is the expected action in each
    // case, even for a unit without an agent.
    PlaceNugget({-70.0f, 0.0f, 0.0f}, 1.0f);
    for (const Case& c : cases) {
        log.Clear();
        auto prefab = engine::Resources::Register(
            "Test/" + std::string(c.name), [c](engine::GameObject& root) {
                Character& unit = root.AddComponent<Character>();
                unit.lives = 50.0f;
                unit._goldCollector = true;
                if (c.agent) root.AddComponent<engine::NavMeshAgent>();
                if (c.health) {
                    engine::GameObject& health =
                        root.scene().CreateGameObject("Health", &root.transform());
                    if (c.healthbar) {
                        engine::GameObject& bar =
                            root.scene().CreateGameObject("Healthbar", &health.transform());
                        if (c.slider) bar.AddComponent<engine::Slider>();
                    }
                }
                if (c.mark) root.scene().CreateGameObject("selected object", &root.transform());
            });
        engine::GameObject& object =
            engine::Instantiate(prefab, kGate, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Thirty frames, not one, show that the line is not repeated per frame and that the unit
        // goes on without the part.
        StepFrames(30);
        EXPECT_EQ(log.Count("missing parts"), 1) << c.name;
        EXPECT_EQ(log.Count(c.line), 1) << c.name;
        EXPECT_EQ(object.GetComponent<Character>()->action(), &Character::ActionRunToResources)
            << c.name;
        engine::Destroy(object);
        Step();
    }
}

TEST_F(CharacterTest, AUnitWhoseLivesFallBelowOneDiesInItsNextFrame) {
    engine::GameObject& managerObject = engine::GameObject::Create("Manager");
    engine::GameObject& spawn = engine::GameObject::Create("Enemy spawn position");
    Manager::enemiesKilled = 0;
    struct Case {
        bool opponent;
        float lives;
        bool dies;
    };
    // The limit is 1: a unit with 0.99 lives dies, one with exactly 1.0 goes on.
    for (const Case& c :
         {Case{false, 0.99f, true}, Case{true, 0.0f, true}, Case{false, 1.0f, false}}) {
        Character& unit = c.opponent
                              ? SpawnUnit("EnemyViking", {20.0f, 0.0f, 0.0f}, &spawn.transform())
                              : SpawnUnit("GoldMiner", {-20.0f, 0.0f, 0.0f});
        engine::Transform& node = unit.transform();
        // Listed by hand, since the removal at death is checked below. The last argument is the
        // gatherer flag: the miner is listed as one, the viking is not.
        if (c.opponent) {
            GameModel::AddEnemyTroop(node, false);
        } else {
            GameModel::AddPlayerTroop(node, true);
        }
        Step();
        // Also the index of the next child, so the death effect, added under the manager object,
        // is found there afterwards.
        const auto effectsBefore = managerObject.transform().childCount();
        // A copy, because the transform is gone once the unit dies.
        const glm::vec3 where = node.position();
        engine::Ref<engine::GameObject> object = &unit.gameObject();
        unit.lives = c.lives;
        Step();
        EXPECT_EQ(!object, c.dies) << c.lives;
        if (!c.dies) {
            engine::Destroy(*object);
            Step();
            continue;
        }
        // Deregistered with its gatherer flag of the moment (a miner turned fighter: false).
        const auto& all = c.opponent ? GameModel::EnemyAllUnits : GameModel::PlayerAllUnits;
        EXPECT_TRUE(all.empty()) << c.lives;
        if (!c.opponent) {
            // Listed as a gatherer but removed with a flag of false, the unit leaves its entry in
            // this list; the test clears it at the end of the case.
            EXPECT_EQ(GameModel::PlayerGoldCollectors.size(), 1u);
        }
        ASSERT_EQ(managerObject.transform().childCount(), effectsBefore + 1) << c.lives;
        const glm::vec3 effect = managerObject.transform().GetChild(effectsBefore)->position();
        EXPECT_NEAR(glm::distance(effect, where + glm::vec3(0.0f, 4.0f, 0.0f)), 0.0f, 0.01f);
        GameModel::PlayerGoldCollectors.clear();
    }
    // Two units die, but only the opponent's counts as a kill.
    EXPECT_EQ(Manager::enemiesKilled, 1);
}

TEST_F(CharacterTest, TheActionOfTheFrameRunsBeforeDeath) {
    PlaceNugget({-70.0f, 0.0f, 0.0f}, 1.0f);
    Character& miner = ReleaseMiner();
    // The gold must be on its way to the gate, or there would be nothing to pay in.
    ASSERT_GT(
        StepUntil([&] { return miner.action() == &Character::ActionBringResourceToCastle; }, 20.0f),
        0);
    // Starting out of reach makes the next wait end in the first frame within 6 of the gate, with
    // the payment still to come.
    ASSERT_GE(glm::distance(miner.transform().position(), kGate), 6.0f);
    ASSERT_GT(
        StepUntil([&] { return glm::distance(miner.transform().position(), kGate) < 6.0f; }, 20.0f),
        0);
    // Within reach of the gate: this frame's action pays, then the unit dies.
    const int goldBefore = GameModel::Gold;
    engine::Ref<engine::GameObject> object = &miner.gameObject();
    // Set before the same Step that pays: the gold shows that the action ran, the empty reference
    // that death followed.
    miner.lives = 0.0f;
    Step();
    EXPECT_GT(GameModel::Gold, goldBefore);
    EXPECT_FALSE(object);
}

// Builds a unit with the chosen animation set-up; the states are those of the content.
class AnimatedUnitTest : public BattlefieldTest {
protected:
    // Attaches a controller, a clip player, both or none, and leaves the rest of the unit bare. No
    // frame runs in here, so start-up has not touched the unit when a test calls its operations.
    Character& Build(bool controllers, bool clips) {
        engine::GameObject& root = engine::GameObject::Create("Animated");
        Character& unit = root.AddComponent<Character>();
        unit.lives = 10.0f;
        root.AddComponent<engine::NavMeshAgent>();
        if (controllers) {
            auto& animator = root.AddComponent<engine::Animator>();
            for (const char* state : {Character::RUNNING, Character::ATTACKING, Character::IDLE})
                animator.AddState(state, 1.0f, true);
            // A state that none of the tested operations asks for; a test starts from it so that
            // an expected state must come from the call.
            animator.AddState("Other", 1.0f, true);
            animator.AddParameter(Character::ATTACKING,
                                  engine::AnimatorControllerParameterType::Bool);
            unit.animators.push_back(&animator);
        }
        if (clips) {
            auto& clipPlayer = root.AddComponent<engine::Animation>();
            for (const char* clip : {Character::RUNNING, Character::ATTACKING, Character::IDLE})
                clipPlayer.AddClip(clip, 1.0f, true);
            // Keeps the clip player silent until an operation starts a clip, so playingClip shows
            // what the operation did.
            clipPlayer.playAutomatically = false;
            unit._animation = &clipPlayer;
        }
        return unit;
    }
};

TEST_F(AnimatedUnitTest, ControllersRunAndStrikeAndTheClipPlayerIdlesWhenPresent) {
    struct Case {
        bool controllers, clips;
        const char* idleClip;   // what the clip player plays after the idle start
        const char* idleState;  // the controller's state after the idle start
    };
    // With both present, the controller strikes and runs while the clip player idles. So the third
    // row keeps the attack state after the idle start, and the idle clip after the run start.
    for (const Case& c :
         {Case{true, false, "", Character::IDLE}, Case{false, true, Character::IDLE, ""},
          Case{true, true, Character::IDLE, Character::ATTACKING}}) {
        Character& unit = Build(c.controllers, c.clips);
        auto* animator = unit.animators.empty() ? nullptr : unit.animators[0].get();
        auto* clips = unit._animation.get();
        if (animator) animator->Play("Other", 0, 0.0f);

        unit.StartActionCollectResource();  // strikes: mines with the attack animation
        if (animator) {
            EXPECT_EQ(animator->CurrentStateName(), Character::ATTACKING);
            EXPECT_TRUE(animator->GetBool(Character::ATTACKING));
        }
        if (clips) {
            EXPECT_EQ(clips->playingClip(), c.controllers ? "" : Character::ATTACKING);
        }

        unit.StartIdleAnimationAction();
        if (animator) {
            EXPECT_EQ(animator->CurrentStateName(), c.idleState);
            // Still true when a clip player took the idle: the controller was left alone. Without
            // one, the idle start clears it.
            EXPECT_EQ(animator->GetBool(Character::ATTACKING), c.clips);
        }
        if (clips) {
            EXPECT_EQ(clips->playingClip(), c.idleClip);
        }

        unit.StartRunningAnimationAction();
        if (animator) {
            EXPECT_FALSE(animator->GetBool(Character::ATTACKING));
        }
        if (clips) {
            EXPECT_EQ(clips->playingClip(), c.controllers ? c.idleClip : Character::RUNNING);
        }
        engine::Destroy(unit.gameObject());
        Step();
    }
}

TEST_F(AnimatedUnitTest, PlayAnimationStartsEveryControllerFromTheBeginning) {
    Character& unit = Build(true, false);
    engine::GameObject& second = engine::GameObject::Create("Rider");
    auto& rider = second.AddComponent<engine::Animator>();
    rider.AddState(Character::RUNNING, 1.0f, true);
    unit.animators.push_back(&rider);
    unit.animators.push_back(nullptr);  // an empty slot is skipped
    // Halfway through the same state, so that only a restart can bring the time back to 0; merely
    // staying in the state would keep 0.5.
    unit.animators[0]->Play(Character::RUNNING, 0, 0.5f);
    unit.PlayAnimation(Character::RUNNING);
    for (const auto& animator : unit.animators) {
        if (!animator) continue;
        EXPECT_EQ(animator->CurrentStateName(), Character::RUNNING);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    }
}

TEST_F(CharacterTest, TheFirstCastleChoiceKeepsTheFirstPieceUnlessALaterOneIsMoreThan15Nearer) {
    struct Case {
        float secondDistance;
        bool takesSecond;
    };
    // The first piece is 40 away. A second at 30 is 10 nearer and one at 25 exactly 15 nearer,
    // which is not enough; at 24.9 the gain is 15.1 and the second is taken.
    for (const Case& c : {Case{30.0f, false}, Case{25.0f, false}, Case{24.9f, true}}) {
        engine::GameObject& first = engine::GameObject::Create("Piece A");
        first.SetTag("Enemy Castle");
        first.transform().SetPosition({40.0f, 0.0f, 0.0f});
        engine::GameObject& second = engine::GameObject::Create("Piece B");
        second.SetTag("Enemy Castle");
        second.transform().SetPosition({0.0f, 0.0f, c.secondDistance});
        Character& unit = SpawnUnit("UnarmedKnight", {0.0f, 0.0f, 0.0f});
        Step();
        ASSERT_TRUE(unit.castle);
        EXPECT_EQ(unit.castle.get(), c.takesSecond ? &second : &first) << c.secondDistance;
        EXPECT_EQ(unit.castleAttackPosition, unit.castle->transform().position());
        // Pieces left over would carry the tag into the next case and compete there.
        for (engine::GameObject* o : {&first, &second, &unit.gameObject()}) engine::Destroy(*o);
        Step();
    }
}

}  // namespace
}  // namespace game
