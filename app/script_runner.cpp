/*
 * Turns parsed script steps into pointer, touch and key input, log lines and checks on scene
 * objects. BeforeFrame loops over the steps and hands each to RunStep, which answers with an
 * Action and a done flag. Done moves the script on to the next step, while any Action other than
 * Finished leaves the loop. A step that spans frames is entered again on each call and knows where
 * it is from _frame, with _tapPoint carrying the pointer position between calls. Failures go
 * through Failure, which logs the reason and sets the exit code.
 */
#include "app/script_runner.h"

#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer_bounds.h"
#include "engine/ui/ui_query.h"

namespace app {
namespace {

constexpr int kPointerButton = 0;  // a tap or drag is the left button and finger 0
constexpr int kFingerId = 0;

void PressAt(glm::vec2 point) {
    engine::Input::SetMousePosition(point);
    engine::Input::SetMouseButton(kPointerButton, true);
    engine::Input::SetTouches(
        {engine::Touch{kFingerId, point, glm::vec2(0.0f), engine::TouchPhase::Began}});
}

// Leaves the mouse button alone: PressAt put it down and ReleaseAt lets it go, so a move belongs
// between those two. The touch carries its change since the previous point as well as its
// position.
void MoveTo(glm::vec2 point, glm::vec2 previous) {
    engine::Input::SetMousePosition(point);
    engine::Input::SetTouches(
        {engine::Touch{kFingerId, point, point - previous, engine::TouchPhase::Moved}});
}

void ReleaseAt(glm::vec2 point, glm::vec2 previous) {
    engine::Input::SetMousePosition(point);
    engine::Input::SetMouseButton(kPointerButton, false);
    engine::Input::SetTouches(
        {engine::Touch{kFingerId, point, point - previous, engine::TouchPhase::Ended}});
}

// "x y z" of the object's world position and, when it is on the screen as an interface object
// or through its drawn shapes seen by the main camera, " | left bottom width height" in pixels.
std::string PositionReport(const engine::GameObject& object) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    const glm::vec3 position = object.transform().position();
    out << position.x << ' ' << position.y << ' ' << position.z;
    std::optional<engine::ScreenRect> rect = engine::ScreenRectOf(object);
    // An interface rectangle wins. Drawn bounds are tried only without one, and with no main
    // camera either the report ends after the position.
    if (!rect)
        if (const engine::Camera* camera = engine::Camera::main())
            rect = engine::DrawnScreenRectOf(object, *camera);
    if (rect) {
        // Corners become a size: min (10, 20) and max (110, 60) print as " | 10.0 20.0 100.0
        // 40.0".
        const glm::vec2 size = rect->max - rect->min;
        out << std::setprecision(1) << " | " << rect->min.x << ' ' << rect->min.y << ' ' << size.x
            << ' ' << size.y;
    }
    return out.str();
}

// Null means either no active scene or no match. The path is resolved anew on each call and no
// pointer is kept between frames, so objects may come and go while a step runs.
engine::GameObject* Lookup(const ScriptStep& step, bool activeOnly) {
    engine::Scene* scene = engine::Scene::Active();  // the scene Engine::Step runs
    return scene ? FindByNamePath(*scene, step.path, activeOnly) : nullptr;
}

}  // namespace

// frameSeconds must be above zero, since durations are divided by it.
ScriptRunner::ScriptRunner(Script script, double frameSeconds)
    : _script(std::move(script)), _dt(frameSeconds) {}

std::int64_t ScriptRunner::FramesFor(double seconds, double frameSeconds) {
    // A zero or negative duration takes no frames. Otherwise a part frame counts as a whole one:
    // 0.05 s at 0.02 s a frame is 2.5, so 3 frames.
    if (seconds <= 0.0) return 0;
    // The small allowance keeps 1 s at dt = 1/60 (stored as a float) at 60 frames, not 61.
    return static_cast<std::int64_t>(std::ceil(seconds / frameSeconds - 1e-6));
}

std::string ScriptRunner::Where(const ScriptStep& step) const {
    return _script.source + ":" + std::to_string(step.line) + ": ";
}

