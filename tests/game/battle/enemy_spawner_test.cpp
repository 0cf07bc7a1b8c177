// The opponent: its unit draws and timers, the release of a unit at the spawn point, its gold,
// its tactic, the faults of its configuration, and the content that configures it (the
// opponent table and the spawner's set-up in an opponent castle).
#include "game/battle/enemy_spawner.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/battle/units_registry.h"
#include "game/content/castle_table.h"
#include "game/content/castle_templates.h"
#include "game/content/opponent_setup.h"
#include "game/content/opponent_table.h"
#include "game/content/unit_catalogue_data.h"
#include "game/content/unit_catalogue_templates.h"
#include "game/units/character.h"
#include "support/scene_test.h"

namespace game {
namespace {

// The delegates are bound to free functions at compile time and carry no object, so the counts
// live at namespace scope and SetUp has to zero them.
int defenseStarts = 0;
int attackStarts = 0;
int tacticChanges = 0;
void CountDefense() { ++defenseStarts; }
void CountAttack() { ++attackStarts; }
void CountChange() { ++tacticChanges; }

// Tests either step the scene, which starts the spawner and runs its timer, or call
// StartBuildNextUnit and SpawnUnit directly, in that order, for a release without any waiting.
// Gold, the unit lists, the tactic and the catalogue are static and shared with the game code.
class EnemySpawnerTest : public engine::testing::SceneTest {
protected:
    static constexpr glm::vec3 kSpawn{80.0f, 0.0f, 3.0f};
    static constexpr float kStep = 0.25f;   // exact in binary: timers count down without drift

    void SetUp() override {
        SceneTest::SetUp();
        // The events are static as well. A handler left from an earlier test would run in addition
        // to the new one, and one announcement would then be counted as 2.
        for (engine::Event* event :
             {&GameModel::OnOpponentAttackStart, &GameModel::OnOpponentDefenseStart,
              &GameModel::OnOpponentTacticChange, &GameModel::OnPlayerAttackStart,
              &GameModel::OnPlayerDefenseStart, &GameModel::OnRoundOver})
            event->Clear();
        defenseStarts = attackStarts = tacticChanges = 0;
        GameModel::OnOpponentDefenseStart.Subscribe(engine::Delegate::Of<&CountDefense>());
        GameModel::OnOpponentAttackStart.Subscribe(engine::Delegate::Of<&CountAttack>());
        GameModel::OnOpponentTacticChange.Subscribe(engine::Delegate::Of<&CountChange>());
        GameModel::CurrentLocationIndex = 1;   // a regular mission unless a test says otherwise
        Manager::gameOver = Manager::victory = false;
        // The catalogue supplies each kind's build time, price and template path; the templates
        // registered next are what those paths load.
        UnitsRegistry::Init();
        RegisterUnitTemplates();

        // Taken as a unit box, the ground reaches from -100 to 100 in x and from -20 to 20 in z
        // with its top at y 0, so kSpawn lies on it. It has to be in place before the mesh is
        // built.
        engine::GameObject& ground = engine::GameObject::Create("Battle ground");
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.transform().localScale = {200.0f, 1.0f, 40.0f};
        ground.AddComponent<engine::NavMeshWalkable>();
        scene().System<engine::NavMesh>().Build();
    }

    // A spawner as an opponent castle carries it: a tagged spawn point facing the player's
    // castle and the spawner with its settings filled in before it wakes.
    EnemySpawner& MakeSpawner(std::vector<UnitTypes> kinds, bool configureSpawnPoint = true) {
        // Objects created in this scope wake when it closes, on return. Without it the spawner
        // would wake inside AddComponent, before its kinds and its spawn point are set.
        engine::Scene::BuildScope settingsFirst(scene());
        engine::GameObject& castle = engine::GameObject::Create("Opponent castle");
        spawnPoint = &engine::GameObject::Create("Spawn point", &castle.transform());
        spawnPoint->SetTag(EnemySpawner::kSpawnPositionTag);
        spawnPoint->transform().SetPosition(kSpawn);
        // A yaw of 270 degrees turns forward to -x, from the opponent's high end towards the
        // player.
        spawnPoint->transform().SetEulerAngles({0.0f, 270.0f, 0.0f});
        auto& spawner = engine::GameObject::Create("Enemy spawner", &castle.transform())
                            .AddComponent<EnemySpawner>();
        spawner._unitTypes = std::move(kinds);
        // When this is left out the tagged object still exists, so the spawner can find a spawn
        // point by its tag.
        if (configureSpawnPoint) spawner._spawnPos = spawnPoint;
        return spawner;
    }

    // Entries whose object has been destroyed are skipped, so the size is the number of living
    // units. The pointers are good only until a later step destroys a unit.
    static std::vector<engine::GameObject*> Units() {
        std::vector<engine::GameObject*> out;
        for (const auto& unit : GameModel::EnemyAllUnits)
            if (unit) out.push_back(unit.get());
        return out;
    }

