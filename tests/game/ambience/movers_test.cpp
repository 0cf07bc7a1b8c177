// The constant-rate decoration movers: clouds, sun, moving and spinning props. Each moves by
// the frame's game time along its own axes (or the world's, for MoveTransformForward).
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/ambience/clouds_control.h"
#include "game/ambience/fire_light_control.h"
#include "game/ambience/move_transform.h"
#include "game/ambience/move_transform_forward.h"
#include "game/ambience/rotate_transform_local.h"
#include "game/ambience/simple_rotation.h"
#include "game/ambience/sun_control.h"
#include "game/ambience/water_fade.h"
#include "support/scene_test.h"

namespace game {
namespace {

constexpr float kTolerance = 1e-3f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Every mover starts on an object turned 90 degrees about y: its own +x is the world's -z.
class MoversTest : public engine::testing::SceneTest {
protected:
    engine::GameObject& Turned(const char* name) {
        engine::GameObject& object = scene().CreateGameObject(name);
        object.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
        return object;
    }
};

TEST_F(MoversTest, MoversTravelByGameTimeAlongTheirAxes) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> add;
        glm::vec3 afterTwoSeconds;   // world position
    };
    const Case cases[] = {
        {"Clouds", [](engine::GameObject& o) {
             auto& c = o.AddComponent<CloudsControl>();
             c.cloudsMoveSpeed_x = 1.5f;
             c.cloudsMoveSpeed_z = 0.5f;
         }, {1.0f, 0.0f, -3.0f}},
        {"MoveTransform", [](engine::GameObject& o) { o.AddComponent<MoveTransform>().SetSpeed({2.0f, 1.0f, 0.0f}); },
         {0.0f, 2.0f, -4.0f}},
        {"MoveTransformForward", [](engine::GameObject& o) {
             o.AddComponent<MoveTransformForward>().SetSpeed({2.0f, 1.0f, 0.0f});
         }, {4.0f, 2.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        engine::GameObject& object = Turned(c.name);
        c.add(object);
        StepFrames(40, 0.05f);
        ExpectNear(object.transform().position(), c.afterTwoSeconds, c.name);
        engine::Destroy(object);
        Step(0.0f);
    }
}

TEST_F(MoversTest, SpinnersTurnByGameTimeAboutTheirOwnAxes) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> add;
        glm::vec3 forwardAfterOneSecond;   // the object's own +z in the world
    };
    const Case cases[] = {
        // -90 degrees about its own y undoes the starting turn.
        {"SimpleRotation", [](engine::GameObject& o) { o.AddComponent<SimpleRotation>().speed = 90.0f; },
         {0.0f, 0.0f, 1.0f}},
        {"RotateTransformLocal", [](engine::GameObject& o) {
             o.AddComponent<RotateTransformLocal>()._rotation = {0.0f, 90.0f, 0.0f};
         }, {0.0f, 0.0f, -1.0f}},
        // A pitch of 90 degrees about its own x (which is the world's -z) points +z down.
        {"SunControl", [](engine::GameObject& o) {
             auto& sun = o.AddComponent<SunControl>();
             sun.sunRotationSpeed_x = 90.0f;
         }, {0.0f, -1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        engine::GameObject& object = Turned(c.name);
        c.add(object);
        StepFrames(20, 0.05f);
        ExpectNear(object.transform().forward(), c.forwardAfterOneSecond, c.name);
        engine::Destroy(object);
        Step(0.0f);
    }
}

TEST_F(MoversTest, NothingMovesAtTimeScaleZero) {
    engine::GameObject& clouds = Turned("Clouds");
    clouds.AddComponent<CloudsControl>().cloudsMoveSpeed_x = 3.0f;
    engine::GameObject& sun = Turned("Sun");
    sun.AddComponent<SunControl>().sunRotationSpeed_y = 30.0f;
    engine::GameObject& prop = Turned("Prop");
    prop.AddComponent<MoveTransform>()._direction = {1.0f, 0.0f, 0.0f};
    engine::GameObject& wheel = Turned("Wheel");
    wheel.AddComponent<SimpleRotation>().speed = 45.0f;
    engine::GameObject& ring = Turned("Ring");
    ring.AddComponent<RotateTransformLocal>()._rotation = {10.0f, 20.0f, 30.0f};
    engine::Time::timeScale = 0.0f;
    StepSeconds(1.0f);
    for (engine::GameObject* object : {&clouds, &sun, &prop, &wheel, &ring}) {
        ExpectNear(object->transform().position(), {0.0f, 0.0f, 0.0f}, object->name());
        ExpectNear(object->transform().forward(), {1.0f, 0.0f, 0.0f}, object->name());
    }
}

// Where no frame is drawn (headless runs, the simulator) decorations have nothing to do: they
// stand still, the fire's light holds, and its draw from the game's random numbers is still
// made when it starts, so that a battle draws the same numbers drawn or not.
TEST_F(MoversTest, WhereNoFrameIsDrawnDecorationsStandStillButDrawAsBefore) {
    engine::Renderer::SetFramesDrawn(false);
    engine::GameObject& clouds = Turned("Clouds");
    clouds.AddComponent<CloudsControl>().cloudsMoveSpeed_x = 3.0f;
    engine::GameObject& sun = Turned("Sun");
    sun.AddComponent<SunControl>().sunRotationSpeed_y = 30.0f;
    engine::GameObject& prop = Turned("Prop");
    prop.AddComponent<MoveTransform>()._direction = {1.0f, 0.0f, 0.0f};
    engine::GameObject& drone = Turned("Drone");
    drone.AddComponent<MoveTransformForward>()._direction = {1.0f, 0.0f, 0.0f};
    drone.AddComponent<SimpleRotation>().speed = 45.0f;
    engine::GameObject& ring = Turned("Ring");
    ring.AddComponent<RotateTransformLocal>()._rotation = {10.0f, 20.0f, 30.0f};
    auto& water = scene().CreateGameObject("Water overlay").AddComponent<WaterFade>();
    water._material = engine::Material::Create("Water", {0.1f, 0.3f, 0.8f, 0.6f});
    water._speed = 1.0f;
    engine::GameObject& flames = scene().CreateGameObject("Flames");
    flames.AddComponent<engine::Light>().intensity = 7.0f;
    auto& fire = flames.AddComponent<FireLightControl>();
    engine::Random::QueueFloat(123.0f);

    StepSeconds(1.0f);
    for (engine::GameObject* object : {&clouds, &sun, &prop, &drone, &ring}) {
        ExpectNear(object->transform().position(), {0.0f, 0.0f, 0.0f}, object->name());
        ExpectNear(object->transform().forward(), {1.0f, 0.0f, 0.0f}, object->name());
    }
    EXPECT_EQ(water._material->color.a, 0.0f);
    EXPECT_EQ(fire.randomValue, 123.0f);
    ASSERT_TRUE(fire.fireLight);
    EXPECT_EQ(fire.fireLight->intensity, 7.0f);
    engine::Renderer::SetFramesDrawn(true);
}

TEST_F(MoversTest, SunControlTurnsAboutItsOwnYAfterItsTilt) {
    engine::GameObject& sun = scene().CreateGameObject("Directional Light");
    sun.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});   // straight down: own y is world +z
    sun.AddComponent<SunControl>().sunRotationSpeed_y = 90.0f;
    StepFrames(20, 0.05f);
    ExpectNear(sun.transform().forward(), {1.0f, 0.0f, 0.0f}, "own y turn of a downward sun");
}

}  // namespace
}  // namespace game