// The frame count must restart with the step, or the next tap, drag or key would skip its press,
// which happens only at frame 0.
void ScriptRunner::Advance() {
    ++_index;
    _frame = 0;
}

// The caller leaves done unset, so the script stays on the failed step and finished() remains
// false.
ScriptRunner::Action ScriptRunner::Failure(int code, const std::string& message) {
    engine::Log(message);
    _exitCode = code;
    return Action::Fail;
}

ScriptRunner::Action ScriptRunner::NotFound(const ScriptStep& step, bool activeOnly) {
    std::string where = Where(step);
    // A second lookup that admits inactive objects tells a hidden object from a path that matches
    // nothing. Both end with the same exit code.
    if (activeOnly && Lookup(step, false))
        return Failure(kExitBadInput, where + "no active object \"" + step.path.text + "\"");
    return Failure(kExitBadInput, where + "no object \"" + step.path.text + "\"");
}

ScriptRunner::Action ScriptRunner::BeforeFrame() {
    while (!finished()) {
        const ScriptStep& step = _script.steps[_index];
        bool done = false;
        // Each path in RunStep that returns Finished also sets done; without that this loop would
        // repeat the same step forever.
        Action action = RunStep(step, done);
        _line = step.line;
        // Done and Action are separate because a tap, drag or key ends on a frame that must still
        // run: it advances here and yet returns Step.
        if (done) Advance();
        if (action != Action::Finished) return action;  // Finished here means "next step"
    }
    return Action::Finished;
}

