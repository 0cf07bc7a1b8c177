/*
 * Steps a water overlay by exact frame times and follows its material's alpha, which rises by
 * _speed per second, turns once it has passed 1, falls, and turns again below 0. The colour is
 * forced to white on the way. Settings are filled in after AddComponent and take effect at the
 * first step.
 */
#include "game/ambience/water_fade.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/scene_test.h"

namespace game {
namespace {

class WaterFadeTest : public engine::testing::SceneTest {
protected:
    WaterFade& Water(float speed) {
        auto& fade = scene().CreateGameObject("Water overlay").AddComponent<WaterFade>();
        // Neither white nor clear, so the checks fail if the component keeps the material's own
        // colour or its alpha of 0.6.
        fade._material = engine::Material::Create("Water", {0.1f, 0.3f, 0.8f, 0.6f});
        fade._speed = speed;
        return fade;
    }
    static void ExpectWhite(const engine::Material& m) {
        EXPECT_EQ(m.color.r, 1.0f);
        EXPECT_EQ(m.color.g, 1.0f);
        EXPECT_EQ(m.color.b, 1.0f);
    }
};

TEST_F(WaterFadeTest, ASpeedOfZeroStaysClearForEver) {
    auto& water = Water(0.0f);
    StepSeconds(30.0f);
    EXPECT_EQ(water._material->color.a, 0.0f);
    ExpectWhite(*water._material);
}

TEST_F(WaterFadeTest, FadesInThenOutThenInAgain) {
    auto& water = Water(1.0f);
    Step(0.25f);   // starts white and clear, then the first frame's share
    ExpectWhite(*water._material);
    EXPECT_NEAR(water._material->color.a, 0.25f, 1e-5f);
    // 0.25 plus three times 0.25 gives exactly 1, which is the limit but not past it.
    StepFrames(3, 0.25f);
    EXPECT_NEAR(water._material->color.a, 1.0f, 1e-5f) << "exactly 1 does not yet turn";
    // The sum of 1.1 is cut back to 1 as the direction changes, so the next 0.25 s lead to 0.75
    // and not to 0.85.
    Step(0.1f);
    EXPECT_EQ(water._material->color.a, 1.0f) << "past 1: fading out starts from full";
    Step(0.25f);
    EXPECT_NEAR(water._material->color.a, 0.75f, 1e-5f);
    ExpectWhite(*water._material);
    StepFrames(3, 0.25f);
    EXPECT_NEAR(water._material->color.a, 0.0f, 1e-5f);
    Step(0.1f);
    EXPECT_EQ(water._material->color.a, 0.0f) << "below 0: fading in starts from clear";
    Step(0.25f);
    EXPECT_NEAR(water._material->color.a, 0.25f, 1e-5f);
}

TEST_F(WaterFadeTest, StandsStillWhileTimeStandsStill) {
    auto& water = Water(1.0f);
    StepFrames(10);
    const float alpha = water._material->color.a;
    engine::Time::timeScale = 0.0f;
    StepFrames(60);
    EXPECT_EQ(water._material->color.a, alpha);
}

TEST_F(WaterFadeTest, ANegativeSpeedIsLoggedAndStillPulses) {
    auto& water = Water(-2.0f);
    Step(0.25f);
    EXPECT_TRUE(log.Contains("WaterFade._speed is negative"));
    // The size of the speed still counts: 2 * 0.25 s = 0.5, the same as for a speed of 2.
    EXPECT_NEAR(water._material->color.a, 0.5f, 1e-5f);
}

TEST_F(WaterFadeTest, WithoutAMaterialItLogsAndDoesNothing) {
    scene().CreateGameObject("Dry").AddComponent<WaterFade>();
    StepFrames(5);
    // Five frames but one line: the fault is not repeated per frame.
    EXPECT_EQ(log.Count("WaterFade: no material on Dry"), 1);
}

}  // namespace
}  // namespace game