    // Null until MakeSpawner runs, then the spawn point of the castle made last.
    engine::GameObject* spawnPoint = nullptr;
};

TEST_F(EnemySpawnerTest, StartResetsGoldAndListsBeginsAUnitPublishesItselfAndAnnouncesDefend) {
    // Leftovers of an earlier battle: the gold, both lists and the tactic are set to values that
    // the start has to replace.
    EnemySpawner::Gold = 5.0f;
    engine::GameObject& stale = engine::GameObject::Create("Unit of an earlier battle");
    GameModel::EnemyGoldCollectors.emplace_back(&stale.transform());
    GameModel::EnemyTroops.emplace_back(&stale.transform());
    GameModel::OpponentTactic = TacticTypes::Attack;

    EnemySpawner& spawner = MakeSpawner({UnitTypes::GoldMiner, UnitTypes::Giant});
    // Draws are answered from these queues: the integer picks the entry in the kind list, the
    // float is the extra delay. Both must be queued before the step in which the spawner starts
    // and draws.
    engine::Random::QueueInt(1);        // the giant
    engine::Random::QueueFloat(9.5f);   // extra delay
    Step(kStep);

    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.0f);
    EXPECT_TRUE(GameModel::EnemyGoldCollectors.empty());
    EXPECT_TRUE(GameModel::EnemyTroops.empty());
    EXPECT_TRUE(EnemySpawner::Instance.Is(&spawner));
    EXPECT_EQ(GameModel::OpponentTactic, TacticTypes::Defend);
    EXPECT_EQ(tacticChanges, 1);
    EXPECT_EQ(defenseStarts, 1);
    EXPECT_EQ(attackStarts, 0);
    ASSERT_TRUE(spawner.HasUnitInProduction());
    EXPECT_EQ(spawner.currentUnitInfo().TemplatePath, "Units/Giant");
    // 7 s of build time plus the drawn 9.5 s, less the first frame.
    EXPECT_FLOAT_EQ(spawner.timerToSpawn(), 7.0f + 9.5f - kStep);
    EXPECT_NE(scene().Find(EnemySpawner::kEnemiesName), nullptr);
}

TEST_F(EnemySpawnerTest, TimerIsBuildTimePlusTheExtraDelayAndTwiceThatInTheFirstMission) {
    struct Case {
        UnitTypes kind;
        float extra;
        int location;
        int zone;
        float timer;
    };
    // The miner takes 6 s to build and the giant 7 s. In the first mission the whole sum is
    // doubled, extra delay included: 2 * (6 + 7) = 26 and 2 * (6 + 14) = 40. That needs location 0
    // and zone 0 together.
    const Case cases[] = {
        {UnitTypes::GoldMiner, 7.0f, 1, 0, 13.0f},  {UnitTypes::GoldMiner, 14.0f, 1, 0, 20.0f},
        {UnitTypes::Giant, 7.0f, 3, 2, 14.0f},      {UnitTypes::Giant, 14.0f, 3, 2, 21.0f},
        {UnitTypes::GoldMiner, 7.0f, 0, 0, 26.0f},  {UnitTypes::GoldMiner, 14.0f, 0, 0, 40.0f},
        {UnitTypes::GoldMiner, 7.0f, 0, 1, 13.0f},  // first location of another zone: full speed
    };
    // No step runs in this test, so no frame time is taken off and the timer can be compared with
    // the bare sum.
    EnemySpawner& spawner = MakeSpawner({});
    for (const Case& c : cases) {
        GameModel::CurrentLocationIndex = c.location;
        GameModel::SetLastPlayedZone(c.zone);
        spawner._unitTypes = {c.kind};
        engine::Random::QueueFloat(c.extra);
        spawner.StartBuildNextUnit();
        EXPECT_FLOAT_EQ(spawner.timerToSpawn(), c.timer)
            << UnitTypeName(c.kind) << " extra " << c.extra << " at " << c.zone << "_" << c.location;
    }
}

TEST_F(EnemySpawnerTest, UnqueuedDrawsStayWithinTheBoundsBothEndsIncluded) {
    EnemySpawner& spawner = MakeSpawner({UnitTypes::GoldMiner});
    // The extra delay lies between 7 and 14 s by default, which with the miner's 6 s gives 13 to
    // 20 s.
    for (int i = 0; i < 300; ++i) {
        spawner.StartBuildNextUnit();
        EXPECT_GE(spawner.timerToSpawn(), 13.0f);
        EXPECT_LE(spawner.timerToSpawn(), 20.0f);
    }
    // Equal bounds are allowed and make the delay fixed: 6 + 3 = 9 s. Other tests use this to get
    // exact timings.
    spawner._timerBuildAddMin = spawner._timerBuildAddMax = 3.0f;
    spawner.StartBuildNextUnit();
    EXPECT_FLOAT_EQ(spawner.timerToSpawn(), 9.0f);
}

TEST_F(EnemySpawnerTest, EachDrawPicksTheEntryAtTheDrawnIndex) {
    struct Case {
        std::vector<UnitTypes> kinds;
        int index;
        const char* path;
    };
    // The index refers to the list as written, duplicates included: index 2 of miner, giant, miner
    // is the second miner. Listing a kind twice therefore gives it two of the three places.
    const Case cases[] = {
        {{UnitTypes::Archer}, 0, "Units/Archer"},
        {{UnitTypes::GoldMiner, UnitTypes::Giant}, 1, "Units/Giant"},
        {{UnitTypes::GoldMiner, UnitTypes::Giant, UnitTypes::GoldMiner}, 2, "Units/GoldMiner"},
        {{UnitTypes::Zombie0, UnitTypes::LavaGiantL}, 0, "Units/Zombie0"},
    };
    EnemySpawner& spawner = MakeSpawner({});
    for (const Case& c : cases) {
        spawner._unitTypes = c.kinds;
        engine::Random::QueueInt(c.index);
        spawner.StartBuildNextUnit();
        EXPECT_EQ(spawner.currentUnitInfo().TemplatePath, c.path) << "index " << c.index;
    }
    // A one-kind list builds nothing else, draw after draw.
    spawner._unitTypes = {UnitTypes::Archer};
    for (int i = 0; i < 50; ++i) {
        spawner.StartBuildNextUnit();
        ASSERT_EQ(spawner.currentUnitInfo().TemplatePath, "Units/Archer");
    }
}

TEST_F(EnemySpawnerTest, ReleasesInTheFrameTheTimerFallsBelowZeroNotWhenItReachesZero) {
    EnemySpawner& spawner = MakeSpawner({UnitTypes::GoldMiner});
    engine::Random::QueueFloat(7.0f);   // 6 + 7 = 13 s: 52 frames of 0.25 s bring it to 0
    // The spawner starts within the first of these frames and already counts it, so 52 frames take
    // off the full 13 s. At exactly 0 nothing is released or charged yet.
    StepFrames(52, kStep);
    EXPECT_FLOAT_EQ(spawner.timerToSpawn(), 0.0f);
    EXPECT_TRUE(Units().empty());
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.0f);

