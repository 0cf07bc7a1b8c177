// Headless, where nothing is heard, the library only measures its clips; what a clip plays
// when read must still be exactly what the synthesiser makes, and its length with it.
#include "game/content/sound/sound_library.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "game/content/sound/sound_recipes.h"
#include "game/content/sound/synth.h"

namespace game::sound {
namespace {

TEST(SoundLibraryTest, MeasuredClipsPlayExactlyWhatTheSynthesiserMakes) {
    ASSERT_TRUE(engine::AudioBackend::Silent()) << "a test process starts with nothing to hear";
    engine::LogCapture log;
    const auto& deferred = SoundLibrary::Shared().all();
    const auto made = MakeAllClips();
    ASSERT_EQ(deferred.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        ASSERT_EQ(deferred[i]->name(), made[i]->name());
        // The length is known before the samples exist, and is theirs.
        EXPECT_EQ(deferred[i]->length(), made[i]->length()) << made[i]->name();
        EXPECT_EQ(deferred[i]->samples(), made[i]->samples()) << made[i]->name();
    }
    EXPECT_FALSE(log.Contains("was made with")) << "a recipe's measured length was off";
}

TEST(SoundLibraryTest, MeasuringOnlySizesTheBuffersAndEndsWithItsScope) {
    Samples measured;
    {
        MeasureOnly measuring;
        AddTone(measured, {}, 0.5f, 0.25f);
        AddNoise(measured, {}, 0.1f);
        Normalize(measured);
        MakeLoop(measured, 0.1f);
    }
    EXPECT_FALSE(MeasuringOnly());
    Samples real;
    AddTone(real, {}, 0.5f, 0.25f);
    AddNoise(real, {}, 0.1f);
    Normalize(real);
    MakeLoop(real, 0.1f);
    EXPECT_EQ(measured.size(), real.size());
    EXPECT_EQ(measured, Samples(real.size(), 0.0f));
}

}  // namespace
}  // namespace game::sound
