// One simulation frame of a battle: gold miners of both sides, built from the content's unit
// templates, walking between their gates and the gold fields in the middle of the 200 x 40
// battlefield, stepped at 60 Hz through the whole frame loop (behaviour, animators, routines,
// crowd). Beside it, the bare crowd update of the same agents in the same battle: the frame's
// cost is read as a ratio against it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "game/battle/game_model.h"
#include "game/battle/player_castle_visuals.h"
#include "game/command/character_manager.h"
#include "game/content/gold_templates.h"
#include "game/content/unit_catalogue_templates.h"
#include "game/units/character.h"
#include "game/units/gold_field.h"
#include "game/units/gold_resource.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kGateX = 92.0f;  // both gates, mirrored
// Neighbouring centres lie 30 apart, twice the radius, so the fields touch without overlapping:
// the one at -45 ends at -30, where the one at -15 begins. The outermost reach x = 60 on either
// side, 32 short of the gates.
constexpr float kFieldXs[] = {-45.0f, -15.0f, 15.0f, 45.0f};
constexpr float kFieldRadius = 15.0f;
constexpr float kBottomlessNugget = 1.0e6f;  // nuggets never run out during a run
constexpr int kWarmUpFrames = 120;

// Owns the scene and builds the whole battle in its constructor, so a benchmark times only what it
// calls afterwards. The active scene, resources, log sink and GameModel are process-wide, so one
// battle must be gone before the next is built.
class Battle {
public:
    explicit Battle(int unitCount) : _scene(std::make_unique<engine::Scene>("BattleBench")) {
        engine::SetLogSink([](std::string_view) {});  // the queue reports its missing display
        engine::Time::Reset();
        // A fixed seed, set before anything is created, gives each run of a count the same random
        // sequence.
        engine::Random::InitState(7);
        engine::Scene::SetActive(_scene.get());
        // Clearing has to come before the registrations, or the templates loaded below would be
        // wiped.
        engine::Resources::Clear();
        game::RegisterUnitTemplates();
        game::RegisterGoldTemplates();
        game::GameModel::StartGame();

        engine::GameObject& ground = engine::GameObject::Create("Battle ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.transform().localScale = {200, 1, 40};
        ground.AddComponent<engine::NavMeshWalkable>();
        _nav = &_scene->System<engine::NavMesh>();
        _nav->Build();

        engine::GameObject& castle = engine::GameObject::Create("Player castle");
        engine::GameObject& gate = engine::GameObject::Create("Gate", &castle.transform());
        gate.transform().SetPosition({-kGateX, 0, 0});
        castle.AddComponent<game::PlayerCastleVisuals>().GatePosPlayer = &gate.transform();
        engine::GameObject& spawn = engine::GameObject::Create("Enemy spawn position");
        spawn.transform().SetPosition({kGateX, 0, 0});
        engine::GameObject::Create("Production").AddComponent<game::CharacterManager>();
        // The radius is set after instantiation but before the first step, because that step
        // scatters the nuggets.
        for (float x : kFieldXs)
            engine::Instantiate(engine::Resources::Load(game::kGoldFieldPath), {x, 0, 0},
                                glm::quat(1, 0, 0, 0))
                .GetComponent<game::GoldField>()
                ->radius = kFieldRadius;
        engine::Engine::Step(kDt);  // fields scatter, nuggets start
        // Runs after the step above, when the scattered nuggets are in the list; the miners come
        // later and find the raised amounts.
        for (const auto& nugget : game::GameModel::GoldResources)
            nugget->_resourceRemaining = kBottomlessNugget;

        const engine::PrefabRef miner = engine::Resources::Load("Units/GoldMiner");
        for (int i = 0; i < unitCount; ++i) {
            const bool player = i % 2 == 0;
            // Each side fills columns of 30 across the lane, z from -18 to 16.8, inside its half
            // width of 20.
            const float z = -18.0f + static_cast<float>((i / 2) % 30) * 1.2f;
            // Columns step 1.2 from the gate towards the middle, and the column number wraps after
            // ten, or 600 units. Unit 61 is an enemy in column 1, row 0: x = 90.8, z = -18.
            const float x =
                (kGateX - static_cast<float>((i / 60) % 10) * 1.2f) * (player ? -1.0f : 1.0f);
            engine::GameObject& unit = engine::Instantiate(miner, {x, 0, z}, glm::quat(1, 0, 0, 0));
            auto* character = unit.GetComponent<game::Character>();
            if (player) {
                game::GameModel::AddPlayerTroop(unit.transform(), true);
            } else {
                character->SetIsEnemy();
                character->_targetResourceGatePosition = &spawn.transform();
                game::GameModel::AddEnemyTroop(unit.transform(), true);
            }
        }
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
            engine::Engine::Step(kDt);  // on the move
    }
    // The scene is destroyed before the resources are cleared, and the sink is replaced last so
    // that messages logged during teardown stay silent.
    ~Battle() {
        engine::Scene::SetActive(nullptr);
        _scene.reset();
        engine::Resources::Clear();
        engine::SetLogSink({});
    }

    void Frame() { engine::Engine::Step(kDt); }
    // Steps the navigation alone: no behaviour runs between steps to give the agents new orders.
    void CrowdOnly() { _nav->NavigationStep(kDt); }
    int onMesh() const { return _nav->agentCount(); }
    // Counts by the agent's stop flag, not its speed, so a unit held up in the crowd still counts.
    // Empty entries are skipped; every other unit must carry a NavMeshAgent.
    int moving() const {
        int count = 0;
        for (const auto& unit : game::GameModel::PlayerAllUnits)
            if (unit && !unit->GetComponent<engine::NavMeshAgent>()->isStopped) ++count;
        for (const auto& unit : game::GameModel::EnemyAllUnits)
            if (unit && !unit->GetComponent<engine::NavMeshAgent>()->isStopped) ++count;
        return count;
    }

private:
    std::unique_ptr<engine::Scene> _scene;
    // Belongs to the scene and is valid only while `_scene` lives.
    engine::NavMesh* _nav = nullptr;
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    for (auto _ : state) battle.Frame();
    state.counters["agents"] = battle.onMesh();
    state.counters["walking"] = battle.moving();
    // An item is one unit stepped through one frame, so rates can be compared across unit counts.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BattleCrowdOnly(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    for (auto _ : state) battle.CrowdOnly();
    state.counters["agents"] = battle.onMesh();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Both benchmarks take the same counts, so each frame row has a crowd row to be divided by.
BENCHMARK(BM_BattleFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleCrowdOnly)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