    Step(kStep);
    ASSERT_EQ(Units().size(), 1u);
    EXPECT_EQ(Units()[0]->name(), "GoldMiner");
    // The miner's price of 45 is taken when the unit comes out, not when its production begins.
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.0f - 45.0f);
    // The next unit has begun, from its full length.
    EXPECT_GE(spawner.timerToSpawn(), 13.0f);
    EXPECT_LE(spawner.timerToSpawn(), 20.0f);
}

TEST_F(EnemySpawnerTest, AReleasedUnitIsAnOpponentAtTheSpawnPointTwiceItsSizeUnderEnemies) {
    EnemySpawner& spawner = MakeSpawner({UnitTypes::Archer});
    // The spawner starts here and puts an archer into production; SpawnUnit would otherwise have
    // nothing to release.
    Step(kStep);
    const glm::vec3 templateScale =
        engine::Resources::Load("Units/Archer")->Peek().transform().localScale;

    // Releases the archer at once, whatever is left on the timer.
    spawner.SpawnUnit();
    ASSERT_EQ(Units().size(), 1u);
    engine::GameObject& unit = *Units()[0];
    EXPECT_EQ(unit.name(), "Archer");
    EXPECT_TRUE(unit.CompareTag("Enemy"));
    const glm::vec3 position = unit.transform().position();
    EXPECT_NEAR(glm::distance(position, kSpawn), 0.0f, 1e-4f);
    // The unit takes over the spawn point's rotation, so turning that point turns the units that
    // leave it.
    EXPECT_NEAR(glm::distance(unit.transform().forward(), spawnPoint->transform().forward()), 0.0f,
                1e-4f);
    EXPECT_NEAR(glm::distance(unit.transform().forward(), glm::vec3{-1.0f, 0.0f, 0.0f}), 0.0f, 1e-4f);
    // The factor applies to the template's own scale, so a template that is already scaled keeps
    // its proportions.
    EXPECT_NEAR(glm::distance(unit.transform().localScale, 2.0f * templateScale), 0.0f, 1e-5f);
    ASSERT_NE(unit.transform().parent(), nullptr);
    EXPECT_TRUE(spawner.enemyParent.Is(&unit.transform().parent()->gameObject()));

    auto* character = unit.GetComponent<Character>();
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->IsEnemy());
    EXPECT_EQ(character->attackCastleTag, "Player Castle");
    // The spawn point doubles as the place that the unit is given as its resource gate.
    EXPECT_TRUE(character->_targetResourceGatePosition.Is(&spawnPoint->transform()));
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.0f - 70.0f);

    // It starts as an opponent in defence; the opponent never calls the attack.
    Step(kStep);
    EXPECT_TRUE(log.Contains("IsEnemy() = True"));
    EXPECT_EQ(GameModel::OpponentTactic, TacticTypes::Defend);
    EXPECT_EQ(attackStarts, 0);
}

