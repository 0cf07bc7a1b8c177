/*
 * Counts frames and unscaled seconds until the interval is full, then publishes their quotient and
 * starts again from zero.
 */
#include "kit/hud_fps.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace kit {

namespace {

constexpr float kDefaultIntervalSeconds = 0.5f;

}  // namespace

void HUDFPS::Update() {
    float interval = updateInterval;
    // Written as a negation so that NaN is caught along with zero and negative intervals.
    if (!(interval > 0.0f)) {
        if (!_loggedBadInterval) {
            engine::Log("HUDFPS update interval must be above 0, using 0.5: " +
                        std::to_string(updateInterval));
            _loggedBadInterval = true;
        }
        interval = kDefaultIntervalSeconds;
    }
    ++_frames;
    _elapsedSeconds += engine::Time::unscaledDeltaTime;
    if (_elapsedSeconds < interval) return;

    // Divides by the time really elapsed, not by the interval: 13 frames in 0.52 s read 25.00,
    // although the interval is 0.5.
    fps = static_cast<float>(_frames) / _elapsedSeconds;
    _frames = 0;
    _elapsedSeconds = 0.0f;
    if (text) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f FPS", static_cast<double>(fps));
        text->text = shown;
    }
}

}  // namespace kit
