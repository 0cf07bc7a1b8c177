/*
 * Drives delayed calls and coroutine routines through scene steps, with time running, paused or
 * left behind by a scene change. The fixture puts one Timers component in each test's scene; its
 * counters and trace show what ran. FrameGuard objects inside routines count the frames still
 * alive, so a test can tell a routine that was destroyed from one that merely stopped advancing.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scheduler.h"
#include "support/scene_test.h"

namespace {

using engine::GameObject;
using engine::Routine;

// Counts live routine frames: the destructor runs when a stopped routine's frame is destroyed.
struct FrameGuard {
    int* live;
    explicit FrameGuard(int* counter) : live(counter) { ++*live; }
    ~FrameGuard() { --*live; }
};

class Timers : public engine::Component {
public:
    int calls = 0;
    int steps = 0;
    int liveFrames = 0;
    std::vector<std::string> trace;

    void Tick() { ++calls; }
    void Later() { trace.push_back("call"); }

    // Never ends by itself, so liveFrames falls again only when the scheduler destroys the frame
    // and the guard with it.
    Routine Counting(float interval) {
        FrameGuard guard(&liveFrames);
        for (;;) {
            ++steps;
            co_await engine::WaitForSeconds{interval};
        }
    }
    Routine Child() {
        trace.push_back("child start");
        co_await engine::NextFrame{};
        trace.push_back("child end");
    }
    Routine Parent() {
        trace.push_back("parent start");
        // Child runs at once up to its own wait, and Parent resumes only after Child has finished.
        co_await Child();
        trace.push_back("parent end");
    }
    Routine RealTime() {
        co_await engine::WaitForSecondsRealtime{0.5f};
        trace.push_back("real");
    }
};

class SchedulerTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        timers = &GameObject::Create("timers").AddComponent<Timers>();
    }
    Timers* timers = nullptr;
};

TEST_F(SchedulerTest, DelayedCallsComeDueInGameTimeAndNotWhilePaused) {
    timers->Invoke(&Timers::Tick, 1.0f);
    StepSeconds(0.9f);
    EXPECT_EQ(timers->calls, 0);
    engine::Time::timeScale = 0.0f;
    StepSeconds(5.0f);
    EXPECT_EQ(timers->calls, 0);
    EXPECT_TRUE(timers->IsInvoking());
    engine::Time::timeScale = 1.0f;
    // Game time reaches 0.9 + 0.2 = 1.1 s, past the 1.0 s delay; the 5 s stepped while paused add
    // nothing.
    StepSeconds(0.2f);
    EXPECT_EQ(timers->calls, 1);
    EXPECT_FALSE(timers->IsInvoking());
}

TEST_F(SchedulerTest, CancelDropsOnlyTheNamedCall) {
    timers->Invoke(&Timers::Tick, 0.1f);
    timers->Invoke(&Timers::Later, 0.1f);
    timers->CancelInvoke(&Timers::Tick);
    StepSeconds(0.5f);
    EXPECT_EQ(timers->calls, 0);
    EXPECT_EQ(timers->trace, (std::vector<std::string>{"call"}));
}

TEST_F(SchedulerTest, CallsAreDroppedWithTheirComponent) {
    timers->Invoke(&Timers::Tick, 0.1f);
    engine::Destroy(*timers);
    StepSeconds(0.5f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(scene().scheduler().RoutineCount(), 0);
}

TEST_F(SchedulerTest, RoutinesRunAtOnceThenWaitAndStandStillWhilePaused) {
    timers->StartRoutine(timers->Counting(1.0f));
    EXPECT_EQ(timers->steps, 1);   // up to the first wait, at once
    StepSeconds(2.05f);
    // One step at the start, then one after each full second, makes 3. The extra 0.05 s keeps the
    // second wait from falling just short.
    EXPECT_EQ(timers->steps, 3);
    engine::Time::timeScale = 0.0f;
    StepSeconds(3.0f);
    EXPECT_EQ(timers->steps, 3);
}

TEST_F(SchedulerTest, DeactivatingTheObjectStopsItsRoutinesAndDestroysTheirFrames) {
    timers->StartRoutine(timers->Counting(0.1f));
    EXPECT_EQ(timers->liveFrames, 1);
    timers->gameObject().SetActive(false);
    EXPECT_EQ(timers->liveFrames, 0);
    timers->gameObject().SetActive(true);
    StepSeconds(0.5f);
    EXPECT_EQ(timers->steps, 1);   // not resumed by reactivation
}

TEST_F(SchedulerTest, StoppingOneRoutineLeavesTheOthers) {
    auto first = timers->StartRoutine(timers->Counting(0.1f));
    timers->StartRoutine(timers->Counting(0.1f));
    timers->StopRoutine(first);
    EXPECT_FALSE(first.Running());
    EXPECT_EQ(timers->liveFrames, 1);
    EXPECT_EQ(scene().scheduler().RoutineCount(), 1);
}

TEST_F(SchedulerTest, ANestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    timers->StartRoutine(timers->Parent());
    EXPECT_EQ(timers->trace, (std::vector<std::string>{"parent start", "child start"}));
    // One frame is enough for both: the end of Child resumes Parent in the same step.
    Step();
    EXPECT_EQ(timers->trace, (std::vector<std::string>{"parent start", "child start", "child end",
                                                      "parent end"}));
}

TEST_F(SchedulerTest, RealTimeWaitsRunWhilePaused) {
    engine::Time::timeScale = 0.0f;
    timers->StartRoutine(timers->RealTime());
    StepSeconds(0.6f);
    EXPECT_EQ(timers->trace, (std::vector<std::string>{"real"}));
}

TEST_F(SchedulerTest, AnInactiveObjectStartsNoRoutine) {
    timers->gameObject().SetActive(false);
    auto handle = timers->StartRoutine(timers->Counting(0.1f));
    EXPECT_FALSE(handle.Running());
    // The routine was already created by the call to Counting, so this checks that refusing it
    // leaves no guarded frame alive.
    EXPECT_EQ(timers->liveFrames, 0);
    EXPECT_TRUE(log.Contains("is inactive"));
}

TEST_F(SchedulerTest, LoadingAnotherSceneDropsCallsAndDestroysRoutineFrames) {
    // Kept in the test and not in Timers, because the component is deleted with its scene before
    // the count is read.
    int liveFrames = 0;
    engine::SceneManager::Register("Battle", [&](engine::Scene&) {
        auto& t = GameObject::Create("timers").AddComponent<Timers>();
        // The counter is passed as a parameter because a coroutine copies its parameters into its
        // frame. A capture would live in the temporary lambda, which is gone by the time the
        // routine is resumed or destroyed.
        t.StartRoutine([](int* live) -> Routine {
            FrameGuard guard(live);
            co_await engine::WaitForSeconds{100.0f};
        }(&liveFrames));
    });
    engine::SceneManager::Register("Map", [](engine::Scene&) {});
    engine::SceneManager::LoadNow("Battle");
    EXPECT_EQ(liveFrames, 1);
    GameObject::Find("timers")->GetComponent<Timers>()->Invoke(&Timers::Tick, 0.1f);
    // The change takes effect during the Step below, while the 100 s wait and the 0.1 s call are
    // both still pending.
    engine::SceneManager::LoadScene("Map");
    Step();
    EXPECT_EQ(liveFrames, 0);
    StepSeconds(0.5f);   // the dropped call would touch a deleted component
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
