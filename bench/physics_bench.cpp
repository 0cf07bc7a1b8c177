// Physics per frame in a busy battle: 300 units' capsule colliders following transforms that
// something else moves (as navigation does), and 50 arrows flying under gravity with trigger
// volumes, re-launched whenever they touch a unit or the ground. Stepped at 60 Hz.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kColumns = 17;
constexpr float kSpacing = 1.2f;
constexpr float kUnitSpeed = 3.5f;   // world units per second

// Sends its arrow back to the archers' line with a fresh launch velocity after every contact.
class Relauncher final : public engine::Component {
public:
    glm::vec3 start{0.0f};
    glm::vec3 launch{0.0f};
    int contacts = 0;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        (void)other;
        ++contacts;
        transform().SetPosition(start);
        GetComponent<engine::Rigidbody>()->SetVelocity(launch);
    }
};

class Battle {
public:
    Battle(int unitCount, int arrowCount) : _scene(std::make_unique<engine::Scene>("PhysicsBench")) {
        engine::Time::Reset();
        engine::Scene::SetActive(_scene.get());
        engine::Scene::BuildScope build(*_scene);
        engine::GameObject& ground = engine::GameObject::Create("Battle ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {200, 1, 40};
        for (int i = 0; i < unitCount; ++i) {
            const bool player = i % 2 == 0;
            const int slot = i / 2;
            const float x = (40.0f - (slot % kColumns) * kSpacing) * (player ? -1.0f : 1.0f);
            const float z = -18.0f + static_cast<float>((slot / kColumns) % 30) * kSpacing;
            engine::GameObject& unit = engine::GameObject::Create(player ? "Knight" : "Enemy");
            unit.transform().SetPosition({x, 1, z});
            auto& capsule = unit.AddComponent<engine::CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 2.0f;
            _units.push_back({&unit.transform(), player ? 1.0f : -1.0f});
        }
        for (int i = 0; i < arrowCount; ++i) {
            engine::GameObject& arrow = engine::GameObject::Create("Arrow");
            const glm::vec3 start{-45.0f, 1.5f, -18.0f + 36.0f * static_cast<float>(i) / arrowCount};
            arrow.transform().SetPosition(start);
            auto& volume = arrow.AddComponent<engine::SphereCollider>();
            volume.radius = 0.1f;
            volume.isTrigger = true;
            auto& body = arrow.AddComponent<engine::Rigidbody>();
            auto& relauncher = arrow.AddComponent<Relauncher>();
            relauncher.start = start;
            relauncher.launch = {20.0f + 0.2f * static_cast<float>(i % 10), 6.0f, 0.0f};
            body.SetVelocity(relauncher.launch);
            _relaunchers.push_back(&relauncher);
        }
    }
    ~Battle() {
        engine::Scene::SetActive(nullptr);
        _scene.reset();
    }

    void Frame() {
        // The units march towards each other and turn back at the ends, as the crowd would move them.
        for (Unit& unit : _units) {
            glm::vec3 p = unit.transform->position();
            p.x += unit.direction * kUnitSpeed * kDt;
            if (p.x > 45.0f || p.x < -45.0f) unit.direction = -unit.direction;
            unit.transform->SetPosition(p);
        }
        engine::Engine::Step(kDt);
    }

    int contacts() const {
        int total = 0;
        for (const Relauncher* r : _relaunchers) total += r->contacts;
        return total;
    }

private:
    struct Unit {
        engine::Transform* transform;
        float direction;
    };
    std::unique_ptr<engine::Scene> _scene;
    std::vector<Unit> _units;
    std::vector<Relauncher*> _relaunchers;
};

void BM_PhysicsFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 60; ++i) battle.Frame();   // past the first contacts
    for (auto _ : state) battle.Frame();
    state.counters["contacts"] = battle.contacts();
}
BENCHMARK(BM_PhysicsFrame)->Args({300, 50})->Args({1000, 50})->Unit(benchmark::kMicrosecond);

}  // namespace
