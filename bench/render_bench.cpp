// What the window draws of a battle, without a GPU: the real battle scene (zone 1, location 2:
// its scenery, castles, lights and camera) with fighters of both sides added from the
// content's templates, posed as a drawing front end poses them, and the frame's draw list built
// for the main camera at 1280 x 720 by the same code the window submits to GL.
//
// Each row reports, for its number of units:
//   triangles    triangles the frame submits (every batch's mesh times its instances)
//   triangles_all_finest  the reference: every renderer at the finest level, nothing culled
//   draw_calls   instanced draws of the world, plus one for the sky
//   instances    shapes drawn, culled: shapes left out as outside the view, renderers: all of them
//   build_ms     CPU time (of this thread) of building the draw list (culling, level of detail, batching, sorting)
//   submit_ms    CPU time of packing the instance data the GL buffers receive, as the window does
// The "view" argument picks the camera: 0 the game's own battle view, 1 a closer view about a
// third of the lane wide (the same pitch, the eye at 0.3 of the distance, aimed at the middle of
// the lane), as a phone player will see it. The "moving" argument: 0 builds the same frame over
// and over (nothing moved in between, so whatever was kept from the last frame still holds), 1
// plays one frame of the battle before each build (not timed), as the game does: the armies walk
// and fight and every figure takes a new pose, so the build finds most of the world changed.
// Goals: 300 units at most 300,000 triangles and 20 draw calls; 1,000 units build + submit <= 1 ms.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/replay.h"
#include "app/window/draw_list.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/battle/game_model.h"
#include "game/content/content.h"
#include "game/units/character.h"

namespace {

// The thread's CPU time: the goal is CPU time, and a busy machine would add its waits to a wall clock.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec));
    }
};

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSettleFrames = 120;  // the armies march into place and take their poses
constexpr float kSpacing = 1.5f;
constexpr int kRows = 20;
constexpr float kCloserView = 0.3f;  // the eye's distance as a share of the game's own
constexpr float kViewAimZ = 42.0f;   // where the game's battle view aims, behind the lane

class DrawnBattle {
public:
    DrawnBattle(int unitCount, bool closer) {
        engine::SetLogSink([](std::string_view) {});
        engine::Screen::width = kWidth;
        engine::Screen::height = kHeight;
        engine::Renderer::SetFramesDrawn(true);
        engine::PlayerPrefs::UseMemory();
        game::RegisterContent();
        const std::string error = app::StartReplayBattle({0, 1, false}, 7);
        if (!error.empty()) throw std::runtime_error(error);
        engine::Engine::Step(kDt);

        const engine::PrefabRef knight = engine::Resources::Load("Units/UnarmedKnight");
        const engine::PrefabRef viking = engine::Resources::Load("Units/EnemyViking");
        const glm::quat none(1, 0, 0, 0);
        engine::Camera* camera = engine::Camera::main();
        if (!camera) throw std::runtime_error("the battle has no main camera");
        const float middle = camera->transform().parent() ? camera->transform().parent()->position().x : 0.0f;
        for (int i = 0; i < unitCount; ++i) {
            const bool player = i % 2 == 0;
            const int slot = i / 2;
            const float z = -14.0f + static_cast<float>(slot % kRows) * kSpacing;
            const float x = middle + (4.0f + static_cast<float>(slot / kRows) * kSpacing) * (player ? -1.0f : 1.0f);
            engine::GameObject& unit = engine::Instantiate(player ? knight : viking, {x, 0, z}, none);
            auto* character = unit.GetComponent<game::Character>();
            character->lives *= 1000.0f;  // nobody falls while measured
            if (player) {
                game::GameModel::AddPlayerTroop(unit.transform(), false);
            } else {
                character->SetIsEnemy();
                game::GameModel::AddEnemyTroop(unit.transform(), false);
            }
        }
        for (int frame = 0; frame < kSettleFrames; ++frame) engine::Engine::Step(kDt);
        camera = engine::Camera::main();
        if (closer) {
            // The same pitch, the eye aimed at the middle of the lane from nearer by.
            engine::Transform& eye = camera->transform();
            const glm::vec3 forward = eye.localRotation * glm::vec3(0, 0, 1);
            eye.localPosition = -forward * (glm::length(eye.localPosition - glm::vec3(0, 0, kViewAimZ)) * kCloserView);
        }
        _camera = camera;
    }
    ~DrawnBattle() {
        engine::Engine::Shutdown();
        engine::SetLogSink({});
    }
    DrawnBattle(const DrawnBattle&) = delete;
    DrawnBattle& operator=(const DrawnBattle&) = delete;

    const engine::Camera& camera() const { return *_camera; }

private:
    engine::Camera* _camera = nullptr;
};

// The reference: every renderer drawn at the finest level with nothing culled.
std::int64_t AllFinestTriangles() {
    std::int64_t triangles = 0;
    for (const engine::Renderer* renderer : engine::Renderer::allRenderers()) {
        const auto kind = renderer->kind() == engine::RendererKind::Mesh
                              ? static_cast<const engine::MeshRenderer*>(renderer)->mesh
                              : engine::MeshKind::Quad;
        triangles += app::window::PrimitiveTriangles(kind, 0);
    }
    return triangles;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_DrawList(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    DrawnBattle battle(units, state.range(1) != 0);
    app::window::DrawList list;
    std::vector<app::window::DrawInstance> upload;  // stands in for the GL instance buffer
    Clock::duration building{}, submitting{};
    const bool moving = state.range(2) != 0;
    for (auto _ : state) {
        if (moving) engine::Engine::Step(kDt);
        const Clock::time_point start = Clock::now();
        list.Build(battle.camera(), kWidth, kHeight, nullptr);
        const Clock::time_point built = Clock::now();
        for (const app::window::DrawBatch* batch : list.ordered()) {
            upload.resize(batch->instances.size());
            std::memcpy(upload.data(), batch->instances.data(), batch->instances.size() * sizeof(upload[0]));
            benchmark::DoNotOptimize(upload.data());
        }
        submitting += Clock::now() - built;
        building += built - start;
    }
    const double frames = static_cast<double>(state.iterations());
    std::size_t instances = 0;
    for (const app::window::DrawBatch* batch : list.ordered()) instances += batch->instances.size();
    state.counters["triangles"] = static_cast<double>(list.triangles());
    state.counters["triangles_all_finest"] = static_cast<double>(AllFinestTriangles());
    state.counters["draw_calls"] = static_cast<double>(list.ordered().size() + 1);
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["culled"] = list.culled();
    state.counters["renderers"] = static_cast<double>(engine::Renderer::allRenderers().size());
    state.counters["build_ms"] = Milliseconds(building) / frames;
    state.counters["submit_ms"] = Milliseconds(submitting) / frames;
    state.counters["frame_ms"] = Milliseconds(building + submitting) / frames;
}

}  // namespace

BENCHMARK(BM_DrawList)
    ->ArgNames({"units", "view", "moving"})
    ->Args({300, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({300, 1, 0})
    ->Args({1000, 1, 0})
    ->Args({300, 0, 1})
    ->Args({1000, 0, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
