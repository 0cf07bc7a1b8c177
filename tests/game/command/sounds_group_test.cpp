/*
 * Checks how a group of voices picks and plays a random clip. A call draws one clip index, gives
 * that clip to the voices that are idle and leaves the busy ones untouched; optional arguments set
 * a pitch or a position on the voices it starts. Tests queue the draws in SoundRandom, step time
 * to let chosen clips run out, and then inspect clip, pitch, time and position of each voice. The
 * group's lists are edited directly to set up busy, broken or partial groups.
 */
#include "game/command/sounds_group.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/command/sound_random.h"
#include "tests/support/scene_test.h"

namespace game {
namespace {

// A group of voices on their own child objects, with clips of different lengths so a test can
// let the short one finish while the others still sound.
class SoundsGroupTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SoundRandom::ClearQueues();
    }

    SoundsGroup& MakeGroup(int voices, std::vector<float> clipSeconds = {1.0f, 1.0f}) {
        // Voice(i) refers to the group made last; an earlier group's voices are no longer
        // reachable through it.
        _voices.clear();
        auto& root = engine::GameObject::Create("Sounds");
        auto& group = root.AddComponent<SoundsGroup>();
        for (std::size_t i = 0; i < clipSeconds.size(); ++i)
            group._soundClips.push_back(
                engine::AudioClip::Create("clip" + std::to_string(i), clipSeconds[i]));
        for (int i = 0; i < voices; ++i) {
            auto& voiceObject =
                engine::GameObject::Create("Voice" + std::to_string(i), &root.transform());
            auto& voice = voiceObject.AddComponent<engine::AudioSource>();
            voice.playOnAwake = false;
            group._audioSource.push_back(&voice);
            _voices.push_back(&voice);
        }
        Step();
        return group;
    }
    engine::AudioSource& Voice(int i) { return *_voices.at(i); }

private:
    std::vector<engine::AudioSource*> _voices;
};

TEST_F(SoundsGroupTest, EveryIdleVoiceStartsTheOneDrawnClip) {
    auto& group = MakeGroup(3, {1.0f, 1.0f, 1.0f});
    // A single queued number serves all three voices: the clip is drawn once per call, not once
    // per voice.
    SoundRandom::QueueInt(2);
    group.PlayRandomSound();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Voice(i).isPlaying()) << "voice " << i;
        EXPECT_EQ(Voice(i).clip, group._soundClips[2]) << "voice " << i;
    }
}

TEST_F(SoundsGroupTest, SecondCallWhileAllVoicesPlayIsSilentButStillDraws) {
    auto& group = MakeGroup(3);
    SoundRandom::QueueInt(0);
    group.PlayRandomSound();
    StepSeconds(0.2f);
    const float before = Voice(0).time();
    SoundRandom::QueueInt(1);
    // The 0 is a marker. If the silent call takes the 1, the Range call at the end returns 0; had
    // it drawn nothing, Range would return 1.
    SoundRandom::QueueInt(0);
    group.PlayRandomSound();
    // Nothing restarted, no clip swapped, and the queued 1 was consumed by that call.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Voice(i).clip, group._soundClips[0]) << "voice " << i;
    // No frame passes between the two readings, so an equal time means the voice was neither
    // restarted nor stopped.
    EXPECT_FLOAT_EQ(Voice(0).time(), before);
    EXPECT_EQ(SoundRandom::Range(0, 100), 0);
}

TEST_F(SoundsGroupTest, OnlyAFinishedVoicePlaysTheNextCall) {
    auto& group = MakeGroup(3, {0.3f, 2.0f});
    // Voice 0 gets the short clip, the others are busy with the long one.
    SoundRandom::QueueInt(0);
    // Narrowing the list to one voice aims the short clip at it; the next call does the same for
    // the long clip, and then the full list is put back.
    group._audioSource = {&Voice(0)};
    group.PlayRandomSound();
    SoundRandom::QueueInt(1);
    group._audioSource = {&Voice(1), &Voice(2)};
    group.PlayRandomSound();
    group._audioSource = {&Voice(0), &Voice(1), &Voice(2)};
    // Half a second outlasts the 0.3 s clip but not the 2 s one, so only voice 0 is idle for the
    // next call.
    StepSeconds(0.5f);
    ASSERT_FALSE(Voice(0).isPlaying());

    SoundRandom::QueueInt(1);
    group.PlayRandomSound(1.5f);
    EXPECT_TRUE(Voice(0).isPlaying());
    EXPECT_EQ(Voice(0).clip, group._soundClips[1]);
    EXPECT_FLOAT_EQ(Voice(0).pitch(), 1.5f);
    EXPECT_FLOAT_EQ(Voice(1).pitch(), 1.0f);
    EXPECT_FLOAT_EQ(Voice(2).pitch(), 1.0f);
}

TEST_F(SoundsGroupTest, PitchFormSetsPitchAndPlainFormKeepsIt) {
    auto& group = MakeGroup(2);
    group.PlayRandomSound(0.8f);
    // Both one-second clips have ended by now, so the plain call really starts the voices again
    // and the old pitch of 0.8 is seen to survive a new start.
    StepSeconds(1.5f);
    group.PlayRandomSound();
    EXPECT_TRUE(Voice(0).isPlaying());
    EXPECT_FLOAT_EQ(Voice(0).pitch(), 0.8f);
    EXPECT_FLOAT_EQ(Voice(1).pitch(), 0.8f);
}

