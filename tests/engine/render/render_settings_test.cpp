// The scene-wide light, fog and sky start from the defaults in every scene SceneManager builds.
#include "engine/render/render_settings.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "support/scene_test.h"

namespace engine {
namespace {

// Checks that the static RenderSettings values don't leak from one scene into the next. One
// registered builder changes them, and a second records the fog flag it finds while it runs. The
// remaining tests cover a load that fails and the names of the fog modes.
class RenderSettingsTest : public testing::SceneTest {};

TEST_F(RenderSettingsTest, ASceneLoadForgetsTheLastScenesFogAndSky) {
    // Starts as true so that the later check for false also fails if the second builder never
    // runs.
    bool fogWhileBuilding = true;
    SceneManager::Register("Foggy", [](Scene&) {
        RenderSettings::fog = true;
        RenderSettings::fogMode = FogMode::Linear;
        RenderSettings::fogColor = Color::red;
        RenderSettings::ambientIntensity = 0.2f;
        RenderSettings::skybox = Material::Create("Sky", Color::blue);
    });
    SceneManager::Register("Plain", [&](Scene&) { fogWhileBuilding = RenderSettings::fog; });

    ASSERT_TRUE(SceneManager::LoadNow("Foggy"));
    ASSERT_TRUE(RenderSettings::fog);
    SceneManager::LoadScene("Plain");
    // The load requested through LoadScene is checked only after a step, unlike LoadNow, whose
    // effect is checked straight after the call.
    Step();

    EXPECT_EQ(SceneManager::ActiveSceneName(), "Plain");
    EXPECT_FALSE(fogWhileBuilding) << "the builder already sees the defaults";
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::ExponentialSquared);
    EXPECT_EQ(RenderSettings::fogColor, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 1.0f);
    EXPECT_FALSE(RenderSettings::skybox);
}

TEST_F(RenderSettingsTest, AnUnknownSceneNameKeepsTheCurrentLook) {
    RenderSettings::fog = true;
    // A failed load must return false before anything is reset, so the fog set above has to
    // survive.
    EXPECT_FALSE(SceneManager::LoadNow("Nowhere"));
    EXPECT_TRUE(RenderSettings::fog);
}

TEST_F(RenderSettingsTest, FogModesHaveTheirNames) {
    EXPECT_STREQ(FogModeName(FogMode::Linear), "Linear");
    EXPECT_STREQ(FogModeName(FogMode::Exponential), "Exponential");
    EXPECT_STREQ(FogModeName(FogMode::ExponentialSquared), "ExponentialSquared");
}

}  // namespace
}  // namespace engine
