/*
 * Checks that the limiter doubles quiet 16-bit stereo sound, holds loud sound at the ceiling and
 * lets its gain return afterwards. Sine makes the input, Process changes it in place, and Peak
 * reads the result, from the second half where the gain needs time to settle. A limiter keeps its
 * gain from one Process call to the next, which the recovery test relies on.
 */
#include "app/window/master_limiter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace app::window {
namespace {

constexpr int kRate = 44100;

// A stereo sine of `level` (of full scale) for `seconds`.
std::vector<std::int16_t> Sine(float level, float seconds, float hz = 440.0f) {
    std::vector<std::int16_t> out;
    const int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        // `level` must not exceed 1, or the value would leave the 16-bit range.
        const auto s = static_cast<std::int16_t>(std::lround(level * 32767.0f * std::sin(6.2831853f * hz * i / kRate)));
        out.push_back(s);
        out.push_back(s);
    }
    return out;
}

int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    int peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

TEST(MasterLimiter, QuietMixesComeBackAtTheirLevelLoudOnesStayUnderTheCeiling) {
    struct Case {
        float inputLevel;  // of full scale, as the channels' headroom left it
        float expectedPeak;
    };
    const float ceiling = MasterLimiter::kCeiling * 32767.0f;
    // The output is twice the input up to the ceiling: 0.4 gives 0.8, while 0.6 would give 1.2 and
    // is held back.
    for (const Case& c : {Case{0.1f, 0.2f}, Case{0.4f, 0.8f}, Case{0.6f, MasterLimiter::kCeiling},
                          Case{1.0f, MasterLimiter::kCeiling}}) {
        MasterLimiter limiter(kRate, 2);
        auto samples = Sine(c.inputLevel, 0.5f);
        limiter.Process(samples.data(), samples.size());
        EXPECT_LE(Peak(samples), static_cast<int>(std::ceil(ceiling))) << "input " << c.inputLevel;
        EXPECT_NEAR(Peak(samples, samples.size() / 2), c.expectedPeak * 32767.0f, 0.01f * 32767.0f)
            << "input " << c.inputLevel;
    }
}

TEST(MasterLimiter, GainRecoversAfterALoudMomentAndSaturatedInputIsCounted) {
    MasterLimiter limiter(kRate, 2);
    auto bang = Sine(1.0f, 0.1f);
    limiter.Process(bang.data(), bang.size());
    EXPECT_LT(limiter.gain(), 0.5f);
    EXPECT_GT(limiter.saturatedInput(), 0u) << "a full-scale input had clipped before the limiter";

    auto after = Sine(0.2f, 0.5f);
    limiter.Process(after.data(), after.size());
    // gain() leaves the doubling out: it is near 1 here while 0.2 comes out at 0.4.
    EXPECT_GT(limiter.gain(), 0.99f) << "back to full gain within the release time";
    EXPECT_NEAR(Peak(after, after.size() / 2), 0.4f * 32767.0f, 0.01f * 32767.0f);
}

}  // namespace
}  // namespace app::window
