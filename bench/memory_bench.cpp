// Resident memory of the game's real scenes, read from /proc/self/status (VmRSS, VmHWM).
//
//   BM_BattleOf1000Units   the "Game" scene as the runner builds it, plus 1,000 fighters (500 a
//                          side, lives raised so nobody dies) stepped for 2 s of game time:
//                          rss_before_mb (the scene alone), rss_mb, hwm_mb, per_unit_kb
//   BM_MapBattleCycles     100 cycles of loading "Map" then "Game" through the SceneManager,
//                          each stepped for a second: the RSS after the first and the last
//                          cycle, the largest rise over the first cycle, and the rise from
//                          cycle 10 to cycle 100 (no growth from scene to scene means ~0)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "game/battle/game_model.h"
#include "game/content/content.h"
#include "game/units/character.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kUnits = 1000;
constexpr int kCycles = 100;
constexpr int kSettledCycle = 10;         // caches and pools are warm by then
constexpr int kFramesPerScene = 60;
constexpr float kLivesFactor = 1000.0f;   // nobody dies while measured
constexpr int kRows = 25;
constexpr float kSpacing = 1.5f;          // world units
constexpr float kFrontX = 40.0f;          // world units from the middle

// A field of /proc/self/status in megabytes (the kernel reports kB); 0 when unreadable.
double StatusMb(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() &&
            line[field.size()] == ':') {
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
    }
    return 0.0;
}

void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(kDt);
}

// The game's start-up as the runner does it, with a store in memory and log lines dropped.
void StartGame() {
    static bool registered = false;
    engine::SetLogSink([](std::string_view) {});
    if (!registered) {
        game::RegisterContent();
        registered = true;
    }
    engine::PlayerPrefs::UseMemory();
    engine::PlayerPrefs::SetInt("AGREED_START_POLICY", 1);
    engine::PlayerPrefs::SetInt("LAST_PLAYED_ZONE", 1);   // not the tutorial
    engine::Time::Reset();
    engine::Random::InitState(7);
}

void StopGame() {
    engine::SceneManager::UnloadActive();
    engine::SetLogSink({});
}

void AddFighters(int count) {
    const engine::PrefabRef knight = engine::Resources::Load("Units/UnarmedKnight");
    const engine::PrefabRef viking = engine::Resources::Load("Units/EnemyViking");
    engine::Transform* spawn = nullptr;
    if (engine::GameObject* found = engine::GameObject::Find("Enemy spawn position"))
        spawn = &found->transform();
    const glm::quat none(1, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        const bool player = i % 2 == 0;
        const int slot = i / 2;
        const float z = -18.0f + static_cast<float>(slot % kRows) * kSpacing;
        const float x = (kFrontX + static_cast<float>(slot / kRows) * kSpacing) * (player ? -1.0f : 1.0f);
        engine::GameObject& unit = engine::Instantiate(player ? knight : viking, {x, 0, z}, none);
        auto* character = unit.GetComponent<game::Character>();
        if (character) character->lives *= kLivesFactor;
        if (player) {
            game::GameModel::AddPlayerTroop(unit.transform(), false);
        } else {
            if (character) {
                character->SetIsEnemy();
                if (spawn) character->_targetResourceGatePosition = spawn;
            }
            game::GameModel::AddEnemyTroop(unit.transform(), false);
        }
    }
}

void BM_BattleOf1000Units(benchmark::State& state) {
    StartGame();
    double before = 0.0;
    for (auto _ : state) {
        engine::SceneManager::LoadNow("Game");
        StepFrames(kFramesPerScene);
        before = StatusMb("VmRSS");
        AddFighters(kUnits);
        StepFrames(2 * kFramesPerScene);
    }
    const double rss = StatusMb("VmRSS");
    state.counters["units"] = static_cast<double>(game::GameModel::PlayerAllUnits.size() +
                                                  game::GameModel::EnemyAllUnits.size());
    state.counters["rss_before_mb"] = before;
    state.counters["rss_mb"] = rss;
    state.counters["hwm_mb"] = StatusMb("VmHWM");
    state.counters["per_unit_kb"] = (rss - before) * 1024.0 / kUnits;
    StopGame();
}

void BM_MapBattleCycles(benchmark::State& state) {
    StartGame();
    double first = 0.0, last = 0.0, settled = 0.0, maxRise = 0.0;
    for (auto _ : state) {
        for (int cycle = 1; cycle <= kCycles; ++cycle) {
            engine::SceneManager::LoadNow("Map");
            StepFrames(kFramesPerScene);
            engine::SceneManager::LoadNow("Game");
            StepFrames(kFramesPerScene);
            const double rss = StatusMb("VmRSS");
            if (cycle == 1) first = rss;
            if (cycle == kSettledCycle) settled = rss;
            maxRise = std::max(maxRise, rss - first);
            last = rss;
        }
    }
    state.counters["loads"] = engine::SceneManager::LoadCount();
    state.counters["rss_first_mb"] = first;
    state.counters["rss_last_mb"] = last;
    state.counters["max_growth_mb"] = maxRise;
    state.counters["growth_10_to_100_mb"] = last - settled;
    state.counters["hwm_mb"] = StatusMb("VmHWM");
    StopGame();
}

}  // namespace

// Each runs once: memory, not time, is what they measure.
BENCHMARK(BM_BattleOf1000Units)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapBattleCycles)->Iterations(1)->Unit(benchmark::kMillisecond);
