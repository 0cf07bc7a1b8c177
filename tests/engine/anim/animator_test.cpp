/*
 * Drives the state machine through engine frames and checks its current state, normalized time,
 * parameters, transitions and layers. States are added with a length, loop flag, layer and speed;
 * time then advances the current one, and Play or a transition rule replaces it. Normalized time
 * is the state's own time divided by its length and is not wrapped or capped, so most expected
 * values follow from seconds, speed and length. Bad names, layers and lengths must be logged and
 * leave usable values behind.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/scene_test.h"

namespace engine {
namespace {

// A unit-like controller: looping Idle (first, so where it starts) and Running, a one-shot
// Attacking, and the "Attacking" bool.
class AnimatorTest : public testing::SceneTest {
protected:
    Animator& MakeAnimator() {
        GameObject& unit = GameObject::Create("Unit");
        Animator& animator = unit.AddComponent<Animator>();
        animator.AddState("Idle", 2.0f, true);
        animator.AddState("Running", 0.8f, true);
        animator.AddState("Attacking", 1.0f, false);
        animator.AddParameter("Attacking", AnimatorControllerParameterType::Bool);
        return animator;
    }
    static float Normalized(const Animator& animator, int layer = 0) {
        return animator.GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndNormalizedTimeGrowsPastOne) {
    Animator& animator = MakeAnimator();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    struct Case { const char* state; float seconds; float normalized; };
    for (auto [state, seconds, normalized] : {Case{"Idle", 1.0f, 0.5f},        // looping, length 2
                                              Case{"Idle", 5.0f, 2.5f},        // counts its loops
                                              Case{"Attacking", 0.5f, 0.5f},   // one-shot, length 1
                                              Case{"Attacking", 3.0f, 3.0f}}) {
        // The explicit time 0 rewinds a state that is already current. Without it the second case
        // for each state would go on from where the first one stopped.
        animator.Play(state, 0, 0.0f);
        StepSeconds(seconds);
        const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(state));
        EXPECT_NEAR(info.normalizedTime, normalized, 0.02f) << state << " after " << seconds;
    }
    // Still Attacking, three lengths in: a one-shot state with no transition stays current after
    // its end.
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.length, 1.0f);
    EXPECT_FALSE(info.loop);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Attacking"));
    // A state answers to its short name and to the name with its layer in front.
    EXPECT_TRUE(info.IsName("Base Layer.Attacking"));
    EXPECT_FALSE(info.IsName("Idle"));
}

TEST_F(AnimatorTest, PlayStartsFromTheGivenTimeOrFromTheStartWhenSwitching) {
    Animator& animator = MakeAnimator();
    StepSeconds(1.0f);
    animator.Play("Running", 0, 0.25f);
    EXPECT_FLOAT_EQ(Normalized(animator), 0.25f);
    StepSeconds(0.4f);
    animator.Play("Running");   // already current: goes on where it is
    // 0.25 + 0.4 s / 0.8 s = 0.75; a restart would give 0 here.
    EXPECT_NEAR(Normalized(animator), 0.75f, 0.03f);
    animator.Play("Attacking");   // switching: from the start
    EXPECT_EQ(Normalized(animator), 0.0f);
    animator.Play("Attacking", 0, 0.0f);
    EXPECT_EQ(Normalized(animator), 0.0f);
}

TEST_F(AnimatorTest, SpeedScalesTimeAndAPausedGameStandsStill) {
    Animator& animator = MakeAnimator();
    animator.speed = 2.0f;
    StepSeconds(0.5f);
    EXPECT_NEAR(Normalized(animator), 0.5f, 0.02f);   // 1 s of a 2 s state

    Time::timeScale = 0.0f;
    StepSeconds(1.0f);
    EXPECT_NEAR(Normalized(animator), 0.5f, 0.02f);

    Time::timeScale = 1.0f;
    // Time runs again, so it is the disabled component alone that holds the state still.
    animator.SetEnabled(false);
    StepSeconds(1.0f);
    EXPECT_NEAR(Normalized(animator), 0.5f, 0.02f);
}

TEST_F(AnimatorTest, StateSpeedMultipliesTheAnimatorSpeed) {
    GameObject& unit = GameObject::Create("Unit");
    Animator& animator = unit.AddComponent<Animator>();
    // The last two arguments are the layer and the state's own speed, so 0.5 s at speed 3 is 1.5
    // lengths of 1 s.
    animator.AddState("Fast", 1.0f, true, 0, 3.0f);
    StepSeconds(0.5f);
    EXPECT_NEAR(Normalized(animator), 1.5f, 0.05f);
}

// Time and exit times follow the state that is current now, however it became current.
TEST_F(AnimatorTest, SwitchingStatesTakesTheNewStatesSpeedAndLength) {
    GameObject& unit = GameObject::Create("Unit");
    Animator& animator = unit.AddComponent<Animator>();
    animator.AddState("Slow", 1.0f, true, 0, 0.5f);
    animator.AddState("Fast", 2.0f, true, 0, 4.0f);
    // Leaves Fast for Slow with no parameter to wait for, once 0.75 of Fast's length has passed.
    // That is 1.5 s of state time, or 0.375 s of game time at speed 4.
    animator.AddTransition({"Fast", "", true, "Slow", 0, 0.75f});
    StepSeconds(0.5f);
    EXPECT_NEAR(Normalized(animator), 0.25f, 0.02f);

    animator.Play("Fast", 0, 0.0f);
    StepSeconds(0.25f);   // 1 s of the 2 s state
    EXPECT_EQ(animator.CurrentStateName(), "Fast");
    EXPECT_NEAR(Normalized(animator), 0.5f, 0.04f);
    StepSeconds(0.05f);   // 1.2 s: short of the exit time, measured by Fast's length
    // 1.2 s is 0.6 of Fast's 2 s. Measured by Slow's length of 1 s it would already be past 0.75,
    // and the transition would come too early.
    EXPECT_EQ(animator.CurrentStateName(), "Fast");
    StepSeconds(0.15f);   // 1.8 s: past it; back to Slow from its start, at its own speed
    EXPECT_EQ(animator.CurrentStateName(), "Slow");
    // The switch happened somewhere within the last step, so Slow has already run a little.
    // Measuring from here leaves 1 s at speed 0.5, which is 0.5 of its length.
    const float back = Normalized(animator);
    StepSeconds(1.0f);
    EXPECT_NEAR(Normalized(animator) - back, 0.5f, 0.02f);
}

TEST_F(AnimatorTest, ParametersKeepTheirValuesAndUnknownNamesAreLoggedOnce) {
    Animator& animator = MakeAnimator();
    EXPECT_FALSE(animator.GetBool("Attacking"));
    animator.SetBool("Attacking", true);
    EXPECT_TRUE(animator.GetBool("Attacking"));
    animator.AddParameter("Speed", AnimatorControllerParameterType::Float);
    animator.SetFloat("Speed", 2.5f);
    EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
    animator.AddParameter("Kind", AnimatorControllerParameterType::Int);
    animator.SetInteger("Kind", 3);
    EXPECT_EQ(animator.GetInteger("Kind"), 3);

    animator.SetBool("Spawning", true);
    animator.SetBool("Spawning", true);
    // Setting an unknown name does not create it, so reading it gives false.
    EXPECT_FALSE(animator.GetBool("Spawning"));
    EXPECT_EQ(log.Count("no parameter Spawning"), 1);
    animator.SetFloat("Attacking", 1.0f);   // a bool, not a float
    EXPECT_TRUE(log.Contains("parameter Attacking is a bool"));
    // The call of the wrong type is refused and the stored true is kept.
    EXPECT_TRUE(animator.GetBool("Attacking"));
}

TEST_F(AnimatorTest, TransitionsFollowBoolsTriggersAndExitTime) {
    Animator& animator = MakeAnimator();
    animator.AddParameter("Hit", AnimatorControllerParameterType::Trigger);
    animator.AddState("Flinch", 0.5f, false);
    // An empty source name matches any state, and the exit time of -1 means the rule does not wait
    // for one. The second rule has no parameter and fires on its exit time alone.
    animator.AddTransition({"", "Attacking", true, "Attacking", 0, -1.0f});
    animator.AddTransition({"Attacking", "", true, "Idle", 0, 1.0f});   // back when done
    animator.AddTransition({"Idle", "Hit", true, "Flinch", 0, -1.0f});

    animator.SetBool("Attacking", true);
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Attacking");
    StepSeconds(0.5f);
    // The rule from any state still matches in every frame while the bool is true. If it
    // re-entered its own target, the time would stay near zero.
    EXPECT_EQ(animator.CurrentStateName(), "Attacking");   // the rule does not restart it
    EXPECT_GT(Normalized(animator), 0.4f);
    // Cleared before the state ends; otherwise the any-state rule would pull the unit out of Idle
    // again. The state then stands at about 1.1 s, past its exit time of 1.
    animator.SetBool("Attacking", false);
    StepSeconds(0.6f);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    animator.SetTrigger("Hit");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Flinch");
    // Returns to the state that the Hit rule leaves from. A trigger still set would send it to
    // Flinch in the next frame.
    animator.Play("Idle");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");   // the trigger was used up
}

TEST_F(AnimatorTest, LayersKeepTheirOwnStates) {
    Animator& animator = MakeAnimator();
    const int upper = animator.AddLayer("Upper");
    animator.AddState("Aim", 1.0f, true, upper);
    EXPECT_EQ(animator.layerCount(), 2);
    animator.Play("Running", 0, 0.0f);
    // Layer -1 searches the layers for the name, so only the layer that has Aim changes.
    animator.Play("Aim", -1, 0.5f);   // found on the upper layer
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(upper).IsName("Upper.Aim"));
    EXPECT_FLOAT_EQ(Normalized(animator, upper), 0.5f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Running"));
}

TEST_F(AnimatorTest, BadNamesAndLayersChangeNothingAndAreLogged) {
    Animator& animator = MakeAnimator();
    animator.Play("Running", 0, 0.5f);
    animator.Play("Dance");
    animator.Play("Dance");
    EXPECT_EQ(log.Count("Animator.Play: no state Dance"), 1);
    // A layer that does not exist must not fall back to layer 0 and disturb Running.
    animator.Play("Aim", 3);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Running"));
    EXPECT_FLOAT_EQ(Normalized(animator), 0.5f);
    const AnimatorStateInfo missing = animator.GetCurrentAnimatorStateInfo(5);
    EXPECT_EQ(missing.shortNameHash, 0);
    // The empty state has hash 0 and matches no name, not even an empty one.
    EXPECT_FALSE(missing.IsName(""));
    EXPECT_TRUE(log.Contains("no layer 5"));

    animator.AddState("Broken", 0.0f, true);
    EXPECT_TRUE(log.Contains("length must be above 0 for state Broken"));
    animator.Play("Broken", 0, 0.0f);
    StepSeconds(0.5f);
    // Dividing by the length of 0 would give infinity or nan, which would then spread into
    // everything computed from the normalized time.
    EXPECT_TRUE(std::isfinite(Normalized(animator)));
}

TEST_F(AnimatorTest, AnAnimatorWithoutStatesReportsAnEmptyState) {
    GameObject& unit = GameObject::Create("Unit");
    Animator& animator = unit.AddComponent<Animator>();
    // Stepping with no current state must neither advance nor divide anything, so the result is
    // the same empty state a bad layer gives.
    StepSeconds(0.5f);
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, 0);
    EXPECT_EQ(info.normalizedTime, 0.0f);
    EXPECT_EQ(animator.CurrentStateName(), "");
}

}  // namespace
}  // namespace engine
