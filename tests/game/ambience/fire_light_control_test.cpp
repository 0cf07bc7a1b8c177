/*
 * Checks a component that varies a light's intensity between two bounds, using noise read along a
 * row drawn from the game's random numbers. A helper builds a point light with the component on
 * the same object; the component finds the light and draws its row once frames are stepped. Tests
 * then watch the intensity frame by frame.
 */
#include "game/ambience/fire_light_control.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "support/scene_test.h"

namespace game {
namespace {

class FireLightControlTest : public engine::testing::SceneTest {
protected:
    FireLightControl& Fire(float minIntensity = 1.5f, float maxIntensity = 2.5f) {
        engine::GameObject& object = scene().CreateGameObject("Fire light");
        object.AddComponent<engine::Light>().type = engine::LightType::Point;
        auto& fire = object.AddComponent<FireLightControl>();
        fire.minIntensity = minIntensity;
        fire.maxIntensity = maxIntensity;
        return fire;
    }
};

TEST_F(FireLightControlTest, FlickersWithinItsBounds) {
    auto& fire = Fire();
    // Start outside the bounds on the opposite sides, so the first intensity replaces both.
    float low = 10.0f, high = 0.0f;
    for (int i = 0; i < 1200; ++i) {
        Step();
        ASSERT_TRUE(fire.fireLight);
        const float intensity = fire.fireLight->intensity;
        ASSERT_GE(intensity, 1.5f);
        ASSERT_LE(intensity, 2.5f);
        low = std::min(low, intensity);
        high = std::max(high, intensity);
    }
    EXPECT_GT(high - low, 0.3f) << "twenty seconds of fire do flicker";
}

TEST_F(FireLightControlTest, DrawsItsRowOfNoiseFromTheGamesDraws) {
    // Queued before the first Step because the rows are drawn as the components start. The queue
    // is used in order, so the fire created first gets 1234.5.
    engine::Random::QueueFloat(1234.5f);
    engine::Random::QueueFloat(40000.25f);
    auto& first = Fire();
    auto& second = Fire();
    Step();
    EXPECT_FLOAT_EQ(first.randomValue, 1234.5f);
    EXPECT_FLOAT_EQ(second.randomValue, 40000.25f);
    int differing = 0;
    for (int i = 0; i < 120; ++i) {
        Step();
        if (first.fireLight->intensity != second.fireLight->intensity) ++differing;
    }
    // Up to 19 of the 120 frames may match, since two independent curves can cross.
    EXPECT_GT(differing, 100) << "separate fires flicker independently";
}

TEST_F(FireLightControlTest, HoldsStillWhileTimeStandsStill) {
    auto& fire = Fire();
    // Lets the fire flicker first, so that the value held is one it reached while running.
    StepFrames(30);
    const float before = fire.fireLight->intensity;
    engine::Time::timeScale = 0.0f;
    StepFrames(30);
    // Exact equality is right here: with game time stopped the noise is read at the same point and
    // gives the same number.
    EXPECT_EQ(fire.fireLight->intensity, before);
}

TEST_F(FireLightControlTest, WithoutALightItLogsAndIdles) {
    scene().CreateGameObject("Bare").AddComponent<FireLightControl>();
    StepFrames(3);
    // One message over three frames: the lack of a light is reported once, not on each update.
    EXPECT_EQ(log.Count("FireLightControl: no light on Bare"), 1);
}

}  // namespace
}  // namespace game
