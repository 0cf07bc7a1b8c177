// When the window's next frame is due at the frame rate the game asks for
// (engine::Application::targetFrameRate). Frames keep a steady beat: each is due one period
// after the previous one was due, not after it ended, so the time a frame takes and the
// rounding of the sleep do not add up; a frame that falls far behind starts a new beat
// instead of rushing to catch up. No SDL here: the front end sleeps for what it returns.
#pragma once

#include <optional>

namespace app::window {

class FramePacer {
public:
    static constexpr int kDefaultFrameRate = 60;   // when the game sets none
    static constexpr int kMaxFrameRate = 1000;

    // The rate used for a target: the target when above 0 (at most kMaxFrameRate), else the default.
    static int RateFor(int targetFrameRate);

    // A frame has been shown at `nowSeconds` (any steady clock): the seconds to sleep before
    // the next frame starts, 0 when it is due already.
    double SleepAfterFrame(double nowSeconds, int targetFrameRate);

    // Forget the beat (after the window slept waiting for events).
    void Restart() { _due.reset(); }

private:
    std::optional<double> _due;   // when the next frame is due
};

}  // namespace app::window
