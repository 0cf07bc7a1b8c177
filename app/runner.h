// The game executable's run: options, data folder, preferences, content, the first scene and
// the frame loop, headless or in the window front end.
#pragma once

#include "app/front_end.h"
#include "app/options.h"

namespace app {

// Parses the command line and runs; returns the process exit code. `window` is the window
// front end, or null when it is not built.
int Main(int argc, char** argv, WindowFunction window);

// Runs with parsed options (see docs/automation.md for exit codes).
int Run(const Options& options, WindowFunction window);

// Reads the content tables from a designer's folder from now on: `option` (--content-dir),
// else the STONEFRONT_CONTENT_DIR environment variable; neither keeps the compiled-in tables.
// Returns "" or the one line why the folder cannot be played (missing, a table lacking or
// invalid), in which case the compiled-in tables stay.
std::string UseContentFolder(const std::string& option);

}  // namespace app
