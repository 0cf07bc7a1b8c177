// The engine loop's own cost: one frame with many updating components, and a tag look-up in
// a large scene (indexed, so it should not grow with the scene).
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace {

// A component that does a little work each frame so the loop cannot skip it.
class Spinner final : public engine::Component {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += engine::Time::deltaTime * 90.0f; }
};

// A fresh active scene for one benchmark, gone with it.
class BenchScene {
public:
    BenchScene() : _scene(std::make_unique<engine::Scene>("Bench")) {
        engine::Time::Reset();
        engine::Scene::SetActive(_scene.get());
    }
    ~BenchScene() {
        engine::Scene::SetActive(nullptr);
        _scene.reset();
    }
    engine::Scene& scene() { return *_scene; }

private:
    std::unique_ptr<engine::Scene> _scene;
};

void BM_StepWithUpdatingComponents(benchmark::State& state) {
    BenchScene bench;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine::GameObject::Create("Spinner " + std::to_string(i)).AddComponent<Spinner>();
    engine::Engine::Step(1.0f / 60.0f);  // runs every Start once, outside the timing
    for (auto _ : state) engine::Engine::Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepWithUpdatingComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindGameObjectsWithTag(benchmark::State& state) {
    BenchScene bench;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& object = engine::GameObject::Create("Object " + std::to_string(i));
        if (i % 100 == 0) object.SetTag("Enemy");  // 1% tagged
    }
    for (auto _ : state) {
        auto found = engine::GameObject::FindGameObjectsWithTag("Enemy");
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindGameObjectsWithTag)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
