/*
 * Drives the clip player through engine frames and checks which clip is playing and for how long.
 * Clips are registered by name with a length and an optional loop flag, then Play, Stop and the
 * passing of game time change the one that is current. The cases cover pausing, replacing,
 * replaying, automatic start and bad input.
 */
#include "engine/anim/animation.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/scene_test.h"

namespace engine {
namespace {

class AnimationTest : public testing::SceneTest {
protected:
    Animation& MakeAnimation() {
        GameObject& unit = GameObject::Create("Archer");
        Animation& animation = unit.AddComponent<Animation>();
        animation.AddClip("Attacking", 1.0f);
        animation.AddClip("Idle", 2.0f, true);
        return animation;
    }
};

TEST_F(AnimationTest, AOneShotClipPlaysForItsLengthInGameTime) {
    Animation& animation = MakeAnimation();
    ASSERT_TRUE(animation.Play("Attacking"));
    StepSeconds(0.9f);
    EXPECT_TRUE(animation.IsPlaying("Attacking"));
    EXPECT_TRUE(animation.isPlaying());
    Time::timeScale = 0.0f;
    StepSeconds(1.0f);
    EXPECT_TRUE(animation.IsPlaying("Attacking"));   // paused game: the clip waits
    Time::timeScale = 1.0f;
    // Only unpaused time counts: 0.9 + 0.15 = 1.05 s, just past the 1 s length.
    StepSeconds(0.15f);
    EXPECT_FALSE(animation.IsPlaying("Attacking"));
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.playingClip(), "");
}

TEST_F(AnimationTest, ALoopingClipPlaysUntilReplacedOrStopped) {
    Animation& animation = MakeAnimation();
    animation.Play("Idle");
    // Two and a half rounds of the 2 s clip.
    StepSeconds(5.0f);
    EXPECT_TRUE(animation.IsPlaying("Idle"));
    animation.Play("Attacking");
    EXPECT_FALSE(animation.IsPlaying("Idle"));
    EXPECT_TRUE(animation.IsPlaying("Attacking"));
    animation.Stop("Idle");   // not the one playing: nothing happens
    EXPECT_TRUE(animation.IsPlaying("Attacking"));
    animation.Stop();
    EXPECT_FALSE(animation.isPlaying());
}

TEST_F(AnimationTest, PlayingThePlayingClipAgainDoesNotRewindIt) {
    Animation& animation = MakeAnimation();
    animation.Play("Attacking");
    StepSeconds(0.6f);
    animation.Play("Attacking");
    EXPECT_NEAR(animation.time(), 0.6f, 0.02f);
    StepSeconds(0.5f);
    // 0.6 + 0.5 = 1.1 s has passed the end. Had the second Play rewound the clip, it would stand
    // at 0.5 s and still be playing.
    EXPECT_FALSE(animation.isPlaying());
    animation.Play("Attacking");   // stopped: starts over
    EXPECT_EQ(animation.time(), 0.0f);
    EXPECT_TRUE(animation.isPlaying());
}

TEST_F(AnimationTest, TheDefaultClipPlaysOnStart) {
    GameObject& unit = GameObject::Create("Archer");
    Animation& animation = unit.AddComponent<Animation>();
    animation.AddClip("Idle", 1.0f, true);
    // Set before the first Step, because the default clip is started when the component starts.
    animation.clip = "Idle";
    Step();
    EXPECT_TRUE(animation.IsPlaying("Idle"));

    Animation& quiet = GameObject::Create("Other").AddComponent<Animation>();
    quiet.AddClip("Idle", 1.0f, true);
    quiet.clip = "Idle";
    quiet.playAutomatically = false;
    Step();
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AnimationTest, UnknownClipsAreRefusedAndLoggedOnce) {
    Animation& animation = MakeAnimation();
    animation.Play("Idle");
    EXPECT_FALSE(animation.Play("Running"));
    EXPECT_FALSE(animation.Play("Running"));
    EXPECT_EQ(log.Count("Animation.Play: no clip Running"), 1);
    // A refused Play leaves the current clip running.
    EXPECT_TRUE(animation.IsPlaying("Idle"));
    animation.AddClip("Broken", -1.0f);
    EXPECT_TRUE(log.Contains("length must be above 0 for clip Broken"));
    // Idle was looping until now, so this also shows that a clip without a usable length is over
    // by the next frame.
    animation.Play("Broken");
    Step();
    EXPECT_FALSE(animation.isPlaying());
}

}  // namespace
}  // namespace engine
