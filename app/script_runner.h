// Plays an input script against the running game, frame by frame. Before each frame the
// runner calls BeforeFrame: steps that take no time (print, expect, ...) run at once, and a
// step that takes frames (wait, tap, drag, key, hold, wait-until-active) writes this frame's
// input and returns Step. Durations count the runner's frames x dt, not game time, so that
// waits go on while the game is paused (time scale 0).
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "app/script.h"

namespace app {

// Exit codes of a run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadContent = 1;         // a designer's content folder is missing or bad
inline constexpr int kExitBadInput = 2;           // bad option, script line, scene or object
inline constexpr int kExitExpectationFailed = 3;  // an expect* or wait-until-active failed

class ScriptRunner {
public:
    enum class Action {
        Step,      // run one frame with the input written
        Quit,      // the script's quit: end the run, exit code 0
        Fail,      // end the run with exitCode() (the reason is logged)
        Finished,  // no steps left
    };

    ScriptRunner(Script script, double frameSeconds);

    Action BeforeFrame();
    int exitCode() const { return _exitCode; }
    bool finished() const { return _index >= _script.steps.size(); }
    // The line of the step that ran last: after Step, the one that wrote this frame's input.
    int currentLine() const { return _line; }

    // Whole frames a duration takes: the smallest count whose frames x dt reach it.
    static std::int64_t FramesFor(double seconds, double frameSeconds);

private:
    Action RunStep(const ScriptStep& step, bool& done);
    Action Failure(int code, const std::string& message);
    Action NotFound(const ScriptStep& step, bool activeOnly);
    std::string Where(const ScriptStep& step) const;  // "<file>:<line>: "
    void Advance();

    Script _script;
    double _dt;
    std::size_t _index = 0;
    std::int64_t _frame = 0;    // frames the current step has run
    glm::vec2 _tapPoint{0.0f};  // where the pointer of a tap or drag was last frame
    int _exitCode = kExitOk;
    int _line = 0;
};

}  // namespace app
