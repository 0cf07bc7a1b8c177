// Every battlefield background brings its zone's light, fog and sky and its movers, and the
// next scene starts without them.
#include "game/content/art/scenery_ambience.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/ambience/ambient_light_settings.h"
#include "game/ambience/clouds_control.h"
#include "game/ambience/fire_light_control.h"
#include "game/ambience/sun_control.h"
#include "game/ambience/water_fade.h"
#include "game/content/art/scenery_art.h"
#include "game/content/background_templates.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Lays out what a scenery expects to find around it: a camera tagged as the main one and a light
// under the agreed name. It has to run before the background is instantiated.
void BuildBattleStage(engine::Scene& scene) {
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    scene.CreateGameObject(kDirectionalLightName).AddComponent<engine::Light>();
}

class SceneryAmbienceTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Backgrounds are loaded by path, so the templates must be registered before the first
        // Background call.
        RegisterBackgroundTemplates();
    }
    engine::GameObject& Background(int index) {
        // The path is the common prefix followed by the plain index, with no padding: index 7 ends
        // in "7".
        return engine::Instantiate(engine::Resources::Load(kBackgroundPathPrefix + std::to_string(index)));
    }
};

TEST_F(SceneryAmbienceTest, EveryBackgroundLightsAndFogsItsScene) {
    for (int index = 0; index < kBackgroundTemplateCount; ++index) {
        // The render settings are global. Without the reset, a background that set no fog or sky
        // would pass on the values of the one before it.
        engine::RenderSettings::Reset();
        BuildBattleStage(scene());
        engine::GameObject& scenery = Background(index);
        auto* settings = scenery.GetComponent<AmbientLightSettings>();
        // Asserted before the frame runs, so a background without the settings component is named
        // by its index here and not by a failed fog check later.
        ASSERT_NE(settings, nullptr) << index;
        Step();
        EXPECT_TRUE(engine::RenderSettings::fog) << index;
        ASSERT_TRUE(engine::RenderSettings::skybox) << index;
        EXPECT_EQ(engine::RenderSettings::skybox->shader, "Skybox") << index;
        EXPECT_EQ(engine::Camera::main()->clearFlags, engine::CameraClearFlags::Skybox) << index;
        EXPECT_GT(engine::RenderSettings::fogDensity, 0.0f) << index;
        EXPECT_GT(engine::RenderSettings::ambientLight.r + engine::RenderSettings::ambientLight.g, 0.3f) << index;
        // The whole stage goes, not only the scenery, so that the next round has a single main
        // camera and a single light to find. The step afterwards gives the destruction a frame to
        // take effect.
        for (engine::GameObject* object : {engine::Camera::main() ? &engine::Camera::main()->gameObject() : nullptr,
                                           engine::GameObject::Find(kDirectionalLightName), &scenery})
            engine::Destroy(object);
        Step();
    }
}

TEST_F(SceneryAmbienceTest, ZonesGetTheirMovers) {
    using Z = art::SceneryZone;
    // A sample of the backgrounds. The expectations below come from the zone the theme reports for
    // each index, not from the index itself.
    for (int index : {0, 20, 25, 28, 40, 45}) {
        BuildBattleStage(scene());
        engine::GameObject& scenery = Background(index);
        const Z zone = art::SceneryThemeFor(index).zone;
        const auto fires = scenery.GetComponentsInChildren<FireLightControl>();
        const auto waters = scenery.GetComponentsInChildren<WaterFade>();
        // Fires belong to Hell alone and water to three zones, while clouds are expected
        // everywhere except in Cyber. The comparisons work both ways, so a mover in the wrong zone
        // fails as well as a missing one.
        const bool hell = zone == Z::Hell;
        const bool wet = zone == Z::Lowlands || zone == Z::Highlands || zone == Z::ZLands;
        EXPECT_EQ(!fires.empty(), hell) << index;
        EXPECT_EQ(!waters.empty(), wet) << index;
        EXPECT_EQ(scenery.GetComponentInChildren<CloudsControl>() != nullptr, zone != Z::Cyber) << index;
        for (FireLightControl* fire : fires) {
            auto* light = fire->GetComponent<engine::Light>();
            ASSERT_NE(light, nullptr) << index;
            EXPECT_EQ(light->type, engine::LightType::Point) << index;
        }
        // A set keeps each pointer once: two ponds sharing one material would give a size of 1
        // against 2 waters. A shared material would make them fade together.
        std::set<const engine::Material*> materials;
        for (WaterFade* water : waters) {
            ASSERT_TRUE(water->_material) << index;
            materials.insert(water->_material.get());
        }
        EXPECT_EQ(materials.size(), waters.size()) << "each pond pulses on its own, index " << index;
        Step();
        // Checked after a frame has run, so the intensity is one the flicker could have set and
        // not just the starting value.
        for (FireLightControl* fire : fires) {
            EXPECT_GE(fire->fireLight->intensity, fire->minIntensity) << index;
            EXPECT_LE(fire->fireLight->intensity, fire->maxIntensity) << index;
        }
        engine::Destroy(&scenery);
        engine::Destroy(engine::Camera::main() ? &engine::Camera::main()->gameObject() : nullptr);
        engine::Destroy(engine::GameObject::Find(kDirectionalLightName));
        Step();
    }
}

