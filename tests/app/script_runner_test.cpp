/*
 * Plays short text scripts against a live scene and checks what the game sees, how many frames
 * pass and how the play ends. The fixture's Play parses the text, then asks the runner before each
 * frame what to do and steps the engine while the answer is Step. Components in the scene record
 * input or focus during Update, so their lists line up with the frames run. With a frame of 0.1 s,
 * script durations turn into small frame counts that the cases check exactly.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "support/scene_test.h"

namespace app {
namespace {

// What the game saw of the pointer, finger 0 and one key, frame by frame.
struct SeenFrame {
    bool down = false, held = false, up = false;
    glm::vec2 mouse{0.0f};
    // Empty in frames without a touch, which tells an idle frame from a release.
    std::optional<engine::Touch> touch;
    bool keyDown = false, keyHeld = false, keyUp = false;
};

// Adds one entry per Update, so an index into frames is a frame number counted from the last
// clear. The list keeps growing across several Play calls in one case.
class InputRecorder final : public engine::Component {
public:
    std::string key = "space";
    std::vector<SeenFrame> frames;

protected:
    void Update() override {
        SeenFrame f;
        f.down = engine::Input::GetMouseButtonDown(0);
        f.held = engine::Input::GetMouseButton(0);
        f.up = engine::Input::GetMouseButtonUp(0);
        f.mouse = glm::vec2(engine::Input::mousePosition());
        if (engine::Input::touchCount() > 0) f.touch = engine::Input::GetTouch(0);
        f.keyDown = engine::Input::GetKeyDown(key);
        f.keyHeld = engine::Input::GetKey(key);
        f.keyUp = engine::Input::GetKeyUp(key);
        frames.push_back(f);
    }
};

// Activates a target object after a number of frames.
class LateActivator final : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    int afterFrames = 0;

protected:
    void Update() override {
        // Counts down first, so 3 activates the target in the third Update. Past zero the counter
        // goes on into negative numbers, so the target is activated once and a later
        // SetActive(false) holds.
        if (--afterFrames == 0 && target) target->SetActive(true);
    }
};

class ScriptRunnerTest : public engine::testing::SceneTest {
protected:
    static constexpr double kFrame = 0.1;  // seconds: durations read as whole frames

    void SetUp() override {
        SceneTest::SetUp();
        recorder = &engine::GameObject::Create("Recorder").AddComponent<InputRecorder>();
    }

    // Plays the script to its end, one engine frame per Step; returns the last action.
    ScriptRunner::Action Play(const std::string& text) {
        ParsedScript parsed = ParseScript(text, "t.txt");
        EXPECT_EQ(parsed.error, "");
        ScriptRunner runner(std::move(parsed.script), kFrame);
        ScriptRunner::Action action;
        framesRun = 0;
        // BeforeFrame comes ahead of the engine step, so input it sets is seen by that same frame.
        // The bound of 10000 frames ends a script that would otherwise keep the test running; Play
        // then returns Step, which the cases expecting another action report.
        while ((action = runner.BeforeFrame()) == ScriptRunner::Action::Step && framesRun < 10000) {
            Step(static_cast<float>(kFrame));
            ++framesRun;
        }
        // Copied out because the runner is local to this call.
        exitCode = runner.exitCode();
        return action;
    }

    InputRecorder* recorder = nullptr;
    int framesRun = 0;
    int exitCode = -1;
};

TEST_F(ScriptRunnerTest, FramesForCountsWholeFrames) {
    struct Case {
        double seconds;
        double dt;
        std::int64_t frames;
    };
    // Part frames round up: 0.05 s at 0.1 is 1 frame and 0.51 s is 6. The float step is slightly
    // more than 1/60, so 1 s divided by it falls just under 60 and must still give 60.
    for (auto c : {Case{0.0, 0.1, 0}, Case{0.05, 0.1, 1}, Case{0.5, 0.1, 5}, Case{0.51, 0.1, 6},
                   Case{1.0, static_cast<float>(1.0 / 60.0), 60}, Case{30.0, 1.0 / 60.0, 1800}}) {
        EXPECT_EQ(ScriptRunner::FramesFor(c.seconds, c.dt), c.frames) << c.seconds << " " << c.dt;
    }
}

TEST_F(ScriptRunnerTest, WaitRunsItsFramesThenTheScriptFinishes) {
    EXPECT_EQ(Play("wait 0.5\nwait 0\nwait 0.2\n"), ScriptRunner::Action::Finished);
    // 5 + 0 + 2 frames: a wait of zero adds none.
    EXPECT_EQ(framesRun, 7);
    EXPECT_EQ(exitCode, kExitOk);
}

TEST_F(ScriptRunnerTest, TapPointPressesForOneFrameAsMouseAndTouch) {
    Play("tap 100 50\n");
    // A tap takes two frames, one for the press and one for the release, so the game can see both
    // edges.
    ASSERT_EQ(recorder->frames.size(), 2u);
    const SeenFrame& press = recorder->frames[0];
    EXPECT_TRUE(press.down);
    EXPECT_TRUE(press.held);
    EXPECT_EQ(press.mouse, glm::vec2(100, 50));
    ASSERT_TRUE(press.touch);
    EXPECT_EQ(press.touch->phase, engine::TouchPhase::Began);
    EXPECT_EQ(press.touch->position, glm::vec2(100, 50));

    const SeenFrame& release = recorder->frames[1];
    EXPECT_TRUE(release.up);
    EXPECT_FALSE(release.held);
    ASSERT_TRUE(release.touch);
    EXPECT_EQ(release.touch->phase, engine::TouchPhase::Ended);
    // The finger lifts where it went down, so the release carries no movement.
    EXPECT_EQ(release.touch->deltaPosition, glm::vec2(0.0f));
}

TEST_F(ScriptRunnerTest, DragMovesLinearlyAndReleasesAtTheEnd) {
    // 0.4 s is four frames, so each one moves the pointer by a quarter of the way, (10, 5).
    Play("drag 0 0 40 20 0.4\nwait 0.1\n");
    // Press, three moves, release at the end point four frames after the press, one idle frame.
    ASSERT_EQ(recorder->frames.size(), 6u);
    const auto& f = recorder->frames;
    EXPECT_TRUE(f[0].down);
    EXPECT_EQ(f[0].touch->phase, engine::TouchPhase::Began);
    glm::vec2 sum{0.0f};
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(f[i].touch);
        EXPECT_EQ(f[i].touch->phase, engine::TouchPhase::Moved);
        EXPECT_TRUE(f[i].held);
        EXPECT_EQ(f[i].mouse, glm::vec2(10.0f * i, 5.0f * i)) << i;
        sum += f[i].touch->deltaPosition;
    }
    EXPECT_TRUE(f[4].up);
    EXPECT_EQ(f[4].touch->phase, engine::TouchPhase::Ended);
    EXPECT_EQ(f[4].touch->position, glm::vec2(40, 20));
    // The last quarter arrives with the Ended touch, not as a fourth Moved one. Three moves give
    // (30, 15) and the release adds (10, 5), so a game that sums the deltas gets the whole drag.
    sum += f[4].touch->deltaPosition;
    EXPECT_EQ(sum, glm::vec2(40, 20));
    EXPECT_FALSE(f[5].touch);
    EXPECT_FALSE(f[5].held);
}

TEST_F(ScriptRunnerTest, KeyIsDownOneFrameAndHoldForItsDuration) {
    Play("key space\n");
    ASSERT_EQ(recorder->frames.size(), 2u);
    EXPECT_TRUE(recorder->frames[0].keyDown);
    EXPECT_TRUE(recorder->frames[0].keyHeld);
    EXPECT_TRUE(recorder->frames[1].keyUp);
    EXPECT_FALSE(recorder->frames[1].keyHeld);

    // The recorder outlives a Play, so the frames of the first script must go before the second is
    // counted.
    recorder->frames.clear();
    Play("hold space 0.3\n");
    // Three held frames for 0.3 s, then one more that reports the release.
    ASSERT_EQ(recorder->frames.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(recorder->frames[i].keyHeld) << i;
    EXPECT_TRUE(recorder->frames[3].keyUp);
}

TEST_F(ScriptRunnerTest, FocusStepsTakeNoFrameAndAreSeenByTheNext) {
    struct FocusRecorder final : engine::Component {
        std::vector<bool> focused;
        void Update() override { focused.push_back(engine::Application::isFocused); }
    };
    auto& seen = engine::GameObject::Create("Focus recorder").AddComponent<FocusRecorder>();
    // Taken as a baseline, so losses counted before this script do not matter.
    const std::uint64_t lossesBefore = engine::Application::focusLosses();
    EXPECT_EQ(Play("wait 0.1\nfocus lost\nwait 0.2\nfocus gained\nwait 0.1\n"),
              ScriptRunner::Action::Finished);
    EXPECT_EQ(framesRun, 4);
    // Frame 1 runs before the loss, frames 2 and 3 during it, and frame 4 after the gain.
    EXPECT_EQ(seen.focused, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(engine::Application::focusLosses(), lossesBefore + 1);
}

TEST_F(ScriptRunnerTest, QuitEndsThePlayBeforeLaterSteps) {
    EXPECT_EQ(Play("wait 0.1\nquit\nwait 5\n"), ScriptRunner::Action::Quit);
    // The wait of 5 s would add 50 more frames if quit did not end the play.
    EXPECT_EQ(framesRun, 1);
}

TEST_F(ScriptRunnerTest, ActivityExpectations) {
    auto& panel = engine::GameObject::Create("Panel");
    auto& hidden = engine::GameObject::Create("Hidden", &panel.transform());
    hidden.SetActive(false);

    EXPECT_EQ(Play("expect-active Panel\nexpect-inactive Panel/Hidden\n"),
              ScriptRunner::Action::Finished);

    struct Case {
        std::string line;
        int code;
        std::string message;
    };
    // An object in the wrong state gives the expectation code, while a name that cannot be
    // resolved gives the bad input code. The expect-active and expect-inactive steps find inactive
    // objects too; tap, print-position and expect need an active one, so for them Hidden counts as
    // not there.
    for (const auto& c :
         {Case{"expect-active Hidden", kExitExpectationFailed,
               "expect-active failed: Hidden is inactive"},
          Case{"expect-inactive Panel", kExitExpectationFailed,
               "expect-inactive failed: Panel is active"},
          Case{"expect-active Nowhere", kExitBadInput, "t.txt:1: no object \"Nowhere\""},
          Case{"tap Hidden", kExitBadInput, "t.txt:1: no active object \"Hidden\""},
          Case{"print Nowhere", kExitBadInput, "no object \"Nowhere\""},
          Case{"print-position Hidden", kExitBadInput, "no active object \"Hidden\""},
          Case{"expect Hidden x", kExitBadInput, "no active object \"Hidden\""}}) {
        // Cleared for each line, so a message from an earlier one cannot satisfy the check.
        log.Clear();
        EXPECT_EQ(Play(c.line), ScriptRunner::Action::Fail) << c.line;
        EXPECT_EQ(exitCode, c.code) << c.line;
        EXPECT_TRUE(log.Contains(c.message)) << c.line;
        // The step fails in the first BeforeFrame, ahead of any engine frame.
        EXPECT_EQ(framesRun, 0) << c.line;
    }
}

// A main camera at the origin looking along +z with a 90 degree view: at 10 units ahead the
// 720-pixel screen spans 20 units, so a 2 x 4 quad there covers 72 x 144 pixels.
TEST_F(ScriptRunnerTest, PrintPositionLogsTheWorldPositionAndTheDrawnScreenRectangle) {
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    auto& eye = engine::GameObject::Create("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>().fieldOfView = 90.0f;

    auto& marker = engine::GameObject::Create("Marker");  // draws nothing itself ...
    marker.transform().SetPosition({0.0f, 0.0f, 10.0f});
    auto& face = engine::GameObject::Create("Face", &marker.transform());  // ... its child does
    face.transform().localScale = {2.0f, 4.0f, 1.0f};
    face.AddComponent<engine::MeshRenderer>(engine::MeshKind::Quad);
    auto& hiddenPart = engine::GameObject::Create("Hidden part", &marker.transform());
    // At 36 pixels per unit this quad would be 1800 pixels wide, so measuring it by mistake would
    // clearly change the rectangle.
    hiddenPart.transform().localScale = {50.0f, 50.0f, 1.0f};
    hiddenPart.AddComponent<engine::MeshRenderer>(engine::MeshKind::Quad);
    hiddenPart.SetActive(false);  // not drawn, so not measured

    auto& behind = engine::GameObject::Create("Behind");
    behind.transform().SetPosition({1.0f, 2.0f, -3.0f});
    behind.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box);
    engine::GameObject::Create("Empty").transform().SetPosition({-1.5f, 0.25f, 7.0f});

    EXPECT_EQ(Play("print-position Marker\nprint-position Behind\nprint-position Empty\n"),
              ScriptRunner::Action::Finished);
    EXPECT_EQ(framesRun, 0);
    // Compares whole lines, so a rectangle wrongly added after a position makes the check fail.
    auto logged = [&](const std::string& line) {
        return std::find(log.Lines().begin(), log.Lines().end(), line) != log.Lines().end();
    };
    // The quad is centred on the screen at (640, 360). Half its size is 36 x 72, so the corner is
    // at 640 - 36 = 604 and 360 - 72 = 288.
    EXPECT_TRUE(logged("Marker = 0.00 0.00 10.00 | 604.0 288.0 72.0 144.0"));
    EXPECT_TRUE(logged("Behind = 1.00 2.00 -3.00"));  // behind the camera: not on the screen
    EXPECT_TRUE(logged("Empty = -1.50 0.25 7.00"));
}

TEST_F(ScriptRunnerTest, WaitUntilActiveGoesOnOnceActiveElseFails) {
    auto& panel = engine::GameObject::Create("Victory panel");
    panel.SetActive(false);
    auto& activator = engine::GameObject::Create("Activator").AddComponent<LateActivator>();
    activator.target = &panel;
    activator.afterFrames = 3;

    EXPECT_EQ(Play("wait-until-active Victory panel 1\n"), ScriptRunner::Action::Finished);
    // The panel turns active during the third frame and the check before the fourth sees it, well
    // within the ten frames allowed.
    EXPECT_EQ(framesRun, 3);

    // The activator's counter has already passed zero, so the panel stays inactive for the whole
    // second wait.
    panel.SetActive(false);
    EXPECT_EQ(Play("wait-until-active Victory panel 0.5\n"), ScriptRunner::Action::Fail);
    EXPECT_EQ(framesRun, 5);
    EXPECT_EQ(exitCode, kExitExpectationFailed);
    EXPECT_TRUE(log.Contains("wait-until-active failed: Victory panel still inactive after 0.5 s"));

    // A name that matches no object is bad input, not an expectation that ran out of time.
    EXPECT_EQ(Play("wait-until-active Defeat panel 0.2\n"), ScriptRunner::Action::Fail);
    EXPECT_EQ(exitCode, kExitBadInput);
}

}  // namespace
}  // namespace app
