// Sound sources play on real time (through pauses), for their clip's length over the pitch,
// stop with their object, and keep the backend informed.
#include "engine/audio/audio_source.h"

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "support/scene_test.h"

namespace engine {
namespace {

// Remembers which voices the engine told it to play.
class RecordingBackend final : public AudioBackend {
public:
    // Shared by the test and the backend, because the backend itself is handed over to Install and
    // the test keeps no pointer to it. The map holds voices started and not yet stopped, while
    // starts only grows and so also counts voices that have ended.
    struct State {
        std::map<VoiceId, VoiceParams> playing;
        int starts = 0;
        float globalVolume = 1.0f;
    };
    explicit RecordingBackend(std::shared_ptr<State> state) : _state(std::move(state)) {}
    void StartVoice(VoiceId voice, const std::shared_ptr<const AudioClip>&,
                    const VoiceParams& params, float) override {
        _state->playing[voice] = params;
        ++_state->starts;
    }
    void StopVoice(VoiceId voice) override { _state->playing.erase(voice); }
    // Writing through the index adds the voice if it is not there. An update sent after a stop
    // would thus show up as a playing voice and fail the tests that expect an empty map.
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override {
        _state->playing[voice] = params;
    }
    void SetGlobalVolume(float volume) override { _state->globalVolume = volume; }

private:
    std::shared_ptr<State> _state;
};

class AudioSourceTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        AudioBackend::Install(std::make_unique<RecordingBackend>(backend));
    }
    // The scene goes first, so that voices stopped while it is torn down still reach the recording
    // backend. Taking the backend out afterwards keeps it from hearing later tests.
    void TearDown() override {
        SceneTest::TearDown();
        AudioBackend::Install(nullptr);
    }

    // The source is silent until the test calls Play: playing on awake is off, and the clip is set
    // only after the component exists. The clip is made from a length, without samples.
    AudioSource& MakeSource(float clipSeconds) {
        auto& source = scene().CreateGameObject("Source").AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = AudioClip::Create("beep", clipSeconds);
        return source;
    }

    std::shared_ptr<RecordingBackend::State> backend = std::make_shared<RecordingBackend::State>();
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthInRealTimeEvenWhilePaused) {
    // At time scale 0 game time stands still, so the second pass succeeds only if playing is timed
    // by the real clock.
    for (float timeScale : {1.0f, 0.0f}) {
        Time::timeScale = timeScale;
        AudioSource& source = MakeSource(1.0f);
        source.Play();
        StepSeconds(0.9f);
        EXPECT_TRUE(source.isPlaying()) << "time scale " << timeScale;
        // The tolerance leaves room for time advancing in whole frames.
        EXPECT_NEAR(source.time(), 0.9f, 0.02f) << "time scale " << timeScale;
        // This brings the total to 1.05 s, just past the end of the 1 s clip.
        StepSeconds(0.15f);
        EXPECT_FALSE(source.isPlaying()) << "time scale " << timeScale;
        EXPECT_TRUE(backend->playing.empty()) << "the backend hears that it ended";
    }
}

