/*
 * Builds a table of options whose callbacks write straight into the Options being returned, then
 * lets ReadCommandLine drive them. Single-valued options share Apply, which checks the text before
 * it assigns, so a refused value leaves its field as it was. Flags and the two-valued screenshot
 * options have callbacks of their own. On an error the result still holds what the options before
 * it set, so the caller has to look at `error` first.
 */
#include "app/options.h"

#include <sstream>

namespace app {

namespace {
// Inclusive. The --size message in Apply spells the number out, so the two change together.
constexpr int kMaxScreenSide = 16384;  // pixels
}  // namespace

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // Splits at the first x of either case: "1280X720" gives 1280 and 720. In "1x2x3" the rest is
    // "2x3", which ParseInt refuses, as it does the empty side of "x720".
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto width = ParseInt(text.substr(0, x));
    auto height = ParseInt(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    if (*width < 1 || *height < 1 || *width > kMaxScreenSide || *height > kMaxScreenSide)
        return std::nullopt;
    return std::pair{*width, *height};
}

namespace {

// Applies one option with its value; returns the error line, or "" when it is good.
std::string Apply(Options& o, const std::string& name, const std::string& value) {
    if (name == "--dt") {
        auto dt = ParseNumber(value);
        if (!dt || *dt < kMinFrameSeconds || *dt > kMaxFrameSeconds) {
            // A stream prints the limits in short form, 0.0001 and 1, where std::to_string would
            // give 0.000100 and 1.000000.
            std::ostringstream out;
            out << "--dt needs seconds per frame between " << kMinFrameSeconds << " and "
                << kMaxFrameSeconds << ", got \"" << value << "\"";
            return out.str();
        }
        o.dt = *dt;
    } else if (name == "--set-pref") {
        // The first '=' ends the key, so a key cannot hold one: "a=b=3" leaves "b=3", which is not
        // a whole number. The test for 0 refuses an empty key.
        auto eq = value.find('=');
        if (eq == std::string::npos || eq == 0)
            return "--set-pref needs KEY=INT, got \"" + value + "\"";
        auto number = ParseInt(value.substr(eq + 1));
        if (!number) return "--set-pref needs a whole number after '=', got \"" + value + "\"";
        // Appended rather than replaced: a key given twice is stored twice, in command-line order.
        o.prefs.emplace_back(value.substr(0, eq), *number);
    } else if (name == "--scene") {
        if (value.empty()) return "--scene needs a scene name";
        o.scene = value;
    } else if (name == "--seconds") {
        auto seconds = ParseNumber(value);
        // 0 is accepted and stored, which differs from leaving `seconds` without a value. The 1e7
        // in the message is kMaxRunSeconds written by hand.
        if (!seconds || *seconds < 0.0 || *seconds > kMaxRunSeconds)
            return "--seconds needs a number of seconds from 0 to 1e7, got \"" + value + "\"";
        o.seconds = *seconds;
    } else if (name == "--seed") {
        auto seed = ParseUnsigned64(value);
        if (!seed) return "--seed needs a whole number from 0 to 2^64-1, got \"" + value + "\"";
        o.seed = *seed;
    } else if (name == "--data-dir") {
        if (value.empty()) return "--data-dir needs a folder";
        o.dataDir = value;
    } else if (name == "--content-dir") {
        if (value.empty()) return "--content-dir needs a folder";
        o.contentDir = value;
    } else if (name == "--size") {
        auto size = ParseSize(value);
        if (!size) return "--size needs WIDTHxHEIGHT in pixels (1 to 16384), got \"" + value + "\"";
        o.size = *size;
    } else if (name == "--script") {
        if (value.empty()) return "--script needs a file";
        o.scriptPath = value;
    } else if (name == "--replay") {
        if (value.empty()) return "--replay needs a file";
        o.replayPath = value;
    }
    // A name with no branch above also ends here and counts as good, so an entry added to the list
    // in ParseOptions needs its branch too.
    return "";
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    // The callbacks below keep references into `parsed`. They run during the ReadCommandLine call,
    // while it is alive, and the table is gone once this function returns.
    Options& o = parsed.options;
    using Values = CommandLineOption::Values;
    // `target` is itself a reference, so capturing it by reference binds the callback to the
    // Options field and not to this lambda's parameter, which ends with the call.
    const auto flag = [](std::vector<std::string> names, bool& target) {
        return CommandLineOption{std::move(names), Values::None, [&target](const std::vector<std::string>&) {
                                     target = true;
                                     return std::string();
                                 }};
    };
    const auto valued = [&o](const char* name) {
        // `name` is copied as a pointer, which works because the callers pass string literals.
        // values[0] exists because ReadCommandLine reports a missing value itself before it calls
        // a Values::One callback.
        return CommandLineOption{{name}, Values::One, [&o, name](const std::vector<std::string>& values) {
                                     return Apply(o, name, values[0]);
                                 }};
    };
    std::vector<CommandLineOption> options = {
        flag({"--headless"}, o.headless), flag({"--fullscreen"}, o.fullscreen), flag({"--stats"}, o.stats),
        flag({"--help", "-h"}, o.help),
        {{"--screenshot-at"}, Values::Two,
         [&o](const std::vector<std::string>& values) -> std::string {
             // With fewer than two values `seconds` stays empty, and the test below then stops
             // before it reads values[1].
             auto seconds = values.size() == 2 ? ParseNumber(values[0]) : std::nullopt;
             if (!seconds || *seconds < 0.0 || *seconds > kMaxRunSeconds || values[1].empty())
                 return "--screenshot-at needs SECONDS (0 to 1e7) and a FILE";
             // A repeated --screenshot-at overwrites both fields, unlike --screenshot-frame, which
             // adds to a list.
             o.screenshotAtSeconds = *seconds;
             o.screenshotAtPath = values[1];
             return "";
         }},
        {{"--screenshot-frame"}, Values::Two,   // repeatable: every frame named is pictured
         [&o](const std::vector<std::string>& values) -> std::string {
             auto frame = values.size() == 2 ? ParseInt(values[0]) : std::nullopt;
             if (!frame || *frame < 1 || values[1].empty())
                 return "--screenshot-frame needs a FRAME (1 or more) and a FILE";
             o.screenshotFrames.emplace_back(*frame, values[1]);
             return "";
         }},
    };
    // These names must match the branches of Apply letter for letter.
    for (const char* name : {"--dt", "--set-pref", "--scene", "--seconds", "--seed", "--data-dir", "--content-dir",
                             "--size", "--script", "--replay"})
        options.push_back(valued(name));
    parsed.error = ReadCommandLine(options, args);
    return parsed;
}

// Written by hand, apart from the option table, so a new or changed option has to be entered here
// as well. The window options are listed in both builds; `windowBuilt` changes just the closing
// line.
std::string UsageText(bool windowBuilt) {
    std::string text =
        "Usage: stonefront [options]\n"
        "  --headless          run without a window (no drawing, no sound)\n"
        "  --dt S              seconds per frame, fixed (default 1/60)\n"
        "  --set-pref KEY=INT  store an integer preference before the first scene (repeatable)\n"
        "  --scene NAME        the scene to open (default: the game's first scene)\n"
        "  --seconds S         quit after S seconds of runner time (frames x dt)\n"
        "  --seed N            seed of the random draws (default: from the clock)\n"
        "  --data-dir DIR      folder of the saved preferences (DIR/prefs.sqlite)\n"
        "  --content-dir DIR   read the content tables (units.json, ...) from DIR instead of\n"
        "                      those built in; also the environment variable STONEFRONT_CONTENT_DIR\n"
        "  --size WxH          screen size in pixels (default 1280x720)\n"
        "  --script FILE       run an input script (see docs/automation.md)\n"
        "  --replay FILE       play back a recorded battle and print its final state digest\n"
        "  --fullscreen        open the window full screen\n"
        "  --screenshot-at S FILE  save a PNG screenshot after S seconds (window)\n"
        "  --screenshot-frame N FILE  save a PNG screenshot of frame N (window; repeatable)\n"
        "  --stats             print frames per second and draw calls once a second (window)\n"
        "  --help              this text\n"
        "Exit codes: 0 done, 1 unexpected error or bad content tables, 2 bad option, script,\n"
        "scene or object, 3 a script expectation failed.\n";
    text += windowBuilt ? "Window front end: built\n" : "Window front end: not built\n";
    return text;
}

}  // namespace app