TEST_F(EnemySpawnerTest, IndexZeroRegistersGoldCollectorsAnyOtherIndexTroops) {
    struct Case {
        int enemyIndex;
        bool collector;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{7, false}}) {
        // The lists are static and no step runs that would let a spawner's start reset them, so
        // the case clears them to count its own unit alone.
        GameModel::EnemyGoldCollectors.clear();
        GameModel::EnemyTroops.clear();
        GameModel::EnemyAllUnits.clear();
        EnemySpawner& spawner = MakeSpawner({UnitTypes::Giant});   // not a gatherer: the index decides
        spawner._enemyIndex = c.enemyIndex;
        // The spawner hasn't started, as there was no step, so production has to be begun by hand
        // before SpawnUnit.
        spawner.StartBuildNextUnit();
        spawner.SpawnUnit();
        // The same giant lands in one list or the other depending on _enemyIndex, and in the list
        // of all units either way.
        EXPECT_EQ(GameModel::EnemyGoldCollectors.size(), c.collector ? 1u : 0u) << c.enemyIndex;
        EXPECT_EQ(GameModel::EnemyTroops.size(), c.collector ? 0u : 1u) << c.enemyIndex;
        EXPECT_EQ(GameModel::EnemyAllUnits.size(), 1u) << c.enemyIndex;
    }
}

TEST_F(EnemySpawnerTest, ProductionWaitsNeitherForGoldNorForTheEndOfTheRound) {
    EnemySpawner& spawner = MakeSpawner({UnitTypes::Zombie0});
    spawner._timerBuildAddMin = spawner._timerBuildAddMax = 0.0f;   // 1 s of build time each
    Step(kStep);
    // Set after the first step, because the start puts the gold back to 100.
    EnemySpawner::Gold = -500.0f;
    Manager::victory = true;
    Manager::gameOver = true;

    // A release every fifth frame: the timer reaches 0 after four and falls below in the fifth.
    StepFrames(18, kStep);
    EXPECT_EQ(Units().size(), 3u);
    Step(kStep);
    EXPECT_EQ(Units().size(), 4u);
    // Four units at a price of 1 each: -500 - 4 = -504. A negative balance neither stops
    // production nor is raised to 0.
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, -504.0f);
    EXPECT_EQ(GameModel::OpponentTactic, TacticTypes::Defend);
    EXPECT_EQ(attackStarts, 0);
}

TEST_F(EnemySpawnerTest, AFrameLongerThanTheRestOfTheTimerReleasesOneUnitAndDropsTheOvershoot) {
    EnemySpawner& spawner = MakeSpawner({UnitTypes::Zombie1});
    spawner._timerBuildAddMin = spawner._timerBuildAddMax = 0.0f;
    // 1 s of build time less three quarter-second frames; the start happens in the first of them.
    StepFrames(3, 0.25f);   // 0.25 s left
    ASSERT_TRUE(Units().empty());
    Step(0.333f);  // a third of a second: more than is left
    EXPECT_EQ(Units().size(), 1u);
    // The frame overshoots by 0.083 s, but the next unit begins at its full 1 s and not at 0.917
    // s. After long frames units therefore come out later than their build times add up to.
    EXPECT_FLOAT_EQ(spawner.timerToSpawn(), 1.0f);
}

TEST_F(EnemySpawnerTest, PausedGameTimeHoldsTheTimer) {
    EnemySpawner& spawner = MakeSpawner({UnitTypes::GoldMiner});
    Step(kStep);
    const float before = spawner.timerToSpawn();
    engine::Time::timeScale = 0.0f;
    // 200 frames of 0.25 s would be 50 s of running time, far more than the 20 s that the timer
    // can hold at most.
    StepFrames(200, kStep);
    EXPECT_FLOAT_EQ(spawner.timerToSpawn(), before);
    EXPECT_TRUE(Units().empty());
}

TEST_F(EnemySpawnerTest, AnEmptyKindListBuildsNothingSaysSoOnceAndStillAnnouncesDefend) {
    EnemySpawner& spawner = MakeSpawner({});
    // 240 frames with nothing to build, yet the fault is logged once and not in every frame.
    StepSeconds(60.0f, kStep);
    EXPECT_EQ(log.Count("EnemySpawner._unitTypes is empty, no unit to build = Enemy spawner"), 1);
    EXPECT_FALSE(spawner.HasUnitInProduction());
    EXPECT_TRUE(Units().empty());
    EXPECT_TRUE(EnemySpawner::Instance.Is(&spawner));
    EXPECT_EQ(defenseStarts, 1);

    // A direct call with nothing in production has to leave the units and the gold as they are and
    // say so in the log.
    spawner.SpawnUnit();
    EXPECT_TRUE(log.Contains("EnemySpawner.SpawnUnit has no unit in production"));
    EXPECT_TRUE(Units().empty());
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.0f);
}