// Runs the current step for this frame. Sets `done` when the step is over (either before any
// frame, for steps that take no time, or after its last frame). Returns Finished to go on to
// the next step before this frame.
ScriptRunner::Action ScriptRunner::RunStep(const ScriptStep& step, bool& done) {
    switch (step.kind) {
        case StepKind::Wait: {
            if (_frame < FramesFor(step.seconds, _dt)) {
                ++_frame;
                return Action::Step;
            }
            // Reached on the call after the last waited frame, so the next step starts before the
            // very next frame and no extra one is spent.
            done = true;
            return Action::Finished;
        }
        case StepKind::TapObject:
        case StepKind::TapPoint: {
            // A tap takes two frames, press then release. The object is looked up only for the
            // press, so the release lands on the same point even if the object has moved or gone.
            if (_frame == 0) {
                glm::vec2 point = step.from;
                if (step.kind == StepKind::TapObject) {
                    engine::GameObject* object = Lookup(step, true);
                    if (!object) return NotFound(step, true);
                    auto rect = engine::ScreenRectOf(*object);
                    if (!rect)
                        return Failure(kExitBadInput, Where(step) + "\"" + step.path.text +
                                                          "\" is not an interface object");
                    point = rect->Center();
                }
                _tapPoint = point;
                PressAt(point);
                ++_frame;
                return Action::Step;
            }
            if (_frame == 1) {
                ReleaseAt(_tapPoint, _tapPoint);
                done = true;
                return Action::Step;
            }
            done = true;
            return Action::Finished;
        }
        case StepKind::Drag: {
            // Pressed at the start, moved in equal steps, released at the end point on the
            // frame the duration is reached (at least one frame after the press).
            std::int64_t moves = std::max<std::int64_t>(1, FramesFor(step.seconds, _dt));
            if (_frame == 0) {
                PressAt(step.from);
                _tapPoint = step.from;
                ++_frame;
                return Action::Step;
            }
            // With 3 moves, frame 0 presses, frames 1 and 2 move to 1/3 and 2/3 of the way, and
            // frame 3 releases. The end uses step.to itself, so rounding cannot shift it.
            float t = static_cast<float>(static_cast<double>(_frame) / static_cast<double>(moves));
            glm::vec2 point = _frame >= moves ? step.to : step.from + (step.to - step.from) * t;
            if (_frame >= moves) {
                ReleaseAt(point, _tapPoint);
                done = true;
            } else {
                MoveTo(point, _tapPoint);
                ++_frame;
            }
            // Must follow the calls above, which need the old point to work out the touch's
            // change.
            _tapPoint = point;
            return Action::Step;
        }
        case StepKind::Key:
        case StepKind::Hold: {
            // The key is down for this many frames, and one more frame runs with it up. At least
            // 1, so that a hold of zero seconds still shows the key down for a frame.
            std::int64_t held = step.kind == StepKind::Key
                                    ? 1
                                    : std::max<std::int64_t>(1, FramesFor(step.seconds, _dt));
            if (_frame == 0) engine::Input::SetKey(step.key, true);
            if (_frame < held) {
                ++_frame;
                return Action::Step;
            }
            engine::Input::SetKey(step.key, false);
            done = true;
            return Action::Step;
        }
        case StepKind::Print: {
            engine::GameObject* object = Lookup(step, true);
            if (!object) return NotFound(step, true);
            auto text = engine::TextOf(*object);
            // An object without text prints as an empty value, whereas expect fails on it.
            engine::Log(step.path.text + " = " + (text ? *text : std::string()));
            done = true;
            return Action::Finished;
        }
        case StepKind::PrintPosition: {
            engine::GameObject* object = Lookup(step, true);
            if (!object) return NotFound(step, true);
            engine::Log(step.path.text + " = " + PositionReport(*object));
            done = true;
            return Action::Finished;
        }
        case StepKind::Expect: {
            engine::GameObject* object = Lookup(step, true);
            if (!object) return NotFound(step, true);
            auto text = engine::TextOf(*object);
            if (!text)
                return Failure(kExitExpectationFailed,
                               "expect failed: " + step.path.text + ": the object shows no text");
            // The pattern may match anywhere in the text: "1" passes on "10" unless anchored with
            // ^ and $. The regex must be set for this step kind.
            if (!std::regex_search(*text, *step.regex))
                return Failure(kExitExpectationFailed, "expect failed: " + step.path.text + ": \"" +
                                                           *text + "\" does not match /" +
                                                           step.pattern + "/");
            done = true;
            return Action::Finished;
        }
        case StepKind::ExpectActive:
        case StepKind::ExpectInactive: {
            // Inactive objects are included, or expect-inactive could never find its target. A
            // missing object is bad input for both kinds, not a pass for expect-inactive.
            engine::GameObject* object = Lookup(step, false);
            if (!object) return NotFound(step, false);
            bool wantActive = step.kind == StepKind::ExpectActive;
            if (object->activeInHierarchy() != wantActive)
                return Failure(kExitExpectationFailed,
                               std::string(wantActive ? "expect-active" : "expect-inactive") +
                                   " failed: " + step.path.text + " is " +
                                   (wantActive ? "inactive" : "active"));
            done = true;
            return Action::Finished;
        }
        case StepKind::WaitUntilActive: {
            engine::GameObject* object = Lookup(step, false);
            // Tested before the frame count, so an object that turns active during the last
            // allowed frame still passes, and one already active costs no frame. A missing object
            // is waited for too.
            if (object && object->activeInHierarchy()) {
                done = true;
                return Action::Finished;
            }
            if (_frame < FramesFor(step.seconds, _dt)) {
                ++_frame;
                return Action::Step;
            }
            // A stream prints 2.5 as "2.5", where std::to_string would give "2.500000".
            std::ostringstream seconds;
            seconds << step.seconds;
            // Once time is up, an object that is missing gives the bad input code, and one that is
            // there but inactive the failed expectation code.
            if (!object) return NotFound(step, false);
            return Failure(kExitExpectationFailed, "wait-until-active failed: " + step.path.text +
                                                       " still inactive after " + seconds.str() +
                                                       " s");
        }
        case StepKind::Focus: {
            // Seen by the next frame, as a window's focus event would be.
            engine::Application::SetFocus(step.focused);
            done = true;
            return Action::Finished;
        }
        // The exit code is not touched, so it keeps its initial kExitOk.
        case StepKind::Quit: done = true; return Action::Quit;
    }
    done = true;
    return Action::Finished;
}

}  // namespace app
