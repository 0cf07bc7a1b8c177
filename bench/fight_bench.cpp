// One simulation frame of a pitched battle: fighters of both sides, built from the content's
// unit templates, between the content's first player and opponent castles on the 200 x 40
// battlefield, all in attack mode, stepped at 60 Hz through the whole frame loop. The armies
// start 80 apart, march, meet in the middle and strike; lives are raised so that nobody dies
// within the measured window and every run of a count sees the same battle.
//
// Each row reports, for the same number of units over the same 600 frames (10 s of game time):
//   crowd_default_ms  the crowd update of the same battle with DetourCrowd's own settings
//   crowd_ms          the crowd update with the game's crowd settings, inside the frame;
//                     crowd_median_ms and crowd_worst_ms its median and slowest single frame
//   frame_ms          the whole frame (behaviour, routines, crowd, late updates, destroys)
//   logic_ms          frame minus crowd: everything the game itself does
//   physics_ms        the part of logic_ms spent in the physics steps (unit volumes, castles)
//   p99_frame_ms      the 99th percentile of the single frames; worst_frame_ms the slowest
//   median_frame_ms   the median single frame, and worst_per_median, their ratio
//   allocs_per_frame  heap allocations per measured frame (the goal is none)
//   spawn_ms          instantiating and registering both armies, before the warm-up
//   teardown_ms       destroying the battle's scene afterwards (every unit's OnDestroy)
// Up to 1,000 units the armies stand in 25 ranks 1.5 apart; the larger ones fill the lane's
// width more densely (1.0 apart, 37 ranks, fronts 40 apart) so that they fit between the
// castles.
// Goal on one core for 1,000 units: logic at most 0.5 ms, the frame at most 3 ms; for 5,000
// the frame at most 5 ms and a quarter of DetourCrowd's update, the worst frame at most twice
// the median.
// The 0-unit row is an idle battle: castles only.
// Like a headless run, the benchmark draws nothing, so figures are not posed; the rows with a
// second argument of 1 pose them as a drawing front end would (drawn = 1).
// FIGHT_BENCH_OURS_ONLY=1 skips the run with DetourCrowd's settings (crowd_default_ms reads 0),
// so that a profiler sees only the game's own frame. FIGHT_BENCH_FRAMES=prefix writes each
// row's single frame times, one a line in the order played, to prefix<units>[_drawn].txt.
// FIGHT_BENCH_DIGEST=1 prints each row's end state (every unit's position, rotation and
// velocity, bit for bit) as one hex digest to stderr: a faster crowd step must leave it as it was.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>
#include <memory>
#include <string_view>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "engine/render/renderer.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/content/castle_templates.h"
#include "game/content/effect_templates.h"
#include "game/content/unit_catalogue_templates.h"
#include "game/units/character.h"

#include "bench/counting_allocator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 60;       // the first target searches are behind us
constexpr int kMeasuredFrames = 600;    // march, meeting and melee
// How an army stands at the start: its front rank's x (mirrored), the spacing of neighbours
// and the number of units across the 40 wide lane.
struct Formation {
    float frontX;
    float spacing;
    int rows;
};
constexpr int kLargeArmy = 1000;  // more units than this stand densely
Formation FormationFor(int units) {
    return units > kLargeArmy ? Formation{20.0f, 1.0f, 37} : Formation{40.0f, 1.5f, 25};
}
constexpr float kLivesFactor = 1000.0f; // nobody dies while measured

// Time spent in one step of the frame, between two marker systems that step just before and
// just after the systems measured (systems step in creation order): the navigation step
// around the NavMesh; the physics steps from before every system to after the physics world
// (created with the first collider, the castles').
enum class Phase { Navigation, Physics };

template <Phase phase>
struct PhaseClock {
    static inline Clock::time_point started;
    static inline Clock::duration spent{};

    template <bool opening>
    struct Mark final : engine::SceneSystem {
        explicit Mark(engine::Scene&) {}
        void NavigationStep(float) override {
            if constexpr (phase == Phase::Navigation) Tick();
        }
        void FixedStep(float) override {
            if constexpr (phase == Phase::Physics) Tick();
        }
        static void Tick() {
            if constexpr (opening) started = Clock::now();
            else spent += Clock::now() - started;
        }
    };
    using Start = Mark<true>;
    using Stop = Mark<false>;
};
using CrowdClock = PhaseClock<Phase::Navigation>;
using PhysicsClock = PhaseClock<Phase::Physics>;

