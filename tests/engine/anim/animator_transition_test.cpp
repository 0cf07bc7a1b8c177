// Transition rules are checked every frame by resolved index; these cases pin down that the
// rules behave as their names say however the controller was put together.
#include "engine/anim/animator.h"

#include "engine/core/game_object.h"
#include "support/scene_test.h"

namespace engine {
namespace {

class AnimatorTransitionTest : public testing::SceneTest {
protected:
    // Each call makes a new object, so rows of a looping test share no states, parameters or
    // rules. The animator already has layer 0: states can be added to it without an AddLayer call.
    Animator& MakeBare() { return GameObject::Create("Unit").AddComponent<Animator>(); }
};

TEST_F(AnimatorTransitionTest, RulesAddedBeforeTheirStatesAndParametersStillFire) {
    Animator& animator = MakeBare();
    // The values are the source state, the parameter, the value it must have, the target state and
    // the layer, followed by a number that is the same in each rule here.
    animator.AddTransition({"Idle", "Hit", true, "Flinch", 0, -1.0f});
    animator.AddState("Idle", 1.0f, true);
    Step();   // the rule names a parameter and a state that do not exist yet
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.AddParameter("Hit", AnimatorControllerParameterType::Trigger);
    animator.AddState("Flinch", 0.5f, false);
    animator.SetTrigger("Hit");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Flinch");
    // The rule starts from Idle, so going back there would fire it again on the next step if Hit
    // were still set.
    animator.Play("Idle");
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Idle") << "the trigger was used up by the switch";
}

TEST_F(AnimatorTransitionTest, AnUnknownTargetIsLoggedOnceAndKeepsItsTrigger) {
    Animator& animator = MakeBare();
    animator.AddState("Idle", 1.0f, true);
    animator.AddParameter("Hit", AnimatorControllerParameterType::Trigger);
    // An empty source lets the rule apply from whichever state is current.
    animator.AddTransition({"", "Hit", true, "Dance", 0, -1.0f});
    animator.SetTrigger("Hit");
    // The rule is met on each of the three frames, yet the message below may appear only once.
    StepFrames(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(log.Count("Animator.Play: no state Dance"), 1);
    animator.AddState("Dance", 1.0f, true);   // the rule can now switch, with the kept trigger
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Dance");
}

TEST_F(AnimatorTransitionTest, SourceStateParameterTypeAndLayerDecide) {
    struct Case {
        const char* what;
        AnimatorTransition rule;
        AnimatorControllerParameterType type;
        float number;
        bool flag;
        const char* expected;
    };
    // Every row runs on the same set of states, and expected is the state of layer 0 after one
    // step. An empty parameter name means the rule has no condition to meet, so only its source
    // and layer decide.
    const Case cases[] = {
        {"from a state the layer lacks never fires", {"Nowhere", "", true, "Run", 0, -1.0f},
         AnimatorControllerParameterType::Bool, 0.0f, false, "Idle"},
        {"from the current state fires", {"Idle", "", true, "Run", 0, -1.0f},
         AnimatorControllerParameterType::Bool, 0.0f, false, "Run"},
        {"from another state does not", {"Run", "", true, "Idle", 0, -1.0f},
         AnimatorControllerParameterType::Bool, 0.0f, false, "Idle"},
        {"a non-zero float counts as set", {"", "Speed", true, "Run", 0, -1.0f},
         AnimatorControllerParameterType::Float, 0.5f, false, "Run"},
        {"a zero integer counts as clear", {"", "Speed", false, "Run", 0, -1.0f},
         AnimatorControllerParameterType::Int, 0.0f, false, "Run"},
        {"a clear bool does not meet a true rule", {"", "Speed", true, "Run", 0, -1.0f},
         AnimatorControllerParameterType::Bool, 0.0f, false, "Idle"},
        {"a rule for another layer leaves this one", {"", "", true, "Run", 1, -1.0f},
         AnimatorControllerParameterType::Bool, 0.0f, false, "Idle"},
        {"a rule for a missing layer is ignored", {"", "", true, "Run", 7, -1.0f},
         AnimatorControllerParameterType::Bool, 0.0f, false, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animator& animator = MakeBare();
        animator.AddLayer("Upper");
        // The first state added to a layer becomes its current one, so Idle is the answer wherever
        // the rule must not fire.
        animator.AddState("Idle", 1.0f, true);
        animator.AddState("Run", 1.0f, true);
        // Aim is the only state of layer 1. The row whose rule targets Run on that layer can
        // therefore switch neither layer.
        animator.AddState("Aim", 1.0f, true, 1);
        animator.AddParameter("Speed", c.type);
        // Only the setter that fits the row's type is called. The number is used by the Float and
        // Int rows, the flag by the Bool rows.
        if (c.type == AnimatorControllerParameterType::Float) animator.SetFloat("Speed", c.number);
        if (c.type == AnimatorControllerParameterType::Int) animator.SetInteger("Speed", static_cast<int>(c.number));
        if (c.type == AnimatorControllerParameterType::Bool) animator.SetBool("Speed", c.flag);
        animator.AddTransition(c.rule);
        Step();
        EXPECT_EQ(animator.CurrentStateName(0), c.expected);
        EXPECT_EQ(animator.CurrentStateName(1), "Aim");
    }
}

TEST_F(AnimatorTransitionTest, AParameterRetypedLaterIsReadWithItsNewType) {
    Animator& animator = MakeBare();
    animator.AddState("Idle", 1.0f, true);
    animator.AddState("Run", 1.0f, true);
    animator.AddParameter("Go", AnimatorControllerParameterType::Bool);
    animator.AddTransition({"", "Go", true, "Run", 0, -1.0f});
    // Go is still a clear Bool here, so the rule is checked once against the old type without
    // firing.
    Step();
    // Adding a name that exists changes its type in place. The rule is not added again, so it must
    // notice the change itself: 2.0 is not zero and counts as set.
    animator.AddParameter("Go", AnimatorControllerParameterType::Float);
    animator.SetFloat("Go", 2.0f);
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Run");
}

}  // namespace
}  // namespace engine
