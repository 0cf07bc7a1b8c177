/*
 * Runs the sample conversion and the stereo placement on made-up input and compares the numbers
 * they return. ResampleForDevice takes the samples, their rate, a start time in seconds, a pitch,
 * the device's rate and its channel count, and returns interleaved integer samples. Rising ramps
 * serve as input where position matters, since each value then tells where in the sound it came
 * from. PlaceVoice is checked apart from it, for overall gain and left and right balance.
 */
#include "app/window/mixer_audio_backend.h"

#include <cmath>

#include <gtest/gtest.h>

namespace app::window {
namespace {

// Sample i has the value i / count, so the ramp starts at 0 and stops just short of 1.
std::vector<float> Ramp(int count) {
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) samples[static_cast<std::size_t>(i)] = static_cast<float>(i) / count;
    return samples;
}

TEST(ResampleForDevice, PitchChangesTheLengthHeard) {
    const auto samples = Ramp(22050);  // half a second at 44.1 kHz
    struct Case {
        float pitch;
        std::size_t frames;
    };
    // The length is the input's divided by the size of the pitch: 22050 / 2 = 11025 and 22050 /
    // 0.5 = 44100. A negative pitch lasts as long as its positive twin.
    for (const Case& c : {Case{1.0f, 22050}, Case{2.0f, 11025}, Case{0.5f, 44100}, Case{-2.0f, 11025}}) {
        const auto pcm = ResampleForDevice(samples, 44100, 0.0, c.pitch, 44100, 2);
        EXPECT_NEAR(static_cast<double>(pcm.size() / 2), static_cast<double>(c.frames), 1.0) << "pitch " << c.pitch;
    }
}

TEST(ResampleForDevice, ConvertsTheRateAndFillsEveryChannel) {
    const auto pcm = ResampleForDevice(Ramp(11025), 11025, 0.0, 1.0f, 44100, 2);
    // One second of input gives 44100 frames of two values. The slack of 4 values is two whole
    // frames.
    ASSERT_NEAR(static_cast<double>(pcm.size()), 44100.0 * 2, 4.0);
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2) ASSERT_EQ(pcm[i], pcm[i + 1]);
    // Halfway through the ramp is halfway up.
    EXPECT_NEAR(pcm[pcm.size() / 2] / 32767.0, 0.5, 0.01);
}

TEST(ResampleForDevice, StartsPartWay) {
    const auto whole = ResampleForDevice(Ramp(44100), 44100, 0.0, 1.0f, 44100, 1);
    const auto late = ResampleForDevice(Ramp(44100), 44100, 0.25, 1.0f, 44100, 1);
    ASSERT_NEAR(static_cast<double>(late.size()), 44100 * 0.75, 1.0);
    // 0.25 s at 44100 Hz is frame 11025, and with one channel the frame number is also the index.
    EXPECT_EQ(late.front(), whole[11025]);
}

TEST(ResampleForDevice, NothingSoundsForSilentOrBadInput) {
    const auto samples = Ramp(100);
    // A pitch of zero would never advance through the samples, so no finite length fits it.
    EXPECT_TRUE(ResampleForDevice(samples, 44100, 0.0, 0.0f, 44100, 2).empty());
    EXPECT_TRUE(ResampleForDevice(samples, 44100, 5.0, 1.0f, 44100, 2).empty());  // past the end
    EXPECT_TRUE(ResampleForDevice({}, 44100, 0.0, 1.0f, 44100, 2).empty());
    EXPECT_TRUE(ResampleForDevice(samples, 0, 0.0, 1.0f, 44100, 2).empty());
    EXPECT_TRUE(ResampleForDevice(samples, 44100, 0.0, std::nanf(""), 44100, 2).empty());
}

TEST(ResampleForDevice, ClampsLoudAndBrokenSamples) {
    const std::vector<float> samples{2.0f, -3.0f, std::nanf(""), 0.0f};
    // Equal rates give one output per input, so each index below matches its sample.
    const auto pcm = ResampleForDevice(samples, 4, 0.0, 1.0f, 4, 1);
    ASSERT_EQ(pcm.size(), 4u);
    EXPECT_EQ(pcm[0], 32767);
    // Full scale is symmetric: the lowest value is -32767, not -32768.
    EXPECT_EQ(pcm[1], -32767);
    EXPECT_EQ(pcm[2], 0);
}

TEST(ResampleForDevice, VeryLowPitchIsCappedInLength) {
    // Uncapped, ten seconds at pitch 0.02 would stretch to 500 seconds.
    const auto pcm = ResampleForDevice(Ramp(44100 * 10), 44100, 0.0, 0.02f, 44100, 1);
    EXPECT_LE(pcm.size(), static_cast<std::size_t>(kMaxResampledSeconds * 44100) + 1);
}

}  // namespace
}  // namespace app::window

namespace app::window {
namespace {

TEST(PlaceVoice, FarSoundsAreQuieterAndPannedToTheirSideFlatOnesUntouched) {
    struct Case {
        const char* name;
        float blend;
        float x;  // world x of the voice, the listener at 0
        float gain;
        bool louderLeft;
        bool louderRight;
    };
    // The blend mixes full gain with the distant gain: at x 100 that is 1/3, so half a blend gives
    // 0.5 + 0.5 / 3 = 2/3.
    for (const Case& c : {Case{"flat", 0.0f, 200.0f, 1.0f, false, false},
                          Case{"near, in the middle", 1.0f, 0.0f, 1.0f, false, false},
                          Case{"far right", 1.0f, 100.0f, 1.0f / 3.0f, false, true},
                          Case{"far left", 1.0f, -100.0f, 1.0f / 3.0f, true, false},
                          Case{"half placed, far", 0.5f, 100.0f, 2.0f / 3.0f, false, true}}) {
        engine::VoiceParams params;
        params.spatialBlend = c.blend;
        params.position = {c.x, 0.0f, 0.0f};
        const Placement placed = PlaceVoice(params, {0.0f, 5.0f, 0.0f});
        EXPECT_NEAR(placed.gain, c.gain, 1e-4f) << c.name;
        EXPECT_EQ(placed.left > placed.right, c.louderLeft) << c.name;
        EXPECT_EQ(placed.right > placed.left, c.louderRight) << c.name;
        EXPECT_GT(std::min(placed.left, placed.right), 0) << c.name << ": never in one ear only";
    }
    engine::VoiceParams broken;
    broken.spatialBlend = 1.0f;
    // A position that is not a number must leave the gain at 1 instead of spreading into the mix.
    broken.position = {std::nanf(""), 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(PlaceVoice(broken, {0.0f, 0.0f, 0.0f}).gain, 1.0f);
}

}  // namespace
}  // namespace app::window
