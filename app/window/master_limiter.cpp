/*
 * Scales the mix up frame by frame and lowers one gain, shared by all channels, when a frame's
 * loudest sample would pass the ceiling. The gain carries over between calls, so buffers must come
 * in playing order.
 */
#include "app/window/master_limiter.h"

#include <algorithm>
#include <cmath>

namespace app::window {

// The time constant is a fifth of kReleaseSeconds, so after that time e^-5 of the gap, under 1%,
// is left.
MasterLimiter::MasterLimiter(int sampleRate, int channels)
    : _channels(std::max(1, channels)),
      _release(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate)) / 5.0f))) {}

void MasterLimiter::Process(std::int16_t* samples, std::size_t sampleCount) {
    constexpr float kFull = 32767.0f;
    const auto channels = static_cast<std::size_t>(_channels);
    for (std::size_t frame = 0; frame + channels <= sampleCount; frame += channels) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) {
            const std::int16_t s = samples[frame + c];
            if (s >= 32767 || s <= -32768) _saturatedInput.fetch_add(1, std::memory_order_relaxed);
            peak = std::max(peak, std::abs(static_cast<float>(s)) / kFull * kMakeUp);
        }
        // Instant attack: this frame already fits under the ceiling.
        _gain += (1.0f - _gain) * _release;
        // Recovery comes before this cap, which must have the last word: input 32767 gives peak
        // 2.0, gain 0.445 and output 29163.
        if (peak * _gain > kCeiling) _gain = kCeiling / peak;
        const float scale = _gain * kMakeUp;
        for (std::size_t c = 0; c < channels; ++c) {
            const float out = static_cast<float>(samples[frame + c]) * scale;
            samples[frame + c] = static_cast<std::int16_t>(std::lround(std::clamp(out, -kCeiling * kFull, kCeiling * kFull)));
        }
    }
}

}  // namespace app::window