TEST_F(AudioSourceTest, PitchScalesHowLongItPlays) {
    struct Case {
        float pitch;
        float stillPlayingAt;
        float doneAt;
    };
    // A 1 s clip lasts 1 / 2 = 0.5 s at pitch 2 and 1 / 0.5 = 2 s at pitch 0.5. A negative pitch
    // counts by its size, so -2 also gives 0.5 s. Each pair of times lies on either side of that
    // end.
    for (auto [pitch, stillPlayingAt, doneAt] :
         {Case{2.0f, 0.45f, 0.55f}, Case{0.5f, 1.9f, 2.1f}, Case{-2.0f, 0.45f, 0.55f}}) {
        AudioSource& source = MakeSource(1.0f);
        source.Play();
        source.SetPitch(pitch);  // set right after Play, as sound groups do: counts from the start
        StepSeconds(stillPlayingAt);
        EXPECT_TRUE(source.isPlaying()) << "pitch " << pitch;
        StepSeconds(doneAt - stillPlayingAt);
        EXPECT_FALSE(source.isPlaying()) << "pitch " << pitch;
    }
}

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStopped) {
    AudioSource& source = MakeSource(0.5f);
    source.SetLoop(true);
    source.Play();
    // 3.2 s is six full rounds of the 0.5 s clip and 0.2 s of the seventh, so the time must wrap
    // to stay below the clip's length.
    StepSeconds(3.2f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_LT(source.time(), 0.5f);
    // No step follows, so both the source and the backend must show the stop at once.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(backend->playing.empty());
}

TEST_F(AudioSourceTest, StopsWhenItsObjectGoesAway) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*end)(AudioSource&);
    };
    const Case cases[] = {
        {"object deactivated", [](AudioSource& s) { s.gameObject().SetActive(false); }},
        {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"parent deactivated",
         [](AudioSource& s) { s.transform().parent()->gameObject().SetActive(false); }},
        {"object destroyed", [](AudioSource& s) { Destroy(s.gameObject()); }},
    };
    for (const Case& c : cases) {
        GameObject& parent = scene().CreateGameObject("Parent");
        AudioSource& source = MakeSource(5.0f);
        source.transform().SetParent(&parent.transform());
        // The loop and the 5 s one-shot both outlast the single step below, so only the row's
        // action can silence them.
        source.SetLoop(true);
        source.Play();
        source.PlayOneShot(AudioClip::Create("shot", 5.0f));
        // One voice is the looping clip and the other the one-shot. Both must end with the object.
        ASSERT_EQ(backend->playing.size(), 2u) << c.how;
        c.end(source);
        // Destruction takes effect at the end of the frame, so the last row needs this step before
        // its voices are gone.
        Step();
        EXPECT_TRUE(backend->playing.empty()) << c.how;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachTimeItIsEnabled) {
    GameObject& object = scene().CreateGameObject("Music");
    // Switched off before the source is added, so that the clip can be set before the first time
    // it is enabled. playOnAwake keeps its default, which is on.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = AudioClip::Create("tune", 10.0f);
    EXPECT_FALSE(source.isPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    // One start for each activation: switching the object off ended the first voice, and switching
    // it on again began a new one.
    EXPECT_EQ(backend->starts, 2);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipButOneShotsOverlap) {
    AudioSource& source = MakeSource(1.0f);
    source.Play();
    StepSeconds(0.6f);
    // A one-shot of 0.5 s started at 0.6 s ends at 1.1 s and is not cut off by the Play that
    // follows.
    source.PlayOneShot(AudioClip::Create("shot", 0.5f), 0.5f);
    source.Play();  // from the start again: plays until 1.6 s
    StepSeconds(0.9f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(backend->playing.size(), 1u) << "the one-shot started at 0.6 s has ended by 1.5 s";
    // Now at 1.7 s, past the restarted clip's end at 1.6 s.
    StepSeconds(0.2f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, BadRequestsAreLoggedAndIgnored) {
    AudioSource& source = MakeSource(1.0f);
    source.clip = nullptr;
    source.Play();
    // The null clip given here and the missing clip of the source log the same phrase, which is
    // why two messages are expected below.
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    // With a valid clip back in place, being disabled is the only reason left to refuse.
    source.clip = AudioClip::Create("beep", 1.0f);
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(backend->starts, 0);
    EXPECT_EQ(log.Count("without a clip ignored"), 2);
    EXPECT_EQ(log.Count("on a disabled audio source ignored"), 1);
}

TEST_F(AudioSourceTest, VolumeAndGlobalVolumeAreClampedAndForwarded) {
    AudioSource& source = MakeSource(2.0f);
    source.Play();
    // Forwarded without waiting for a step: the backend already holds the clamped 1.0 when it is
    // read.
    source.SetVolume(1.7f);
    ASSERT_EQ(backend->playing.size(), 1u);
    EXPECT_FLOAT_EQ(backend->playing.begin()->second.volume, 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(backend->globalVolume, 0.5f);
    // The listener volume is static and not tied to this scene. Clamping 3.0 also leaves it at 1.0
    // when the test ends.
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST(AudioClipTest, LengthFollowsTheSamples) {
    auto clip = AudioClip::Create("tone", std::vector<float>(22050, 0.0f), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // A rate of 0 is replaced by 44100, so 44100 samples last 1 second.
    auto bad = AudioClip::Create("tone", std::vector<float>(44100, 0.0f), 0);
    EXPECT_EQ(bad->sampleRate(), 44100);
    EXPECT_FLOAT_EQ(bad->length(), 1.0f);
}

}  // namespace
}  // namespace engine
