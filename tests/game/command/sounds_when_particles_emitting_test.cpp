/*
 * Checks that a looping sound fades in while a particle effect emits and fades out while it
 * doesn't, at one unit of volume per second. The fixture puts the effect, the source and the fader
 * on one object. Each test then changes the emission, the maximum volume, the time scale or the
 * effect reference, steps frames and reads the volume back. The source keeps playing even at
 * volume zero, so silence is judged by volume alone.
 */
#include "game/command/sounds_when_particles_emitting.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "tests/support/scene_test.h"

namespace game {
namespace {

// A burning torch: an effect and a looping crackle that is already playing at full volume.
class SoundsWhenParticlesEmittingTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        auto& torch = engine::GameObject::Create("Torch");
        effect = &torch.AddComponent<engine::ParticleSystem>();
        source = &torch.AddComponent<engine::AudioSource>();
        source->SetLoop(true);
        source->clip = engine::AudioClip::Create("crackle", 1.0f);
        source->Play();
        fader = &torch.AddComponent<SoundsWhenParticlesEmitting>();
        fader->_particleSystem = effect;
        fader->_audioSource = source;
    }

    engine::ParticleSystem* effect = nullptr;
    engine::AudioSource* source = nullptr;
    SoundsWhenParticlesEmitting* fader = nullptr;
};

TEST_F(SoundsWhenParticlesEmittingTest, StartsSilentAndFadesInAtOnePerSecond) {
    Step(0.1f);  // Start (volume 0, Off), then Off sees the emission and turns On
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_TRUE(fader->isOn());
    StepFrames(5, 0.1f);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-4f);
    // Twenty more frames are 2 s of fading for the 0.5 still to go, so an exact 1.0 shows that the
    // fade ends at full volume.
    StepFrames(20, 0.1f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundsWhenParticlesEmittingTest, FadesOutWhenEmissionStopsAndNeverStopsTheSource) {
    fader->_maxVolume = 0.6f;
    StepFrames(10, 0.1f);
    EXPECT_NEAR(source->volume(), 0.6f, 0.1f + 1e-4f);  // may pass the maximum by one dt
    effect->emission.enabled = false;
    StepFrames(3, 0.1f);
    EXPECT_FALSE(fader->isOn());
    StepFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundsWhenParticlesEmittingTest, OvershootIsAtMostOneFrame) {
    fader->_maxVolume = 0.25f;
    StepFrames(20, 0.1f);
    EXPECT_GE(source->volume(), 0.25f);
    EXPECT_LE(source->volume(), 0.25f + 0.1f + 1e-4f);
}

TEST_F(SoundsWhenParticlesEmittingTest, FlickeringEmissionKeepsTheVolumeNearZero) {
    float loudest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        // frame / 3 is 0 for frames 0 to 2 (on) and 1 for frames 3 to 5 (off), so the volume can
        // climb for three frames at most before it falls again.
        effect->emission.enabled = (frame / 3) % 2 == 0;
        Step();
        loudest = std::max(loudest, source->volume());
    }
    EXPECT_LE(loudest, 3.0f * kDt + 1e-4f);
}

TEST_F(SoundsWhenParticlesEmittingTest, PauseFreezesTheFade) {
    StepFrames(3, 0.1f);
    const float before = source->volume();
    engine::Time::timeScale = 0.0f;
    StepFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(source->volume(), before);
}

TEST_F(SoundsWhenParticlesEmittingTest, MissingEffectIsLoggedOnce) {
    // Cleared before the first step, so the effect is missing from the fader's first frame; five
    // frames with one log line show the message isn't repeated.
    fader->_particleSystem = nullptr;
    StepFrames(5);
    EXPECT_EQ(log.Count("SoundsWhenParticlesEmitting is missing its effect or sound source: Torch"),
              1);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

}  // namespace
}  // namespace game
