/*
 * Checks the frame rate reading by stepping the scene with frames of a fixed length and comparing
 * the result with one divided by that length. The reading is a static member shared by all meters,
 * so it is reset before each case and a test should have one live meter at a time.
 */
#include "kit/hud_fps.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "tests/support/scene_test.h"

namespace kit {
namespace {

class HUDFPSTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        HUDFPS::fps = 0.0f;  // static reading: start every case from the app-start value
    }
    HUDFPS& MakeMeter(float interval) {
        auto& object = engine::GameObject::Create("FPS");
        auto& meter = object.AddComponent<HUDFPS>();
        meter.updateInterval = interval;
        return meter;
    }
};

TEST_F(HUDFPSTest, AveragesFixedFramesOverTheInterval) {
    struct Case {
        float dt;
        float fps;
    };
    for (auto [dt, expected] : {Case{0.02f, 50.0f}, Case{0.1f, 10.0f}, Case{1.0f / 30.0f, 30.0f}}) {
        auto& meter = MakeMeter(0.5f);
        // 1.05 seconds completes two intervals of 0.5; frames of 0.02 seconds then read 1 / 0.02 =
        // 50.
        StepSeconds(1.05f, dt);
        EXPECT_NEAR(meter.fps, expected, expected * 0.05f) << "dt " << dt;
        // A meter left alive would go on writing the shared reading during the next case.
        engine::Destroy(meter.gameObject());
        Step(dt);
    }
}

TEST_F(HUDFPSTest, ReadsZeroUntilTheFirstIntervalAndWritesItsText) {
    auto& meter = MakeMeter(1.0f);
    auto& label = engine::GameObject::Create("FPS text").AddComponent<engine::Text>();
    meter.text = &label;
    // Ten frames make 0.5 seconds, short of the interval of 1; the twelve below bring it to 1.1.
    StepFrames(10, 0.05f);
    EXPECT_FLOAT_EQ(HUDFPS::fps, 0.0f);
    StepFrames(12, 0.05f);
    EXPECT_NEAR(HUDFPS::fps, 20.0f, 1.0f);
    EXPECT_NE(label.text.find(" FPS"), std::string::npos);
    EXPECT_EQ(label.text.substr(0, 2), "20");
}

TEST_F(HUDFPSTest, CountsRealTimeWhilePaused) {
    engine::Time::timeScale = 0.0f;
    auto& meter = MakeMeter(0.5f);
    StepSeconds(1.05f, 0.02f);
    EXPECT_NEAR(meter.fps, 50.0f, 2.5f);
}

TEST_F(HUDFPSTest, NonPositiveIntervalIsLoggedOnceAndDefaulted) {
    auto& meter = MakeMeter(0.0f);
    StepSeconds(1.05f, 0.1f);
    // The step covers many frames, so a count of 1 shows the warning is not repeated per frame.
    EXPECT_EQ(log.Count("HUDFPS update interval must be above 0, using 0.5: "), 1);
    EXPECT_NEAR(meter.fps, 10.0f, 0.5f);
}

}  // namespace
}  // namespace kit
