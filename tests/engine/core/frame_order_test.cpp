/*
 * Steps small scenes and compares the exact sequence of component callbacks with the expected one.
 * Recorder's overrides append "label.Callback" to the shared gCalls, so one list shows the order
 * across components; tests clear it at the point from which calls should count. The last two tests
 * cover an Update that throws and the time values a step leaves behind.
 */
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scheduler.h"
#include "support/scene_test.h"

namespace {

using engine::GameObject;

std::vector<std::string> gCalls;

class Recorder : public engine::Component {
public:
    std::string label;
    void Record(const std::string& what) { gCalls.push_back(label + "." + what); }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override {
        Record("Start");
        // Even with a zero delay the call goes through the scheduler, so it is recorded after the
        // frame's Updates and not inside Start.
        Invoke(&Recorder::Delayed, 0.0f);
    }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void Delayed() { Record("Invoke"); }
};

class Thrower : public engine::Component {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

class FrameOrderTest : public engine::testing::SceneTest {
protected:
    // The label is filled in only after AddComponent returns. Without a BuildScope holding Awake
    // back, the first entries can carry an empty label, so a test that compares them needs the
    // scope.
    Recorder& Make(const std::string& label) {
        auto& recorder = GameObject::Create(label).AddComponent<Recorder>();
        recorder.label = label;
        return recorder;
    }
};

TEST_F(FrameOrderTest, OneFrameRunsThePhasesInOrderAndComponentsInCreationOrder) {
    gCalls.clear();
    {
        engine::Scene::BuildScope scope(scene());   // settings first, then Awake
        Make("a");
        Make("b");
    }
    Step();
    const std::vector<std::string> expected = {
        "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",   // at creation
        "a.Start", "b.Start",                               // before the first Update
        "a.Update", "b.Update",                             // creation order
        "a.Invoke", "b.Invoke",                             // due calls after Updates
        "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(FrameOrderTest, DeactivationDisablesAndDestructionDisablesThenDestroys) {
    auto& recorder = Make("a");
    Step();
    gCalls.clear();
    recorder.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnDisable"}));
    gCalls.clear();
    recorder.gameObject().SetActive(true);
    // Destruction waits for the end of the frame, so the reactivated object still gets one Update
    // and LateUpdate. Start is not repeated, as it ran in the first Step.
    engine::Destroy(recorder.gameObject());
    Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnEnable", "a.Update", "a.LateUpdate",
                                                "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(FrameOrderTest, AnInactiveObjectIsWokenWhenFirstActivated) {
    gCalls.clear();
    auto& object = GameObject::Create("parent");
    object.SetActive(false);
    auto& child = GameObject::Create("a", &object.transform());
    child.AddComponent<Recorder>().label = "a";
    Step();
    EXPECT_TRUE(gCalls.empty());
    object.SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(FrameOrderTest, AnExceptionEndsOnlyThatCallbackWithOneLogLine) {
    GameObject::Create("faulty").AddComponent<Thrower>();
    gCalls.clear();
    Make("after");
    StepFrames(2);
    // Two frames give two lines, so throwing does not take the component out of the loop.
    EXPECT_EQ(log.Count("Exception in Update of 'faulty': boom"), 2);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "after.Update"), 2);
}

TEST_F(FrameOrderTest, TimeIsCappedBeforeScalingAndUnscaledTimeKept) {
    struct Case { float realDt; float scale; float expectedDelta; };
    // The cap comes first: 1.0 s becomes 0.333, then times 2 gives 0.666. Scaling first would cap
    // 2.0 to 0.333.
    for (auto [realDt, scale, expected] :
         {Case{0.016f, 1.0f, 0.016f}, Case{1.0f, 1.0f, 0.333f}, Case{1.0f, 2.0f, 0.666f},
          Case{0.1f, 0.0f, 0.0f}}) {
        engine::Time::timeScale = scale;
        Step(realDt);
        EXPECT_FLOAT_EQ(engine::Time::deltaTime, expected) << realDt << " x" << scale;
        EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime, realDt);
    }
}

}  // namespace
