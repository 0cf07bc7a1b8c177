// Materials are shared until a renderer asks for its own; effects play in game time.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "support/scene_test.h"

namespace engine {
namespace {

using RendererTest = testing::SceneTest;

// Checks how renderers share and copy materials, how the static lists of renderers and records
// stay in step, and when particle effects play. The material tests compare pointers to tell a
// shared material from a private copy. The list tests disable, re-enable and destroy objects, and
// look at the lists after each change. The effect tests drive the clock through StepSeconds and
// Time::timeScale.
TEST_F(RendererTest, MaterialIsCopiedOnFirstAccessSoOthersKeepTheSharedOne) {
    auto shared = Material::Create("Stone", Color::grey);
    auto& a = scene().CreateGameObject("A").AddComponent<MeshRenderer>(MeshKind::Box, shared);
    auto& b = scene().CreateGameObject("B").AddComponent<MeshRenderer>(MeshKind::Sphere, shared);
    // The call to material() makes the copy, so the red lands on it and not on the grey material
    // that b still uses.
    a.material()->color = Color::red;
    EXPECT_EQ(shared->color, Color::grey);
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(a.material(), a.sharedMaterial()) << "the copy is made once";
    EXPECT_EQ(a.sharedMaterial()->color, Color::red);
    a.SetSharedMaterial(shared);
    EXPECT_NE(a.material(), shared) << "a newly assigned material is copied again before changes";
}

TEST_F(RendererTest, RegistryHoldsOnlyEnabledRenderers) {
    auto& renderer = scene().CreateGameObject("A").AddComponent<MeshRenderer>();
    EXPECT_EQ(Renderer::allRenderers().size(), 1u);
    renderer.gameObject().SetActive(false);
    EXPECT_TRUE(Renderer::allRenderers().empty());
    renderer.gameObject().SetActive(true);
    // The object is active again at this point, so the empty list below results from the
    // destruction, which is checked after a step.
    Destroy(renderer.gameObject());
    Step();
    EXPECT_TRUE(Renderer::allRenderers().empty());
}

// Each record must describe the renderer beside it in allRenderers(), through removals that move
// the last renderer into a freed slot and through material changes.
TEST_F(RendererTest, RecordsFollowTheirRenderersThroughRemovalsAndMaterialChanges) {
    auto stone = Material::Create("Stone", Color::grey);
    auto& a = scene().CreateGameObject("A").AddComponent<MeshRenderer>(MeshKind::Box, stone);
    auto& b = scene().CreateGameObject("B").AddComponent<MeshRenderer>(MeshKind::Sphere);
    auto& c = scene().CreateGameObject("C").AddComponent<MeshRenderer>(MeshKind::Cone, stone);
    // ASSERT_EQ leaves only this lambda when the sizes differ, which keeps the loop from indexing
    // past the end of the records. The test itself carries on with its next step.
    auto expectMatching = [](const char* when) {
        const auto& renderers = Renderer::allRenderers();
        const auto& records = Renderer::allRecords();
        ASSERT_EQ(records.size(), renderers.size()) << when;
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            const Renderer& renderer = *renderers[i];
            EXPECT_EQ(records[i].renderer, &renderer) << when;
            EXPECT_EQ(records[i].transform, &renderer.transform()) << when;
            EXPECT_EQ(records[i].material, renderer.sharedMaterial().get()) << when;
            EXPECT_EQ(records[i].kind, RendererKind::Mesh) << when;
            // The cast holds because this test adds nothing but MeshRenderer components.
            EXPECT_EQ(records[i].mesh, static_cast<const MeshRenderer&>(renderer).mesh) << when;
        }
    };
    expectMatching("all enabled");
    a.gameObject().SetActive(false);
    expectMatching("the first one removed");
    // Making the copy swaps c's material pointer, so a record that kept the old pointer would
    // still name the shared stone.
    c.material()->color = Color::red;
    expectMatching("a renderer's own copy made");
    b.SetSharedMaterial(stone);
    expectMatching("a material assigned");
    a.gameObject().SetActive(true);
    // With no material the renderer's pointer is null, and the record must hold null as well.
    a.SetSharedMaterial(nullptr);
    expectMatching("back, without a material");
    Destroy(c.gameObject());
    Step();
    expectMatching("one destroyed");
}

TEST_F(RendererTest, NonLoopingEffectStopsAfterItsDurationInGameTime) {
    auto& effect = scene().CreateGameObject("Smoke").AddComponent<ParticleSystem>();
    // An effect starts playing by itself, so it is stopped first and the new loop and duration
    // apply to a fresh Play.
    effect.Stop();
    effect.loop = false;
    effect.duration = 1.0f;
    effect.Play();
    Time::timeScale = 0.0f;
    StepSeconds(2.0f);
    EXPECT_TRUE(effect.isPlaying()) << "game time stands still";
    Time::timeScale = 1.0f;
    // The two seconds at scale 0 added nothing, so the effect has now played 0.9 of its 1.0
    // seconds. The next 0.2 takes it to 1.1, past the end.
    StepSeconds(0.9f);
    EXPECT_TRUE(effect.isPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(RendererTest, EffectPlaysOnAwakeAndPlayWithChildrenReachesTheSubtree) {
    GameObject& root = scene().CreateGameObject("Flash");
    auto& parent = root.AddComponent<ParticleSystem>();
    GameObject& child = scene().CreateGameObject("Sparks", &root.transform());
    auto& sparks = child.AddComponent<ParticleSystem>();
    EXPECT_TRUE(parent.isPlaying());
    parent.Stop();
    EXPECT_FALSE(sparks.isPlaying());
    // Turning emission off separates the two queries: the parent can still be played, and start
    // its child, without emitting anything itself.
    parent.emission.enabled = false;
    parent.Play();
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_FALSE(parent.isEmitting());
    root.SetActive(false);
    EXPECT_FALSE(sparks.isPlaying());
}

}  // namespace
}  // namespace engine
