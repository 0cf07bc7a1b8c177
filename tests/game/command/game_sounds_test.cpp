/*
 * Checks that the sound hub sends each request to the right source or group. The fixture wires a
 * hub by hand with one button source, one rifle group and two attack groups, then steps a frame so
 * the hub has started before a test calls it. Random draws come from the shared SoundRandom
 * queues, which a test fills just before the call that uses them. Tests read the result from the
 * voice's playing state, time and pitch, or from the log.
 */
#include "game/command/game_sounds.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/command/sound_random.h"
#include "game/command/play_rifle_sound.h"
#include "tests/support/scene_test.h"

namespace game {
namespace {

// A hub with a button source and a few one-voice groups, as the battle scene sets it up.
class GameSoundsTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The queues are static, so a draw left over from an earlier test would otherwise decide a
        // pitch or clip here.
        SoundRandom::ClearQueues();
        auto& hub = engine::GameObject::Create("Game Sounds");
        sounds = &hub.AddComponent<GameSounds>();
        // Half a second is long enough for the restart test to press again at 0.3 s while the clip
        // still sounds.
        button = &MakeSource("Button", 0.5f);
        sounds->_buttonSound = button;
        sounds->_rifleSounds = &MakeGroup("Rifle");
        for (int i = 0; i < 2; ++i)
            sounds->_attackSounds.push_back(&MakeGroup("Attack" + std::to_string(i)));
        Step();
    }

    engine::AudioSource& MakeSource(const std::string& name, float clipSeconds) {
        auto& object = engine::GameObject::Create(name);
        auto& source = object.AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = engine::AudioClip::Create(name, clipSeconds);
        return source;
    }
    SoundsGroup& MakeGroup(const std::string& name) {
        auto& object = engine::GameObject::Create(name);
        auto& group = object.AddComponent<SoundsGroup>();
        // A clip this short ends within one Step, so a test can make the voice idle again by
        // stepping a single frame.
        group._soundClips.push_back(engine::AudioClip::Create(name, 0.0001f));
        group._audioSource.push_back(&MakeSource(name + " voice", 0.0001f));
        return group;
    }
    engine::AudioSource& VoiceOf(const engine::Ref<SoundsGroup>& group) {
        return *group->_audioSource.at(0);
    }

    GameSounds* sounds = nullptr;
    engine::AudioSource* button = nullptr;
};

TEST_F(GameSoundsTest, PublishesItselfWhenItStarts) {
    EXPECT_TRUE(GameSounds::Instance.Is(sounds));
    engine::Destroy(sounds->gameObject());
    Step();
    EXPECT_FALSE(GameSounds::Instance);
}

TEST_F(GameSoundsTest, ButtonSoundRestartsWhileStillPlaying) {
    sounds->PlayButtonSound();
    StepSeconds(0.3f);
    ASSERT_TRUE(button->isPlaying());
    // Proves the time had really advanced, so the zero read after the second press can only come
    // from a restart.
    ASSERT_GT(button->time(), 0.25f);
    sounds->PlayButtonSound();
    EXPECT_TRUE(button->isPlaying());
    EXPECT_FLOAT_EQ(button->time(), 0.0f);
}

TEST_F(GameSoundsTest, AttackSoundPlaysTheGroupOfTheIndexOnly) {
    struct Case {
        int groupIndex;
        bool first;
        bool second;
    };
    // Index -1 is silent without a log entry, while 2 and -2 are silent and logged, which gives
    // the count of 2 below.
    for (auto [groupIndex, first, second] :
         {Case{-1, false, false}, Case{0, true, false}, Case{1, false, true}, Case{2, false, false},
          Case{-2, false, false}}) {
        Step();  // the tiny clips of the previous case have ended
        sounds->PlayAttackSound(groupIndex, 0.9f);
        EXPECT_EQ(VoiceOf(sounds->_attackSounds[0]).isPlaying(), first) << "index " << groupIndex;
        EXPECT_EQ(VoiceOf(sounds->_attackSounds[1]).isPlaying(), second) << "index " << groupIndex;
    }
    EXPECT_EQ(log.Count("GameSounds attack sound group out of range"), 2);
}

TEST_F(GameSoundsTest, RiflePitchStaysWithinItsRange) {
    auto& voice = VoiceOf(sounds->_rifleSounds);
    // Draws of -3 and 7 lie outside 0 to 1, yet the pitch must still stay between 0.7 and 1.2.
    for (float r : {0.0f, 1.0f, 0.5f, -3.0f, 7.0f}) {
        Step();
        SoundRandom::QueueFloat(r);
        sounds->PlayRifleSound();
        EXPECT_GE(voice.pitch(), 0.7f) << "draw " << r;
        EXPECT_LE(voice.pitch(), 1.2f) << "draw " << r;
    }
    // Nothing is queued here, so the pitches come from ordinary random draws.
    for (int i = 0; i < 200; ++i) {
        Step();
        sounds->PlayRifleSound();
        ASSERT_GE(voice.pitch(), 0.7f);
        ASSERT_LE(voice.pitch(), 1.2f);
    }
    SoundRandom::QueueFloat(0.5f);
    Step();
    sounds->PlayRifleSound();
    // The middle draw lands halfway: 0.7 + 0.5 * (1.2 - 0.7) = 0.95.
    EXPECT_FLOAT_EQ(voice.pitch(), 0.95f);
}

TEST_F(GameSoundsTest, AnimationHookPlaysTheRifleThroughTheHub) {
    auto& shooter = engine::GameObject::Create("Rifleman").AddComponent<PlayRifleSound>();
    shooter.StartPlayRifleSound();
    EXPECT_TRUE(VoiceOf(sounds->_rifleSounds).isPlaying());

    engine::Destroy(sounds->gameObject());
    // The destroyed hub is gone after this frame; the shooter sits on its own object and survives
    // to make the second call.
    Step();
    shooter.StartPlayRifleSound();
    EXPECT_TRUE(log.Contains("PlayRifleSound found no GameSounds in the scene"));
}

TEST_F(GameSoundsTest, MissingSourcesAndGroupsAreLoggedOnceNotFatal) {
    // SetUp leaves these sources and groups unset. Three rounds with a count of 1 each show that a
    // message is logged per missing field, not per call.
    for (int i = 0; i < 3; ++i) {
        sounds->PlayRobotReadySound();
        sounds->PlaySoldierReadySound(1.0f);
        sounds->PlaySplatSounds({1.0f, 0.0f, 0.0f});
        sounds->PlayStrikeSound(StrikeKind::Axe, {0.0f, 0.0f, 0.0f});
        sounds->PlayDefeatSound();
    }
    EXPECT_EQ(log.Count("GameSounds has no sound source: _robotReadySound"), 1);
    EXPECT_EQ(log.Count("GameSounds has no sounds group: _soldierReadySound"), 1);
    EXPECT_EQ(log.Count("GameSounds has no sounds group: _splatSounds"), 1);
    EXPECT_EQ(log.Count("GameSounds has no sounds group: _axeSounds"), 1);
    EXPECT_EQ(log.Count("GameSounds has no sounds group: _defeatSounds"), 1);
}

}  // namespace
}  // namespace game
