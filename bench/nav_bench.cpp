// The bare navigation crowd: two armies of agents crossing the 200 x 40 battlefield towards
// each other's end and back, stepped at 60 Hz. Battle benchmarks of the same number of units
// are read as a ratio against this.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_walkable.h"

namespace {

// Times the navigation step alone: a scene holding one walkable ground and two facing groups of
// agents, with no other game systems stepped. The constructor builds the mesh before it adds
// agents, then gives each a goal at the far end. Each step turns round the agents that have
// arrived and then advances the mesh by a fixed 1/60 s. Both benchmarks share this path and differ
// only in whether destinations are set again every frame.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kFieldEndX = 92.0f;
constexpr int kColumns = 17;
constexpr float kSpacing = 1.2f;   // world units between neighbours at the start

class Battlefield {
public:
    explicit Battlefield(int agentCount) : _scene(std::make_unique<engine::Scene>("NavBench")) {
        engine::Time::Reset();
        engine::Scene::SetActive(_scene.get());
        engine::GameObject& ground = engine::GameObject::Create("Battle ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.transform().localScale = {200, 1, 40};
        ground.AddComponent<engine::NavMeshWalkable>();
        _nav = &_scene->System<engine::NavMesh>();
        _nav->Build();
        for (int i = 0; i < agentCount; ++i) {
            const bool player = i % 2 == 0;
            const int slot = i / 2;
            // Columns run inward from the end: slot 0 stands at 92 and slot 16 at 92 - 16 * 1.2 =
            // 72.8, negated for the player's side. Rows wrap after 30, so start points repeat from
            // slot 510; 1,000 agents use 500 slots and none overlap.
            const float x = (kFieldEndX - (slot % kColumns) * kSpacing) * (player ? -1.0f : 1.0f);
            const float z = -18.0f + static_cast<float>((slot / kColumns) % 30) * kSpacing;
            engine::GameObject& unit = engine::GameObject::Create(player ? "Knight" : "Enemy");
            unit.transform().SetPosition({x, 0, z});
            auto& agent = unit.AddComponent<engine::NavMeshAgent>();
            agent.stoppingDistance = 2.0f;
            _agents.push_back({&agent, player ? kFieldEndX : -kFieldEndX, z});
        }
        for (Walker& walker : _agents) walker.agent->SetDestination({walker.goalX, 0, walker.z});
    }
    ~Battlefield() {
        // Clears the active scene first, so the global never refers to a destroyed one.
        engine::Scene::SetActive(nullptr);
        _scene.reset();
    }

    // One frame of the crowd; `everyFrame` re-sets each destination as the units' actions do.
    void Step(bool everyFrame) {
        for (Walker& walker : _agents) {
            // The margin counts an agent as arrived within 2.5 units of its goal, since it may
            // halt around its stopping distance of 2 without getting nearer.
            if (walker.agent->remainingDistance() <= walker.agent->stoppingDistance + 0.5f) {
                walker.goalX = -walker.goalX;   // arrived: walk back across
                walker.agent->SetDestination({walker.goalX, 0, walker.z});
            } else if (everyFrame) {
                walker.agent->SetDestination({walker.goalX, 0, walker.z});
            }
        }
        _nav->NavigationStep(kDt);
    }

    int onMesh() const { return _nav->agentCount(); }

private:
    // The agent belongs to the scene, so the pointer is valid only while the scene lives.
    struct Walker {
        engine::NavMeshAgent* agent;
        float goalX;
        float z;
    };
    std::unique_ptr<engine::Scene> _scene;
    engine::NavMesh* _nav = nullptr;
    std::vector<Walker> _agents;
};

void CrowdStep(benchmark::State& state, bool destinationsEveryFrame) {
    Battlefield field(static_cast<int>(state.range(0)));
    // Two simulated seconds run untimed, so the start from rest stays out of the result.
    for (int frame = 0; frame < 120; ++frame) field.Step(destinationsEveryFrame);   // armies on the move
    for (auto _ : state) field.Step(destinationsEveryFrame);
    state.counters["agents"] = field.onMesh();
    // One item is one agent stepped once, which makes rates comparable between crowd sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NavCrowdStep(benchmark::State& state) { CrowdStep(state, false); }
void BM_NavCrowdStepDestinationsEveryFrame(benchmark::State& state) { CrowdStep(state, true); }

}  // namespace

BENCHMARK(BM_NavCrowdStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavCrowdStepDestinationsEveryFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