class Fight {
public:
    Fight(int unitCount, const engine::NavMeshCrowdSettings& crowd, bool drawn)
        : _scene(std::make_unique<engine::Scene>("FightBench")) {
        engine::SetLogSink([](std::string_view) {});  // every attack start writes a line
        engine::Renderer::SetFramesDrawn(drawn);
        engine::Time::Reset();
        engine::Random::InitState(7);
        engine::Scene::SetActive(_scene.get());
        engine::Resources::Clear();
        for (engine::Event* event :
             {&game::GameModel::OnPlayerAttackStart, &game::GameModel::OnPlayerDefenseStart,
              &game::GameModel::OnOpponentAttackStart, &game::GameModel::OnOpponentDefenseStart,
              &game::GameModel::OnRoundOver})
            event->Clear();
        game::RegisterUnitTemplates();
        game::RegisterEffectTemplates();
        game::RegisterCastleTemplates();
        game::GameModel::StartGame();
        game::GameModel::PlayerTactic = game::TacticTypes::Attack;
        game::GameModel::OpponentTactic = game::TacticTypes::Attack;
        game::GameModel::PlayerAttackBase = false;

        _scene->System<PhysicsClock::Start>();
        _scene->System<CrowdClock::Start>();
        _nav = &_scene->System<engine::NavMesh>();
        _scene->System<CrowdClock::Stop>();
        _nav->crowdSettings = crowd;

        engine::GameObject::Create("Manager");  // holds death effects
        engine::GameObject& ground = engine::GameObject::Create("Battle ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.transform().localScale = {200, 1, 40};
        ground.AddComponent<engine::NavMeshWalkable>();
        const glm::quat none(1, 0, 0, 0);
        engine::Instantiate(engine::Resources::Load(std::string(game::kPlayerCastlePathPrefix) + "0"),
                            {0, 0, 0}, none);
        engine::Instantiate(engine::Resources::Load(std::string(game::kEnemyCastlePathPrefix) + "0"),
                            {0, 0, 0}, none);
        _scene->System<PhysicsClock::Stop>();
        _nav->Build();
        engine::Engine::Step(kDt);  // castles publish their anchors
        // The opponent's spawner starts the battle in defence; its army attacks here too.
        // (On this short ground the defence spots, near the castles, are off the mesh.)
        game::GameModel::OpponentTactic = game::TacticTypes::Attack;

        const engine::PrefabRef knight = engine::Resources::Load("Units/UnarmedKnight");
        const engine::PrefabRef viking = engine::Resources::Load("Units/EnemyViking");
        engine::Transform* spawn = nullptr;
        if (engine::GameObject* found = engine::GameObject::Find("Enemy spawn position"))
            spawn = &found->transform();
        const Formation formation = FormationFor(unitCount);
        const Clock::time_point spawnStart = Clock::now();
        for (int i = 0; i < unitCount; ++i) {
            const bool player = i % 2 == 0;
            const int slot = i / 2;
            const float z = -18.0f + static_cast<float>(slot % formation.rows) * formation.spacing;
            const float x =
                (formation.frontX + static_cast<float>(slot / formation.rows) * formation.spacing) *
                (player ? -1.0f : 1.0f);
            engine::GameObject& unit =
                engine::Instantiate(player ? knight : viking, {x, 0, z}, none);
            auto* character = unit.GetComponent<game::Character>();
            character->lives *= kLivesFactor;
            if (player) {
                game::GameModel::AddPlayerTroop(unit.transform(), false);
            } else {
                character->SetIsEnemy();
                if (spawn) character->_targetResourceGatePosition = spawn;
                game::GameModel::AddEnemyTroop(unit.transform(), false);
            }
        }
        _spawn = Clock::now() - spawnStart;
        for (int frame = 0; frame < kWarmUpFrames; ++frame) engine::Engine::Step(kDt);
        CrowdClock::spent = {};
        PhysicsClock::spent = {};
    }
    ~Fight() {
        TearDown();
        engine::Resources::Clear();
        engine::SetLogSink({});
        engine::Renderer::SetFramesDrawn(true);
    }
    Fight(const Fight&) = delete;
    Fight& operator=(const Fight&) = delete;

    void Frame() { engine::Engine::Step(kDt); }
    Clock::duration spawnTime() const { return _spawn; }
    // Destroys the battle's scene (once); the time it took.
    Clock::duration TearDown() {
        const Clock::time_point start = Clock::now();
        engine::Scene::SetActive(nullptr);
        _scene.reset();
        return Clock::now() - start;
    }
    int onMesh() const { return _nav->agentCount(); }
    // FNV-1a over the exact bits of every unit's position, rotation and velocity, in registry order.
    std::uint64_t Digest() const {
        std::uint64_t hash = 14695981039346656037ull;
        auto mix = [&hash](const float* values, int count) {
            for (int i = 0; i < count; ++i) {
                std::uint32_t bits;
                std::memcpy(&bits, &values[i], sizeof bits);
                for (int b = 0; b < 4; ++b) hash = (hash ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ull;
            }
        };
        for (const auto* units : {&game::GameModel::PlayerAllUnits, &game::GameModel::EnemyAllUnits})
            for (const auto& unit : *units) {
                if (!unit) continue;
                const glm::vec3 position = unit->transform().position();
                const glm::quat rotation = unit->transform().rotation();
                const glm::vec3 velocity = unit->GetComponent<engine::NavMeshAgent>()->velocity();
                mix(&position.x, 3);
                mix(&rotation.x, 4);
                mix(&velocity.x, 3);
            }
        return hash;
    }
    int polygons() const { return _nav->polygonCount(); }
    int walking() const {
        int count = 0;
        for (const auto* units : {&game::GameModel::PlayerAllUnits, &game::GameModel::EnemyAllUnits})
            for (const auto& unit : *units)
                if (unit && !unit->GetComponent<engine::NavMeshAgent>()->isStopped) ++count;
        return count;
    }

private:
    std::unique_ptr<engine::Scene> _scene;
    engine::NavMesh* _nav = nullptr;
    Clock::duration _spawn{};
};

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One line per measured frame, its milliseconds, in the order played: where the spikes fall.
void WriteFrames(const std::string& prefix, int units, bool drawn, const std::vector<double>& frames) {
    const std::string path = prefix + std::to_string(units) + (drawn ? "_drawn" : "") + ".txt";
    std::ofstream out(path);
    for (const double ms : frames) out << ms << '\n';
    if (!out) std::fprintf(stderr, "fight_bench: could not write %s\n", path.c_str());
}

void BM_FightFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const bool drawn = state.range(1) != 0;
    double defaultCrowdMs = 0.0;
    if (!std::getenv("FIGHT_BENCH_OURS_ONLY")) {
        Fight reference(units, engine::NavMeshCrowdSettings::DetourDefaults(), drawn);
        for (int frame = 0; frame < kMeasuredFrames; ++frame) reference.Frame();
        defaultCrowdMs = Milliseconds(CrowdClock::spent) / kMeasuredFrames;
    }

    Fight fight(units, engine::NavMeshCrowdSettings{}, drawn);
    std::vector<double> single, crowdSingle;
    single.reserve(static_cast<std::size_t>(state.max_iterations));
    crowdSingle.reserve(static_cast<std::size_t>(state.max_iterations));
    bench::AllocationWindow allocated;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        const Clock::time_point before = Clock::now();
        const Clock::duration crowdBefore = CrowdClock::spent;
        fight.Frame();
        single.push_back(Milliseconds(Clock::now() - before));
        crowdSingle.push_back(Milliseconds(CrowdClock::spent - crowdBefore));
    }
    const double frameMs = Milliseconds(Clock::now() - start) / static_cast<double>(state.iterations());
    allocated.Close();
    const double frames = static_cast<double>(state.iterations());
    const double allocs = static_cast<double>(allocated.count()) / frames;
    if (const char* prefix = std::getenv("FIGHT_BENCH_FRAMES")) WriteFrames(prefix, units, drawn, single);
    if (std::getenv("FIGHT_BENCH_DIGEST"))
        std::fprintf(stderr, "fight_bench: units %d drawn %d digest %016llx\n", units, drawn ? 1 : 0,
                     static_cast<unsigned long long>(fight.Digest()));
    std::sort(single.begin(), single.end());
    std::sort(crowdSingle.begin(), crowdSingle.end());
    const auto percentileOf = [](const std::vector<double>& sorted, double share) {
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * sorted.size()))];
    };
    const auto percentile = [&](double share) { return percentileOf(single, share); };
    const double crowdMs = Milliseconds(CrowdClock::spent) / frames;
    const double physicsMs = Milliseconds(PhysicsClock::spent) / frames;

    state.counters["agents"] = fight.onMesh();
    state.counters["mesh_polygons"] = fight.polygons();
    state.counters["walking_at_end"] = fight.walking();
    state.counters["crowd_default_ms"] = defaultCrowdMs;
    state.counters["crowd_ms"] = crowdMs;
    state.counters["crowd_median_ms"] = percentileOf(crowdSingle, 0.5);
    state.counters["crowd_worst_ms"] = crowdSingle.back();
    state.counters["frame_ms"] = frameMs;
    state.counters["logic_ms"] = frameMs - crowdMs;
    state.counters["physics_ms"] = physicsMs;
    state.counters["frame_per_default_crowd"] = defaultCrowdMs > 0.0 ? frameMs / defaultCrowdMs : 0.0;
    state.counters["median_frame_ms"] = percentile(0.5);
    state.counters["p99_frame_ms"] = percentile(0.99);
    state.counters["worst_frame_ms"] = single.back();
    state.counters["worst_per_median"] = single.back() / percentile(0.5);
    state.counters["allocs_per_frame"] = allocs;
    state.counters["spawn_ms"] = Milliseconds(fight.spawnTime());
    state.counters["teardown_ms"] = Milliseconds(fight.TearDown());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_FightFrame)
    ->ArgNames({"units", "drawn"})
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({2000, 0})
    ->Args({5000, 0})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);
