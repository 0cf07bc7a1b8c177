// Deferred clips: known by length at once, their samples made on the first read only.
#include "engine/audio/audio_clip.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(AudioClipTest, ADeferredClipHasItsLengthAtOnceAndMakesItsSamplesOnceWhenRead) {
    int made = 0;
    // The maker counts its own runs through a reference, so made must outlive any read that could
    // still trigger it.
    auto clip = AudioClip::CreateDeferred("Hum", 22050, 11025, [&made] {
        ++made;
        return std::vector<float>(22050, 0.25f);
    });
    // 22050 samples at 11025 per second last 2 seconds, worked out from the promised count alone.
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(clip->sampleRate(), 11025);
    EXPECT_TRUE(clip->hasSamples());
    EXPECT_EQ(made, 0) << "nothing is made until the samples are read";

    std::vector<std::thread> readers;
    // Four threads compete for the first read, and just one of them may run the maker. They are
    // joined before made is looked at, so the count is final by then.
    for (int i = 0; i < 4; ++i) readers.emplace_back([&clip] { (void)clip->samples(); });
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(clip->samples().size(), 22050u);
    EXPECT_EQ(clip->samples().back(), 0.25f);
}

// A maker that returns another count than promised cannot change the clip's length, which
// sources have already timed their playing by.
TEST(AudioClipTest, ADeferredClipKeepsItsLengthWhateverItsMakerReturns) {
    struct Case {
        std::size_t promised;
        std::size_t returned;
    };
    for (const Case& c : {Case{100, 40}, Case{100, 250}, Case{100, 100}}) {
        // A new capture for each row keeps the count of messages below to that row alone.
        LogCapture log;
        auto clip = AudioClip::CreateDeferred("Odd", c.promised, 100, [c] {
            return std::vector<float>(c.returned, 1.0f);
        });
        ASSERT_EQ(clip->samples().size(), c.promised) << c.returned;
        EXPECT_FLOAT_EQ(clip->length(), 1.0f);
        // With 40 returned of 100 promised, the rest is filled with silence and the last sample is
        // 0. With 250, the surplus is cut off and sample 99 is still 1.
        EXPECT_EQ(clip->samples().back(), c.returned >= c.promised ? 1.0f : 0.0f);
        EXPECT_EQ(log.Count("AudioClip Odd was made with"), c.returned == c.promised ? 0 : 1);
    }
}

TEST(AudioClipTest, ADeferredClipWithoutAMakerIsSilentAndABadRateIsLogged) {
    LogCapture log;
    // Without a maker the promised 500 samples are dropped, so the length is 0 even though the
    // rate has been replaced by a usable one.
    auto silent = AudioClip::CreateDeferred("Nothing", 500, 0, nullptr);
    EXPECT_FALSE(silent->hasSamples());
    EXPECT_FLOAT_EQ(silent->length(), 0.0f);
    EXPECT_TRUE(silent->samples().empty());
    EXPECT_EQ(log.Count("AudioClip sample rate is not positive; using 44100 for Nothing"), 1);
}

}  // namespace
}  // namespace engine
