/*
 * Turns the simulator's argument list into a SimOptions, or into a one-line message saying why it
 * can't. ParseSimOptions builds a table of options with a callback for each, and
 * app::ReadCommandLine matches the arguments against it. Flags set a bool directly, while options
 * with a value go through Apply, which checks the text and stores the result. An empty string
 * means success throughout, so the first message that isn't empty ends the parse.
 */
#include "tools/battlesim/sim_options.h"

#include <optional>
#include <utility>

#include "app/command_line.h"
#include "app/options.h"
#include "app/replay.h"
#include "tools/battlesim/policy.h"

namespace battlesim {
namespace {

// Returns an empty string on success. Each branch stores its value after the check has passed, so
// a refused option leaves its field as it was.
std::string Apply(SimOptions& o, const std::string& name, const std::string& value) {
    if (name == "--location") {
        // The parse here tests the name, and the text itself is kept. Repeating the option
        // appends, so naming one location twice lists it twice.
        if (!app::ParseLocationName(value))
            return "--location needs ZONE_LOCATION (such as 2_3) or endless, got \"" + value + "\"";
        o.locations.push_back(value);
    } else if (name == "--runs") {
        auto runs = app::ParseInt(value);
        // The optional is tested before it is read. The message spells the limits out as text, so
        // a change to kMaxRuns has to be made there too.
        if (!runs || *runs < 1 || *runs > kMaxRuns)
            return "--runs needs a whole number from 1 to 1000000, got \"" + value + "\"";
        o.runs = *runs;
    } else if (name == "--policy") {
        // A policy is built just to learn whether the name is known, then dropped; the options
        // keep the name.
        if (!MakePolicy(value)) {
            std::string names;
            for (const auto& n : PolicyNames()) names += (names.empty() ? "" : ", ") + n;
            return "unknown policy \"" + value + "\"; the policies are: " + names;
        }
        o.policy = value;
    } else if (name == "--seed") {
        auto seed = app::ParseUnsigned64(value);
        // 0 is a valid seed, so the test is on the optional and not on the number.
        if (!seed) return "--seed needs a whole number from 0 to 2^64-1, got \"" + value + "\"";
        o.seed = *seed;
    } else if (name == "--jobs") {
        auto jobs = app::ParseInt(value);
        if (!jobs || *jobs < 1 || *jobs > kMaxJobs)
            return "--jobs needs a whole number from 1 to 256, got \"" + value + "\"";
        o.jobs = *jobs;
    } else if (name == "--dt") {
        auto dt = app::ParseNumber(value);
        // The lower bound is a constant shared with the app, but the message writes it out as a
        // number. Change both together.
        if (!dt || *dt < app::kMinFrameSeconds || *dt > 0.1)
            return "--dt needs seconds per frame from 0.0001 to 0.1, got \"" + value + "\"";
        o.dt = *dt;
    } else if (name == "--size") {
        auto size = app::ParseSize(value);
        if (!size) return "--size needs WIDTHxHEIGHT in pixels (1 to 16384), got \"" + value + "\"";
        o.width = size->first;
        o.height = size->second;
    } else if (name == "--limit") {
        auto limit = app::ParseNumber(value);
        if (!limit || *limit <= 0.0 || *limit > 1.0e6)
            return "--limit needs seconds above 0 and at most 1e6, got \"" + value + "\"";
        o.limitSeconds = *limit;
    } else {
        // Every name without a branch above ends up here. A new option with a value needs its own
        // branch or line, or it would be accepted without effect.
        if (name == "--content-dir") {
            if (value.empty()) return "--content-dir needs a folder";
            o.contentDir = value;
            return "";
        }
        // One check serves the four file options below, which is why --content-dir returns before
        // it with its own wording.
        if (value.empty()) return name + " needs a file";
        if (name == "--csv") o.csvPath = value;
        if (name == "--json") o.jsonPath = value;
        if (name == "--report") o.reportPath = value;
        if (name == "--record") o.recordPath = value;
    }
    return "";
}

}  // namespace

ParsedSimOptions ParseSimOptions(const std::vector<std::string>& args) {
    ParsedSimOptions parsed;
    // The callbacks below write through this reference and through pointers to its fields, so
    // `parsed` has to outlive the table that holds them.
    SimOptions& o = parsed.options;
    using Values = app::CommandLineOption::Values;
    std::vector<app::CommandLineOption> options;
    // `target` is captured by value because the pair it comes from lasts for one pass of the loop,
    // while the callback runs later.
    for (auto [names, target] : {std::pair{std::vector<std::string>{"--all"}, &o.all},
                                 std::pair{std::vector<std::string>{"--quiet"}, &o.quiet},
                                 std::pair{std::vector<std::string>{"--verbose"}, &o.verbose},
                                 std::pair{std::vector<std::string>{"--help", "-h"}, &o.help}})
        options.push_back({names, Values::None, [target](const std::vector<std::string>&) {
                               *target = true;
                               return std::string();
                           }});
    // `name` points to a string literal, which lasts as long as the program, so the callback may
    // keep the pointer. Values::One is what allows it to read values[0].
    for (const char* name : {"--location", "--runs", "--policy", "--seed", "--jobs", "--dt", "--limit", "--csv",
                             "--json", "--report", "--record", "--content-dir", "--size"})
        options.push_back({{name}, Values::One, [&o, name](const std::vector<std::string>& values) {
                               return Apply(o, name, values[0]);
                           }});
    parsed.error = app::ReadCommandLine(options, args);
    if (!parsed.error.empty()) return parsed;
    // Checked after a good read, so it can't replace an earlier message. Asking for help needs no
    // location, and giving both --all and --location passes.
    if (!o.help && !o.all && o.locations.empty())
        parsed.error = "name a location with --location Z_L (or endless), or use --all";
    return parsed;
}

// The defaults are plain text here and have to be kept in step with the initial values in
// SimOptions.
std::string SimUsage() {
    return "Usage: battlesim (--location Z_L | --all) [options]\n"
           "  --location Z_L   a location to play (repeatable); endless: the endless record\n"
           "  --all            every location of the campaign, then the endless record\n"
           "  --runs N         battles per location (default 20)\n"
           "  --policy NAME    idle, rush, economy or balanced (default balanced)\n"
           "  --seed N         the simulator's seed; each run's seed comes from it and the run's\n"
           "                   index (default 1)\n"
           "  --jobs J         battles played at once, one process each (default 1)\n"
           "  --dt S           seconds per frame (default 1/30)\n"
           "  --size WxH       the screen the scripted player taps on (default 1280x720)\n"
           "  --limit S        seconds of battle before a run counts as timed out (default 900)\n"
           "  --csv FILE       every run as CSV\n"
           "  --json FILE      every run and the summaries as JSON\n"
           "  --report FILE    an HTML page with charts\n"
           "  --record FILE    save the first run of the first location as a replay\n"
           "                   (play it with: stonefront --replay FILE)\n"
           "  --content-dir DIR  read the content tables from DIR instead of those built in;\n"
           "                   also the environment variable STONEFRONT_CONTENT_DIR\n"
           "  --quiet          no progress bar\n"
           "  --verbose        the game's log lines on standard error\n"
           "Exit codes: 0 done, 1 unexpected error or bad content tables, 2 bad option or file.\n";
}

}  // namespace battlesim