TEST_F(SceneryAmbienceTest, TheSunTurnsOnlyOnceHoweverManySceneriesAreBuilt) {
    BuildBattleStage(scene());
    // Both sceneries stay alive and share the one directional light. The second must find the sun
    // control already there, since two of them would turn the light twice per frame.
    Background(0);
    Background(1);
    engine::GameObject* sun = engine::GameObject::Find(kDirectionalLightName);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetComponents<SunControl>().size(), 1u);
}

TEST_F(SceneryAmbienceTest, TheNextSceneStartsWithoutTheBattlefieldsFogAndSky) {
    engine::SceneManager::Register("Battle", [](engine::Scene& scene) {
        BuildBattleStage(scene);
        // The prefix is made a string first so that + joins the text; index 40 is one of the
        // backgrounds sampled above.
        engine::Instantiate(engine::Resources::Load(std::string(kBackgroundPathPrefix) + "40"));
    });
    engine::SceneManager::Register("Plain", [](engine::Scene& scene) { BuildBattleStage(scene); });
    ASSERT_TRUE(engine::SceneManager::LoadNow("Battle"));
    Step();
    // Fog and sky must really be on before the change of scene, or their absence afterwards would
    // prove nothing.
    ASSERT_TRUE(engine::RenderSettings::fog);
    ASSERT_TRUE(engine::RenderSettings::skybox);
    // Unlike LoadNow above, this is followed by two steps before the check, which gives the change
    // of scene time to finish.
    engine::SceneManager::LoadScene("Plain");
    Step();
    Step();
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_FALSE(engine::RenderSettings::skybox);
}

// Birds, drones and embers cross the sky on their own course; a turning drone keeps its course.
TEST_F(SceneryAmbienceTest, TravellersCrossTheSkyOfTheirZones) {
    struct Case { art::SceneryZone zone; const char* name; };
    for (const Case c : {Case{art::SceneryZone::Lowlands, "Bird flock"}, Case{art::SceneryZone::Cyber, "Drone"},
                         Case{art::SceneryZone::Hell, "Ember"}}) {
        // Finds the first background of the wanted zone; an index equal to the count means that no
        // background has it.
        int index = 0;
        while (index < kBackgroundTemplateCount && art::SceneryThemeFor(index).zone != c.zone) ++index;
        ASSERT_LT(index, kBackgroundTemplateCount) << c.name;
        engine::RenderSettings::Reset();
        BuildBattleStage(scene());
        engine::GameObject& scenery = Background(index);
        engine::Transform* traveller = scenery.transform().Find(c.name);
        ASSERT_NE(traveller, nullptr) << c.name;
        Step();
        // Taken after one frame, so that any placement done at the start doesn't count as travel.
        const glm::vec3 before = traveller->position();
        StepSeconds(2.0f);
        const glm::vec3 moved = traveller->position() - before;
        // More than 0.2 units in 2 s is an average of just 0.1 per second: the check asks for real
        // movement, not for a particular speed or direction.
        EXPECT_GT(glm::length(moved), 0.2f) << c.name;
        EXPECT_NEAR(moved.z, 0.0f, 1e-3f) << c.name << " keeps behind the lane";
        engine::Destroy(scenery);
        Step();
    }
}

}  // namespace
}  // namespace game
