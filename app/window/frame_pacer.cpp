#include "app/window/frame_pacer.h"

#include <algorithm>

namespace app::window {

int FramePacer::RateFor(int targetFrameRate) {
    return targetFrameRate > 0 ? std::min(targetFrameRate, kMaxFrameRate) : kDefaultFrameRate;
}

double FramePacer::SleepAfterFrame(double nowSeconds, int targetFrameRate) {
    const double period = 1.0 / RateFor(targetFrameRate);
    double due = _due ? *_due + period : nowSeconds + period;
    // More than a whole period late (a stall, a slow frame): a new beat from now on.
    if (due < nowSeconds - period) due = nowSeconds;
    _due = due;
    return std::max(0.0, due - nowSeconds);
}

}  // namespace app::window