TEST_F(EnemySpawnerTest, WithoutAConfiguredSpawnPointTheFirstTaggedObjectIsTaken) {
    // Created before the castle, whose own spawn point bears the same tag, so two objects match
    // and the earlier one must win.
    engine::GameObject& first = engine::GameObject::Create("First spawn point");
    first.SetTag(EnemySpawner::kSpawnPositionTag);
    EnemySpawner& spawner = MakeSpawner({UnitTypes::GoldMiner}, /*configureSpawnPoint=*/false);
    // Holds without a step: the search runs as the spawner wakes, at the end of MakeSpawner.
    EXPECT_TRUE(spawner._spawnPos.Is(&first));
}

TEST_F(EnemySpawnerTest, NoSpawnPointAnywhereIsOneLogLineAndTheSpawnerStandsIn) {
    EnemySpawner* spawner = nullptr;
    {
        // Closing the scope wakes the spawner, so the fault is already in the log before any step.
        engine::Scene::BuildScope settingsFirst(scene());
        engine::GameObject& object = engine::GameObject::Create("Lonely spawner");
        object.transform().SetPosition({60.0f, 0.0f, -2.0f});
        spawner = &object.AddComponent<EnemySpawner>();
        spawner->_unitTypes = {UnitTypes::UnarmedKnight};
    }
    EXPECT_TRUE(log.Contains("EnemySpawner has no spawn position; units come out at the spawner = "
                             "Lonely spawner"));
    spawner->StartBuildNextUnit();
    spawner->SpawnUnit();
    ASSERT_EQ(Units().size(), 1u);
    EXPECT_NEAR(glm::distance(Units()[0]->transform().position(), glm::vec3{60.0f, 0.0f, -2.0f}),
                0.0f, 1e-4f);
    auto* character = Units()[0]->GetComponent<Character>();
    ASSERT_NE(character, nullptr);
    // The spawner replaces the spawn point in both roles: as the place of release and as the
    // unit's resource gate.
    EXPECT_TRUE(character->_targetResourceGatePosition.Is(&spawner->transform()));
}

TEST_F(EnemySpawnerTest, AMissingTemplateReleasesNothingChargesNothingAndProductionGoesOn) {
    EnemySpawner& spawner = MakeSpawner({UnitTypes::GoldMiner});
    spawner._timerBuildAddMin = spawner._timerBuildAddMax = 0.0f;
    Step(kStep);
    // Cleared after the start, so a miner is already in production. The catalogue still has its
    // entry; what fails is loading the template at the moment of release.
    engine::Resources::Clear();   // the unit templates are gone

    StepSeconds(7.0f, kStep);   // past the first 6 s build time
    EXPECT_TRUE(log.Contains("EnemySpawner has no unit template under the path = Units/GoldMiner"));
    EXPECT_TRUE(Units().empty());
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.0f);
    EXPECT_TRUE(spawner.HasUnitInProduction());
    // The attempt comes in the 25th frame, one past 6 s. A new turn of 6 s begins there and has
    // run for 4 of the 29 frames, which leaves about 5 s. A failed release therefore uses up its
    // turn and isn't tried again in the next frame.
    EXPECT_GT(spawner.timerToSpawn(), 4.0f);   // the next unit has begun
}

TEST_F(EnemySpawnerTest, ATemplateWithoutUnitBehaviourIsRemovedUnchargedAndUnregistered) {
    engine::Resources::Register("Test/Rock", [](engine::GameObject&) {});
    // Points the kind at a template that loads but holds no Character. The object has to be
    // created before this shows, so it must be taken away again, and without touching the gold or
    // the lists.
    UnitsRegistry::UnitsInfo[UnitTypes::Bot] = UnitInfo("Test/Rock", 300, 9);
    EnemySpawner& spawner = MakeSpawner({UnitTypes::Bot});
    Step(kStep);
    spawner.SpawnUnit();
    EXPECT_TRUE(log.Contains("EnemySpawner: the template has no unit behaviour, removed = Test/Rock"));
    EXPECT_TRUE(Units().empty());
    EXPECT_TRUE(GameModel::EnemyGoldCollectors.empty());
    EXPECT_FLOAT_EQ(EnemySpawner::Gold, 100.0f);
    // Destruction takes effect when the frame ends, so the rock can be looked for only after
    // another step.
    Step(kStep);
    EXPECT_EQ(scene().Find("Rock"), nullptr);
}

