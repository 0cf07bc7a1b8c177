// Loading, simulation side and headless, as the game executable loads its scenes: the map
// scene's start, and the change from the map to a battle, each the scene load plus its first
// frame (every component's Start: the battlefield, the castles and the navigation mesh), then
// the worst of the battle's frames in its first second at 60 Hz, played at the player's pace.
//
// Each row is a location and whether its battlefield was met before in the run ("warm": its
// navigation mesh is kept) or not ("cold": the kept meshes are forgotten first). Counters:
//   map_start_ms          loading the map scene and its first frame
//   map_to_battle_ms      loading the battle from the map and its first frame (ready)
//   battle_worst_frame_ms the slowest frame of the battle's first second, the first included
//   battle_allocs_per_frame heap allocations per frame of the battle's fourth second (idle:
//                         no input, past the start menu, nobody trained)
// Goals on one core: no battle-start frame over 8 ms, map -> battle ready within 50 ms.
#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_mission_registry.h"
#include "game/content/content.h"

#include "bench/counting_allocator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The scene load and its first frame.
template <class Load>
double TimedStart(Load&& load) {
    const Clock::time_point start = Clock::now();
    load();
    engine::Engine::Step(kDt);
    return Milliseconds(Clock::now() - start);
}

void Setup() {
    static const bool done = [] {
        engine::SetLogSink([](std::string_view) {});
        engine::PlayerPrefs::UseMemory();
        engine::Renderer::SetFramesDrawn(false);  // headless: nothing is posed
        // Offline: the map's cross-promotion button then shows its built-in picture.
        engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
        game::RegisterContent();
        game::LocationMissionRegistry::Init();
        return true;
    }();
    (void)done;
}

// What the map's start button stores before the battle loads.
void ChooseLocation(int zone, int location) {
    game::GameModel::LocationInfo = game::LocationMissionRegistry::GetLocationInfo(zone, location);
    game::GameModel::SetLastPlayedZone(zone);
    game::GameModel::CurrentLocationIndex = location;
    game::GameModel::LastPlayedLocationIndex = location;
}

void BM_Load(benchmark::State& state) {
    Setup();
    const int zone = static_cast<int>(state.range(0));
    const int location = static_cast<int>(state.range(1));
    const bool warm = state.range(2) != 0;
    double mapMs = 0.0, battleMs = 0.0, worstMs = 0.0, allocs = 0.0;
    for (auto _ : state) {
        engine::Time::Reset();
        engine::Random::InitState(3);
        if (!warm) engine::NavMesh::ForgetKeptBakes();
        mapMs += TimedStart([] { engine::SceneManager::LoadNow("Map"); });
        for (int frame = 0; frame < kFramesPerSecond / 2; ++frame) engine::Engine::Step(kDt);
        ChooseLocation(zone, location);
        if (!warm) engine::NavMesh::ForgetKeptBakes();
        const double ready = TimedStart([] { engine::SceneManager::LoadNow("Game"); });
        battleMs += ready;
        double worst = ready;
        // The first second goes at the player's pace, as on the phone: work the game leaves to
        // other threads (the navigation bake) has that second, not a headless rush of frames.
        const Clock::time_point second = Clock::now();
        for (int frame = 1; frame < kFramesPerSecond; ++frame) {
            std::this_thread::sleep_until(second + frame * std::chrono::microseconds(16667));
            const Clock::time_point start = Clock::now();
            engine::Engine::Step(kDt);
            worst = std::max(worst, Milliseconds(Clock::now() - start));
        }
        worstMs += worst;
        // Past the start menu's fade and the switch to the battle's panel.
        for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame) engine::Engine::Step(kDt);
        bench::AllocationWindow allocated;
        for (int frame = 0; frame < kFramesPerSecond; ++frame) engine::Engine::Step(kDt);
        allocated.Close();
        allocs += static_cast<double>(allocated.count()) / kFramesPerSecond;
    }
    engine::SceneManager::UnloadActive();  // before the statics the scene refers to go
    const double runs = static_cast<double>(state.iterations());
    state.counters["map_start_ms"] = mapMs / runs;
    state.counters["map_to_battle_ms"] = battleMs / runs;
    state.counters["battle_worst_frame_ms"] = worstMs / runs;
    state.counters["battle_allocs_per_frame"] = allocs / runs;
}

}  // namespace

BENCHMARK(BM_Load)
    ->ArgNames({"zone", "location", "warm"})
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({2, 3, 0})
    ->Args({2, 3, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