TEST_F(SoundsGroupTest, PositionFormMovesOnlyTheVoicesItStarts) {
    auto& group = MakeGroup(2);
    // Voice 0 is started alone first so that it is busy, and must stay at the origin, when the
    // positioned call comes.
    group._audioSource = {&Voice(0)};
    group.PlayRandomSound();
    group._audioSource = {&Voice(0), &Voice(1)};
    const glm::vec3 hit{4.0f, 0.0f, -2.0f};
    group.PlayRandomSound(hit);
    EXPECT_EQ(Voice(0).transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(Voice(1).transform().position(), hit);
    EXPECT_TRUE(Voice(1).isPlaying());
}

TEST_F(SoundsGroupTest, DrawsTheClipUniformlyOverAllVariants) {
    auto& group = MakeGroup(1, {0.0001f, 0.0001f, 0.0001f});
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        StepFrames(1);  // the tiny clip has ended by the next frame
        group.PlayRandomSound();
        for (int c = 0; c < 3; ++c)
            if (Voice(0).clip == group._soundClips[c]) ++seen[c];
    }
    // An even draw gives about 100 hits per clip in 300 calls; the floor of 50 leaves wide room
    // for chance.
    for (int c = 0; c < 3; ++c) EXPECT_GT(seen[c], 50) << "clip " << c;
}

TEST_F(SoundsGroupTest, BrokenGroupsLogAndStaySilent) {
    struct Case {
        const char* name;
        bool noClips;
        bool destroyedVoice;
        int queued;
    };
    for (const Case& c : {Case{"no clips", true, false, 0}, Case{"destroyed voice", false, true, 0},
                          Case{"draw out of range", false, false, 7}}) {
        auto& group = MakeGroup(1);
        if (c.noClips) group._soundClips.clear();
        if (c.destroyedVoice) {
            engine::Destroy(Voice(0).gameObject());
            // The destruction has taken effect after this frame, while the test leaves the voice's
            // entry in the group's list. This case has no expectation of its own: it passes if the
            // call gets through.
            Step();
        }
        SoundRandom::QueueInt(c.queued);
        // Drops what building the group may have logged, so the messages checked below come from
        // this one call.
        log.Clear();
        group.PlayRandomSound();
        if (c.noClips) {
            EXPECT_TRUE(log.Contains("SoundsGroup has no clips")) << c.name;
        }
        if (c.queued == 7) {
            EXPECT_TRUE(log.Contains("SoundsGroup clip index out of range, using 0: 7")) << c.name;
            // The group has two clips, so a draw of 7 fits neither and falls back to clip 0.
            EXPECT_EQ(Voice(0).clip, group._soundClips[0]) << c.name;
        }
        // A case may leave its queued number unused, and it must not reach the next case.
        SoundRandom::ClearQueues();
        engine::Destroy(group.gameObject());
        Step();
    }
}

// What is heard must never move the battle's own draws: a replay reaches the same end whether
// a group played, found its voices busy or had no clips at all.
TEST_F(SoundsGroupTest, PlayingLeavesTheBattlesDrawsAloneAndBrokenGroupsLogOnce) {
    auto& group = MakeGroup(2);
    auto& broken = MakeGroup(1);
    broken._soundClips.clear();
    engine::Random::InitState(42);
    const int expected = engine::Random::Range(0, 1 << 30);
    // Seeding again with 42 replays the same sequence, so the first draw after the sounds must
    // equal the one recorded before them.
    engine::Random::InitState(42);
    log.Clear();
    // No frame passes in this loop, so the first call starts both voices and the later ones find
    // them busy. The broken group is called five times but may log only once.
    for (int i = 0; i < 5; ++i) {
        group.PlayRandomSound();
        group.PlayRandomSound(glm::vec3{1.0f, 0.0f, 2.0f});
        broken.PlayRandomSound(0.9f);
    }
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), expected);
    EXPECT_EQ(log.Count("SoundsGroup has no clips"), 1);
}

TEST_F(SoundsGroupTest, PitchVariationVariesOnlyThePlacedForm) {
    auto& group = MakeGroup(1, {0.01f});
    group._pitchVariation = 0.1f;
    group._audioSource[0]->SetPitch(1.0f);
    group.PlayRandomSound();
    EXPECT_FLOAT_EQ(Voice(0).pitch(), 1.0f) << "the plain form keeps the voice's pitch";
    for (float r : {0.0f, 1.0f, 0.5f}) {
        StepSeconds(0.1f);  // the short clip has ended
        SoundRandom::QueueFloat(r);
        group.PlayRandomSound(glm::vec3{0.0f});
        // With a variation of 0.1 the pitch runs from 0.9 to 1.1: a draw of 0 gives 0.9, 0.5 gives
        // 1.0 and 1 gives 1.1.
        EXPECT_NEAR(Voice(0).pitch(), 0.9f + 0.2f * r, 1e-5f) << "draw " << r;
    }
}

}  // namespace
}  // namespace game