TEST_F(EnemySpawnerTest, AKindWithoutACatalogueEntryIsLoggedAndProductionGoesOn) {
    UnitsRegistry::UnitsInfo.erase(UnitTypes::Wizard);
    EnemySpawner& spawner = MakeSpawner({UnitTypes::Wizard, UnitTypes::Goblin});
    spawner._timerBuildAddMin = spawner._timerBuildAddMax = 2.0f;
    // The queued integers are used up in order, one for each turn of production.
    engine::Random::QueueInt(0);   // the wizard first
    engine::Random::QueueInt(1);   // then the goblin
    Step(kStep);
    EXPECT_TRUE(log.Contains("UnitsRegistry.UnitsInfo has no entry for unit type 6"));
    // A kind without an entry has no build time, so its turn lasts just the extra 2 s: eight
    // frames bring the timer to 0, the ninth ends the turn and begins the goblin.
    StepSeconds(2.0f, kStep);      // the empty turn passes without a unit
    EXPECT_TRUE(Units().empty());
    EXPECT_EQ(spawner.currentUnitInfo().TemplatePath, "Units/Goblin");
    // 42 frames; the goblin's 10 s take 40 to reach 0, and the 41st releases it.
    StepSeconds(10.5f, kStep);     // 8 s + 2 s for the goblin
    EXPECT_GE(Units().size(), 1u);
}

// --- the content that configures the opponent ---

using OpponentTableTest = engine::testing::SceneTest;

TEST_F(OpponentTableTest, TheShippedTableGivesEveryOpponentCastleItsOwnValidOpponent) {
    const OpponentTable table = OpponentTable::LoadFile(std::string(STONEFRONT_SOURCE_DIR) +
                                                        "/game/content/data/opponents.json");
    // GoogleTest evaluates the streamed message only when the check fails, so front() isn't called
    // on an empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // The castle table sets the range, so a castle added there without an opponent of its own
    // fails this test.
    const int castles = CastleTable::Shared().enemy.count;
    for (int index = 0; index < castles; ++index) {
        EXPECT_TRUE(table.Names(index)) << "castle " << index;
        const OpponentSpec& spec = table.For(index);
        ASSERT_FALSE(spec.unitTypes.empty()) << "castle " << index;
        for (UnitTypes kind : spec.unitTypes) EXPECT_TRUE(IsValidUnitType(kind)) << index;
        EXPECT_LE(spec.timerBuildAddMin, spec.timerBuildAddMax) << index;
    }
}

TEST_F(OpponentTableTest, LaterZonesFieldStrongerKinds) {
    // The opponent castles of each campaign zone, in location order.
    const std::vector<std::vector<int>> zones = {
        {0, 1, 39, 40, 41, 42, 43},
        {44, 46, 45, 15, 47, 48, 49},
        {24, 25, 26, 27, 50, 29},
        {51, 52, 19, 20, 53, 54, 55},
    };
    const OpponentTable& table = OpponentTable::Shared();
    const UnitCatalogue& units = UnitCatalogue::Shared();
    double previous = 0.0;
    for (std::size_t zone = 0; zone < zones.size(); ++zone) {
        double sum = 0.0;
        for (int castle : zones[zone]) {
            const auto& kinds = table.For(castle).unitTypes;
            // The mean is taken per castle first and per zone afterwards, so an opponent with a
            // long kind list weighs no more than one with a short list. A kind that is listed
            // twice counts twice.
            double lives = 0.0;
            for (UnitTypes kind : kinds) lives += units.Entry(kind).stats.lives;
            sum += lives / static_cast<double>(kinds.size());
        }
        const double mean = sum / static_cast<double>(zones[zone].size());
        // Strictly above: a zone that merely equals the one before it fails, as would a first zone
        // with a mean of 0.
        EXPECT_GT(mean, previous) << "zone " << zone;
        previous = mean;
    }
}

