// The front end's particles: drawn effect by effect in the order the effects were given, never in
// an order that follows where they happen to lie in memory, so a replay's pictures of overlapping
// smoke come out the same in every run.
#include "app/window/particle_simulation.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "support/scene_test.h"

namespace app::window {
namespace {

using ParticleSimulationTest = engine::testing::SceneTest;

TEST_F(ParticleSimulationTest, ParticlesAreVisitedInTheOrderOfTheEffects) {
    constexpr int kEffects = 24;
    std::vector<engine::ParticleSystem*> effects;
    for (int i = 0; i < kEffects; ++i) {
        auto& effect = scene().CreateGameObject("Smoke").AddComponent<engine::ParticleSystem>();
        effect.emission.rateOverTime = 120.0f;
        effect.startColor = {static_cast<float>(i) / kEffects, 0.0f, 0.0f, 1.0f};  // names the effect
        effect.Play();
        effects.push_back(&effect);
    }
    for (bool reversed : {false, true}) {
        std::vector<engine::ParticleSystem*> order = effects;
        if (reversed) std::reverse(order.begin(), order.end());
        ParticleSimulation particles;
        particles.Update(order, 0.05f);
        std::vector<float> visited;
        particles.ForEachParticle([&](const Particle& p) { visited.push_back(p.color.r); });
        ASSERT_EQ(visited.size(), particles.count());
        ASSERT_FALSE(visited.empty());
        if (reversed)
            EXPECT_TRUE(std::is_sorted(visited.rbegin(), visited.rend())) << "effects given last to first";
        else
            EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end())) << "effects given first to last";
    }
}

}  // namespace
}  // namespace app::window
