// The seam between the runner and the window front end (app/window/). The executable defines
// STONEFRONT_WITH_WINDOW and links the window library when it is built.
#pragma once

#include <functional>
#include <optional>

#include "app/options.h"

namespace app {

// One frame of the game: the script's input for the frame, then Engine::Step(realDeltaTime).
// Returns the run's exit code once the run is over (quit, script end, --seconds reached).
// Scripts and --seconds count frames x --dt whatever realDeltaTime is.
using FrameFunction = std::function<std::optional<int>(float realDeltaTime)>;

// Opens the window and, once per drawn frame, writes the window's input, calls `frame` and
// draws, until `frame` returns an exit code (returned) or the window is closed (0). Returns
// nothing, before running any frame, when no window can be opened: the runner goes headless.
using WindowFunction = std::optional<int> (*)(const Options& options, const FrameFunction& frame);

#ifdef STONEFRONT_WITH_WINDOW
std::optional<int> RunWindow(const Options& options, const FrameFunction& frame);
#endif

}  // namespace app