TEST_F(OpponentTableTest, BadEntriesAreLoggedAndFallBackToSafeValues) {
    struct Case {
        const char* entry;   // one item of "opponents", for castle 5
        std::vector<UnitTypes> kinds;
        float min;
        float max;
        const char* logged;
    };
    // A bad kind is dropped alone, and the default kinds step in when none is left or when no list
    // is given. A minimum above its maximum, such as 9 and 3, discards both bounds in favour of 7
    // and 14. An entry without a usable castle index is lost as a whole, so castle 5 gets the
    // default opponent.
    const Case cases[] = {
        {R"({"castles": [5], "unitTypes": ["Giant", "Dragon", 3]})", {UnitTypes::Giant}, 7, 14,
         "opponents[0].unitTypes names an unknown unit kind, skipped = \"Dragon\""},
        {R"({"castles": [5], "unitTypes": []})", {UnitTypes::Archer}, 7, 14,
         "opponents[0].unitTypes has no valid kind, using the default kinds"},
        {R"({"castles": [5], "unitTypes": ["Nobody"]})", {UnitTypes::Archer}, 7, 14,
         "opponents[0].unitTypes has no valid kind, using the default kinds"},
        {R"({"castles": [5]})", {UnitTypes::Archer}, 7, 14,
         "opponents[0].unitTypes must be a list of unit kinds"},
        {R"({"castles": [5], "unitTypes": ["Bot"], "timerBuildAddMin": 9, "timerBuildAddMax": 3})",
         {UnitTypes::Bot}, 7, 14, "opponents[0].timerBuildAddMin is above timerBuildAddMax"},
        {R"({"castles": [5], "unitTypes": ["Bot"], "timerBuildAddMin": -1})", {UnitTypes::Bot}, 7, 14,
         "opponents[0].timerBuildAddMin must be a number of seconds from 0 to 600"},
        {R"({"castles": [5], "unitTypes": ["Bot"], "timerBuildAddMax": "soon"})", {UnitTypes::Bot}, 7,
         14, "opponents[0].timerBuildAddMax must be a number of seconds from 0 to 600"},
        {R"({"castles": [5], "unitTypes": ["Bot"], "timerBuildAddMin": 2, "timerBuildAddMax": 4})",
         {UnitTypes::Bot}, 2, 4, nullptr},
        {R"({"castles": ["five", 5000], "unitTypes": ["Bot"]})", {UnitTypes::Archer}, 7, 14,
         "opponents[0].castles entry must be a whole number from 0 to 999, skipped = \"five\""},
        {R"({"unitTypes": ["Bot"]})", {UnitTypes::Archer}, 7, 14,
         "opponents[0].castles must be a non-empty list of castle indexes, skipped"},
        {R"(42)", {UnitTypes::Archer}, 7, 14, "opponents[0] must be an object"},
    };
    for (const Case& c : cases) {
        log.Clear();
        // The default opponent sets its kinds but no delays, so 7 and 14 are the built-in bounds,
        // whereas Archer comes from this text.
        const std::string text = std::string(R"({"default": {"unitTypes": ["Archer"]}, "opponents": [)") +
                                 c.entry + "]}";
        const OpponentTable table = OpponentTable::Parse(text, "test.json");
        const OpponentSpec& spec = table.For(5);
        EXPECT_EQ(spec.unitTypes, c.kinds) << c.entry;
        EXPECT_FLOAT_EQ(spec.timerBuildAddMin, c.min) << c.entry;
        EXPECT_FLOAT_EQ(spec.timerBuildAddMax, c.max) << c.entry;
        // A null message marks the valid entry, for which the log has to stay empty.
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << c.entry;
        else
            EXPECT_TRUE(log.Lines().empty()) << c.entry << ": " << log.Lines().front();
    }
}

TEST_F(OpponentTableTest, UnnamedCastlesGetTheDefaultAndABrokenTableNeverLeavesAnEmptyList) {
    const OpponentTable table = OpponentTable::Parse(
        R"({"default": {"unitTypes": ["Goblin"], "enemyIndex": 2},
            "opponents": [{"castles": [3, 3], "unitTypes": ["Bot"]},
                          {"castles": [3, 4], "unitTypes": ["Golem"]}]})",
        "test.json");
    // Castle 3 is claimed by both entries and stays with the first. The second loses just that
    // index and still provides castle 4.
    EXPECT_EQ(table.For(3).unitTypes, std::vector<UnitTypes>{UnitTypes::Bot});
    EXPECT_EQ(table.For(4).unitTypes, std::vector<UnitTypes>{UnitTypes::Golem});
    EXPECT_EQ(table.For(9).unitTypes, std::vector<UnitTypes>{UnitTypes::Goblin});
    EXPECT_EQ(table.For(9).enemyIndex, 2);
    EXPECT_EQ(table.For(3).enemyIndex, 2);   // an entry inherits what it does not set
    EXPECT_TRUE(log.Contains("castles lists a castle that an earlier opponent has, skipped = 3"));

    // Three depths of damage: no JSON at all, JSON that isn't an object, and a default opponent
    // without kinds. In each case the table must still name a kind, because a spawner with an
    // empty list builds nothing.
    for (const char* broken : {"not json", R"([1, 2])", R"({"default": {"unitTypes": []}})"}) {
        log.Clear();
        const OpponentTable fallback = OpponentTable::Parse(broken, "test.json");
        EXPECT_FALSE(fallback.For(0).unitTypes.empty()) << broken;
        EXPECT_FALSE(log.Lines().empty()) << broken;
    }
    log.Clear();
    EXPECT_FALSE(OpponentTable::LoadFile("/nonexistent/opponents.json").For(0).unitTypes.empty());
    EXPECT_TRUE(log.Contains("Opponent table unreadable"));
}

using OpponentSetupTest = engine::testing::SceneTest;

