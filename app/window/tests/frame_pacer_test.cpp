#include "app/window/frame_pacer.h"

#include <gtest/gtest.h>

namespace app::window {
namespace {

TEST(FramePacer, RateFollowsTheGamesTarget) {
    struct Case {
        int target;
        int rate;
    };
    for (auto [target, rate] : {Case{60, 60}, Case{30, 30}, Case{1, 1}, Case{-1, FramePacer::kDefaultFrameRate},
                                Case{0, FramePacer::kDefaultFrameRate}, Case{100000, FramePacer::kMaxFrameRate}})
        EXPECT_EQ(FramePacer::RateFor(target), rate) << target;
}

TEST(FramePacer, FramesKeepASteadyBeatWhateverEachTakes) {
    FramePacer pacer;
    // Frames at 30 per second that take 5, 20 and 1 ms: each is due 1/30 s after the last.
    double start = 10.0;
    EXPECT_NEAR(pacer.SleepAfterFrame(start + 0.005, 30), 1.0 / 30.0, 1e-9);
    const double due1 = start + 0.005 + 1.0 / 30.0;
    EXPECT_NEAR(pacer.SleepAfterFrame(due1 + 0.020, 30), 1.0 / 30.0 - 0.020, 1e-9);
    const double due2 = due1 + 1.0 / 30.0;
    EXPECT_NEAR(pacer.SleepAfterFrame(due2 + 0.001, 30), 1.0 / 30.0 - 0.001, 1e-9);
}

TEST(FramePacer, ASlowFrameDoesNotSleepAndAStallStartsANewBeat) {
    FramePacer pacer;
    pacer.SleepAfterFrame(0.0, 60);                                  // next due at 1/60
    EXPECT_EQ(pacer.SleepAfterFrame(0.035, 60), 0.0);                // late: no sleep
    EXPECT_NEAR(pacer.SleepAfterFrame(0.040, 60), 0.050 - 0.040, 1e-9);  // catches the beat again
    // A stall of a second: no burst of frames to catch up, the next is a period away.
    EXPECT_EQ(pacer.SleepAfterFrame(1.040, 60), 0.0);
    EXPECT_NEAR(pacer.SleepAfterFrame(1.045, 60), 1.040 + 1.0 / 60.0 - 1.045, 1e-9);
}

TEST(FramePacer, RestartForgetsTheBeat) {
    FramePacer pacer;
    pacer.SleepAfterFrame(0.0, 60);
    pacer.Restart();
    EXPECT_NEAR(pacer.SleepAfterFrame(5.0, 60), 1.0 / 60.0, 1e-9);
}

}  // namespace
}  // namespace app::window
