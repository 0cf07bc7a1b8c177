// The game executable's command line: what to run, how and where it keeps its data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"   // the number parsers, shared with the script parser

namespace app {

struct Options {
    bool headless = false;
    double dt = 1.0 / 60.0;                          // seconds per frame of the runner
    std::vector<std::pair<std::string, int>> prefs;  // --set-pref, in command-line order
    std::string scene;                               // empty: the game's first scene
    std::optional<double> seconds;                   // runner time (frames x dt) to run
    std::optional<std::uint64_t> seed;               // none: drawn from the clock
    std::string dataDir;                             // empty: the platform's data folder
    std::string contentDir;   // empty: the tables compiled in (or STONEFRONT_CONTENT_DIR)
    std::optional<std::pair<int, int>> size;         // screen width and height, pixels
    std::string scriptPath;
    std::string replayPath;   // play back a recorded battle (app/replay.h) instead of a scene
    bool fullscreen = false;
    // Window only: one screenshot after this many seconds of real time, saved to the path.
    std::optional<double> screenshotAtSeconds;
    std::string screenshotAtPath;
    // Window only: screenshots of given frames (counted from the first, as --seconds counts),
    // so that a replay, which runs a fixed step, is pictured at the same moments every time.
    std::vector<std::pair<std::int64_t, std::string>> screenshotFrames;
    bool stats = false;   // window only: frames per second and draw calls once a second
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // one plain line when the command line is bad; empty otherwise
};

inline constexpr double kMinFrameSeconds = 0.0001;
inline constexpr double kMaxFrameSeconds = 1.0;
inline constexpr double kMaxRunSeconds = 1.0e7;  // also bounds every script duration

// Every argument after the program name. "--name value" and "--name=value" are both accepted;
// a later occurrence of a single-valued option replaces an earlier one.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// The --help text: every option, one a line.
std::string UsageText(bool windowBuilt);

// WIDTHxHEIGHT in pixels, 1 to 16384 each (the simulator's --size too).
std::optional<std::pair<int, int>> ParseSize(const std::string& text);

}  // namespace app