TEST_F(OpponentSetupTest, TheSpawnPointStandsAtTheGateFacingThePlayerAndTheSpawnerTakesTheTable) {
    engine::GameObject* root = nullptr;
    {
        // The castle is put together while nothing in it wakes, so the spawner has its settings
        // before it runs.
        engine::Scene::BuildScope asATemplate(scene());
        root = &engine::GameObject::Create("EnemyCastle53");
        engine::GameObject& gate = engine::GameObject::Create("Gate position", &root->transform());
        gate.transform().localPosition = {83.0f, 0.0f, 0.0f};
        // Has to follow the creation of the gate, which AddEnemySpawner looks up by name. The root
        // stands at the origin, so the gate's local x of 83 is also its place in the world.
        AddEnemySpawner(*root, 53);
    }
    engine::Transform* spawn = root->transform().Find(kEnemySpawnPositionName);
    ASSERT_NE(spawn, nullptr);
    EXPECT_TRUE(spawn->gameObject().CompareTag("Enemy spawn position"));
    EXPECT_NEAR(glm::distance(spawn->position(), glm::vec3{83.0f, 0.0f, 0.0f}), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(spawn->forward(), glm::vec3{-1.0f, 0.0f, 0.0f}), 0.0f, 1e-4f);

    auto* spawner = root->GetComponentInChildren<EnemySpawner>();
    ASSERT_NE(spawner, nullptr);
    const OpponentSpec& spec = OpponentTable::Shared().For(53);
    EXPECT_EQ(spawner->_unitTypes, spec.unitTypes);
    EXPECT_FLOAT_EQ(spawner->_timerBuildAddMin, spec.timerBuildAddMin);
    EXPECT_FLOAT_EQ(spawner->_timerBuildAddMax, spec.timerBuildAddMax);
    EXPECT_EQ(spawner->_enemyIndex, spec.enemyIndex);
    EXPECT_TRUE(spawner->_spawnPos.Is(&spawn->gameObject()));
    EXPECT_NE(scene().Find(EnemySpawner::kEnemiesName), nullptr);   // it has woken
}

// A castle without the anchor still gets an opponent: the spawn point falls back to the gate
// position in the castle table, and the log names the castle index, here 0.
TEST_F(OpponentSetupTest, WithoutAGateAnchorTheTablesGateIsUsedAndSaid) {
    engine::GameObject& root = engine::GameObject::Create("EnemyCastle0");
    AddEnemySpawner(root, 0);
    EXPECT_TRUE(log.Contains("Opponent castle has no \"Gate position\", spawning at the table's gate = 0"));
    const CastleTable& castles = CastleTable::Shared();
    // The layout gives the gate as a distance towards the player. The opponent stands at the high
    // end of x, so the distance is subtracted from the castle's place.
    const float gateX = castles.enemyX - castles.LayoutFor(castles.enemy, 0).gate;
    engine::Transform* spawn = root.transform().Find(kEnemySpawnPositionName);
    ASSERT_NE(spawn, nullptr);
    EXPECT_NEAR(spawn->position().x, gateX, 1e-4f);
}

// An opponent castle template that carries the opponent, created as the battle manager
// creates it: the spawner starts after the catalogue is built and its first unit comes out
// at the castle's gate.
TEST_F(OpponentSetupTest, AnOpponentCastleWithItsSpawnerReleasesUnitsAtItsGate) {
    GameModel::EnemyAllUnits.clear();   // the registries are static: start from none
    GameModel::EnemyTroops.clear();
    GameModel::EnemyGoldCollectors.clear();
    UnitsRegistry::Init();
    RegisterUnitTemplates();
    // Location 1 keeps the timer at its normal length; location 0 in zone 0 would double it.
    GameModel::CurrentLocationIndex = 1;
    const CastleTable& castles = CastleTable::Shared();
    engine::Resources::Register("EnemyCastles/EnemyCastle0", [&castles](engine::GameObject& root) {
        BuildCastleTemplate(root, castles, CastleSideKind::Enemy, 0);   // brings its spawner
    });
    engine::GameObject& ground = engine::GameObject::Create("Battle ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.transform().localScale = {200.0f, 1.0f, 40.0f};
    ground.AddComponent<engine::NavMeshWalkable>();
    scene().System<engine::NavMesh>().Build();

    // Created at the origin and unturned, as glm::quat takes w first. The template itself puts its
    // parts at the opponent's end of the field.
    engine::Instantiate(engine::Resources::Load("EnemyCastles/EnemyCastle0"), glm::vec3{0.0f},
                        glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
    // Queued after the castle is created but before the first step, which is when the spawner
    // starts and draws.
    engine::Random::QueueInt(0);        // castle 0's first kind
    engine::Random::QueueFloat(7.0f);   // the shortest extra delay
    Step(0.25f);
    ASSERT_TRUE(EnemySpawner::Instance);
    EXPECT_EQ(EnemySpawner::Instance->currentUnitInfo().TemplatePath,
              "Units/" + std::string(UnitTypeName(OpponentTable::Shared().For(0).unitTypes[0])));
    const float timer = EnemySpawner::Instance->timerToSpawn();
    // After the remaining time the timer stands at 0, which releases nothing yet; the extra frame
    // takes it below. That is too short for a second unit, so exactly one is expected.
    StepSeconds(timer + 0.25f, 0.25f);
    ASSERT_EQ(GameModel::EnemyAllUnits.size(), 1u);
    const glm::vec3 gate{castles.enemyX - castles.LayoutFor(castles.enemy, 0).gate, 0.0f, 0.0f};
    EXPECT_LT(glm::distance(GameModel::EnemyAllUnits[0]->transform().position(), gate), 1.5f);
}

}  // namespace
}  // namespace game
