/*
 * Checks that a scenery component writes its camera background, sun, ambient light, fog and skybox
 * values into the scene and the global render settings when it starts. The fixture supplies a
 * tagged camera and a named light, and a helper adds the component with known values. Tests adjust
 * those fields first and then call Step(), because nothing is applied before the first frame. The
 * outcome is read back from the camera, the light, the static RenderSettings and the log.
 */
#include "game/ambience/ambient_light_settings.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "support/scene_test.h"

namespace game {
namespace {

// A battle-like scene: a main camera and a "Directional Light" in their default state.
class AmbientLightSettingsTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // RenderSettings is static, so without this the fog or skybox of an earlier test would
        // still be set here.
        engine::RenderSettings::Reset();
        engine::GameObject& cameraObject = scene().CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        // Uses the game's own name constant, because the component picks its light by name.
        sun = &scene().CreateGameObject(kDirectionalLightName).AddComponent<engine::Light>();
    }

    // Adds a new "Scenery" object on every call and returns its component before it has started,
    // so the caller can still change fields. The colours have differing channels, so a swapped
    // channel or a mixed-up colour fails the comparison.
    AmbientLightSettings& Settings() {
        auto& settings = scene().CreateGameObject("Scenery").AddComponent<AmbientLightSettings>();
        settings.ambientIntensity = 0.7f;
        settings.ambientLight = {0.3f, 0.2f, 0.1f, 1.0f};
        settings.backgroundColor = {0.9f, 0.1f, 0.2f, 1.0f};
        settings.lightDirectionalColor = {1.0f, 0.5f, 0.25f, 1.0f};
        settings.lightDirectionalIntensity = 0.6f;
        return settings;
    }

    // Both point at components owned by the scene; once a test has destroyed their objects and
    // stepped, they must not be followed.
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
};

TEST_F(AmbientLightSettingsTest, AppliesTheWholeLookWhenItStarts) {
    auto& settings = Settings();
    settings.useFog = true;
    settings.fogColor = engine::Color::green;
    settings.fogStart = 20.0f;
    settings.fogEnd = 80.0f;
    settings._fogMode = engine::FogMode::Exponential;
    settings._fogDensity = 0.02f;
    settings._backgroundType = engine::CameraClearFlags::Skybox;
    settings._skyboxMaterial = engine::Material::Create("Sky", engine::Color::blue);

    EXPECT_FALSE(engine::RenderSettings::fog) << "nothing changes before the first frame";
    Step();

    EXPECT_EQ(camera->backgroundColor, settings.backgroundColor);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Skybox);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 0.7f);
    EXPECT_EQ(engine::RenderSettings::ambientLight, settings.ambientLight);
    EXPECT_EQ(sun->color, settings.lightDirectionalColor);
    EXPECT_FLOAT_EQ(sun->intensity, 0.6f);
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogMode, engine::FogMode::Exponential);
    EXPECT_EQ(engine::RenderSettings::fogColor, engine::Color::green);
    // The distances are expected even though the mode is Exponential, and the density as well: all
    // fog values are copied, whichever mode is chosen.
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance, 20.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 80.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity, 0.02f);
    EXPECT_EQ(engine::RenderSettings::skybox, settings._skyboxMaterial);
    // The name of the fog mode is logged once, when the look is applied.
    EXPECT_EQ(log.Count("Exponential"), 1);
}

TEST_F(AmbientLightSettingsTest, FogOffSwitchesOffTheFogOfBeforeAndLogsTheDefaultMode) {
    // Fog starts out off after the reset, so it is switched on here; otherwise the check below
    // would pass even if the component did nothing.
    engine::RenderSettings::fog = true;
    Settings().useFog = false;
    Step();
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogMode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance, 100.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 300.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity, 1.0f);
    ASSERT_FALSE(log.Lines().empty());
    // The mode is logged although fog is off, and as the last line of the start.
    EXPECT_EQ(log.Lines().back(), "Linear");
}

TEST_F(AmbientLightSettingsTest, TheSkyboxChangesOnlyInSkyboxModeWithAMaterial) {
    const auto before = engine::Material::Create("Old sky");
    const auto offered = engine::Material::Create("New sky");
    struct Case { engine::CameraClearFlags mode; bool withMaterial; bool replaced; };
    // The first two rounds each lack one condition, the material or the Skybox mode, and keep the
    // old sky; only the third has both. The clear flags follow the mode in all three.
    for (const Case c : {Case{engine::CameraClearFlags::Skybox, false, false},
                         Case{engine::CameraClearFlags::SolidColor, true, false},
                         Case{engine::CameraClearFlags::Skybox, true, true}}) {
        // Components of earlier rounds stay in the scene, so the old sky is put back to make each
        // round's result its own.
        engine::RenderSettings::skybox = before;
        auto& settings = Settings();
        settings._backgroundType = c.mode;
        if (c.withMaterial) settings._skyboxMaterial = offered;
        Step();
        EXPECT_EQ(camera->clearFlags, c.mode);
        EXPECT_EQ(engine::RenderSettings::skybox, c.replaced ? offered : before)
            << "mode " << static_cast<int>(c.mode) << " material " << c.withMaterial;
    }
}

TEST_F(AmbientLightSettingsTest, OnlyTheLightNamedDirectionalLightIsSet) {
    // A second light with an intensity other than the 0.6 being applied, so that any write to it
    // would show. Its colour is left at the default white.
    engine::Light& fire = scene().CreateGameObject("Fire").AddComponent<engine::Light>();
    fire.intensity = 2.0f;
    Settings();
    Step();
    EXPECT_FLOAT_EQ(sun->intensity, 0.6f);
    EXPECT_FLOAT_EQ(fire.intensity, 2.0f);
    EXPECT_EQ(fire.color, engine::Color::white);
}

TEST_F(AmbientLightSettingsTest, AMissingCameraOrSunLeavesTheRestApplied) {
    engine::Destroy(camera->gameObject());
    engine::Destroy(sun->gameObject());
    // Lets the destruction take effect before the component exists, so that it finds neither
    // camera nor sun when it starts.
    Step();
    auto& settings = Settings();
    settings.useFog = true;
    Step();
    // Fog and ambient light must still arrive: a missing camera is logged and skipped, and does
    // not end the start early.
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientIntensity, 0.7f);
    EXPECT_TRUE(log.Contains("AmbientLightSettings: no main camera"));
}

TEST_F(AmbientLightSettingsTest, ANegativeDensityIsLoggedAndTakenAsNoDensity) {
    auto& settings = Settings();
    settings.useFog = true;
    settings._fogMode = engine::FogMode::ExponentialSquared;
    // -0.5 must end up as 0, not as 0.5 or as the unchanged value, and the log names the field so
    // that the wrong setting can be found.
    settings._fogDensity = -0.5f;
    Step();
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogDensity, 0.0f);
    EXPECT_TRUE(log.Contains("AmbientLightSettings._fogDensity"));
}

}  // namespace
}  // namespace game
