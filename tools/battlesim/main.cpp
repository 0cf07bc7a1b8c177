// battlesim: plays campaign battles headless with a scripted player, many times over, and
// reports win rates and battle times (see README.md, "Battle simulator").
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/replay.h"
#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "game/content/content.h"
#include "tools/battlesim/bake_ahead.h"
#include "tools/battlesim/jobs.h"
#include "tools/battlesim/output.h"
#include "tools/battlesim/progress.h"
#include "tools/battlesim/sim_options.h"
#include "tools/battlesim/sim_run.h"

namespace {

using namespace battlesim;

// Exit codes: 2 covers bad options, an unknown location and a report that could not be written.
// The literal 1 in main covers a content folder that fails to load and an uncaught exception.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 2;

// One battle to play. Its position in the plan is the run index that RunJobs hands to the
// callbacks, and results come back in the same order.
struct Planned {
    app::LocationName location;
    int run = 0;
};

// Works in stages: process-wide setup, location check, plan, forked runs, then reports. The setup
// must come before RunJobs, because each child inherits the parent's state at the moment it is
// forked.
int Simulate(const SimOptions& options) {
    // The game's log lines are kept out of the terminal unless asked for.
    engine::SetLogSink([verbose = options.verbose](std::string_view line) {
        if (verbose) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    engine::PlayerPrefs::UseMemory();
    engine::Renderer::SetFramesDrawn(false);  // as the headless game: nothing drawn, nothing posed
    game::RegisterContent();

    std::vector<app::LocationName> locations;
    if (options.all) locations = app::CampaignLocations();
    // Named locations are added after the campaign's own, and duplicates are kept: a location that
    // is named while all are selected is planned twice.
    for (const std::string& name : options.locations) locations.push_back(*app::ParseLocationName(name));
    app::CampaignLocations();   // sets up the registry so that bounds can be checked here
    for (const auto& location : locations) {
        bool known = false;
        for (const auto& campaign : app::CampaignLocations())
            known = known || (campaign.zone == location.zone && campaign.location == location.location);
        if (!known) {
            // One unknown location stops the whole simulation before any battle is played.
            std::fprintf(stderr, "battlesim: no location \"%s\" in the campaign\n",
                         app::FormatLocationName(location).c_str());
            return kExitBadInput;
        }
    }

    std::vector<Planned> plan;
    // All runs of one location come before the next location's. With 2 locations and 3 runs,
    // indexes 0-2 are the first location and 3-5 the second.
    for (const auto& location : locations)
        for (int run = 0; run < options.runs; ++run) plan.push_back({location, run});

    // Shared by play and failed, so a run that died is reported under the same location, run
    // number and seed it was started with.
    auto configFor = [&](const Planned& p) {
        RunConfig config;
        config.location = p.location;
        config.run = p.run;
        // The seed depends on the base seed and the run number but not on the location, so run 3
        // has the same seed everywhere.
        config.seed = RunSeed(options.seed, p.run);
        config.policy = options.policy;
        config.dt = options.dt;
        config.limitSeconds = options.limitSeconds;
        config.width = options.width;
        config.height = options.height;
        return config;
    };

    ProgressBar progress(static_cast<int>(plan.size()), !options.quiet);
    JobSpec spec;
    // Runs in the forked child, so changes to captured variables never reach the parent. Only the
    // returned result does, which is why the replay has to be saved here.
    spec.play = [&](int index) {
        const RunConfig config = configFor(plan[static_cast<std::size_t>(index)]);
        RunOutput output = PlayBattle(config);
        // Only the first run of the first location is recorded. A failed save is printed but
        // changes neither the result nor the exit code.
        if (index == 0 && !options.recordPath.empty()) {
            if (std::string error = app::SaveReplay(options.recordPath, output.replay); !error.empty())
                std::fprintf(stderr, "battlesim: %s\n", error.c_str());
        }
        return output.result;
    };
    // Leaves the outcome alone, since RunJobs sets it to Error.
    spec.failed = [&](int index) {
        const RunConfig config = configFor(plan[static_cast<std::size_t>(index)]);
        RunResult result;
        result.location = app::FormatLocationName(config.location);
        result.run = config.run;
        result.seed = config.seed;
        return result;
    };
    spec.finished = [&](const RunResult&) { progress.Advance(); };

    // The clock starts before BakeAhead, so the reported time and rates include that step.
    const auto start = std::chrono::steady_clock::now();
    BakeAhead(locations, options.dt);
    std::vector<RunResult> results = RunJobs(static_cast<int>(plan.size()), options.jobs, spec);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Clears the bar from the terminal before the table is printed.
    progress.Finish();

    std::vector<LocationSummary> summaries = Summarise(results);
    std::string table = FormatTable(summaries);
    std::fwrite(table.data(), 1, table.size(), stdout);
    double battleSeconds = 0.0;
    for (const RunResult& r : results) battleSeconds += r.battleSeconds;
    // The speed compares simulated with elapsed time: 100 battles of 120 s finished in 60 s give
    // 200x.
    std::printf("%zu runs in %.1f s with %d jobs: %.2f runs/s, %.0fx real time\n", results.size(),
                elapsed, options.jobs, elapsed > 0 ? results.size() / elapsed : 0.0,
                elapsed > 0 ? battleSeconds / elapsed : 0.0);

    ReportHeader header{options.policy, static_cast<unsigned long long>(options.seed), options.runs};
    int code = kExitOk;
    // An empty path means the report was not asked for. A failed write sets the exit code, but the
    // remaining reports are still attempted.
    auto write = [&](const std::string& path, const std::string& content) {
        if (path.empty()) return;
        if (std::string error = WriteFile(path, content); !error.empty()) {
            std::fprintf(stderr, "battlesim: %s\n", error.c_str());
            code = kExitBadInput;
        }
    };
    write(options.csvPath, FormatCsv(results));
    write(options.jsonPath, FormatJson(header, results, summaries));
    write(options.reportPath, FormatHtml(header, summaries));
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        ParsedSimOptions parsed = ParseSimOptions(args);
        // Help is tested before the parse error, so it is shown even when another option is wrong.
        if (parsed.options.help) {
            std::string usage = SimUsage();
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return kExitOk;
        }
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "battlesim: %s\n", parsed.error.c_str());
            return kExitBadInput;
        }
        // Checked before the game's log lines are silenced, so that the reason is seen.
        if (std::string error = app::UseContentFolder(parsed.options.contentDir); !error.empty()) {
            std::fprintf(stderr, "battlesim: %s\n", error.c_str());
            return 1;
        }
        return Simulate(parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "battlesim stopped: %s\n", e.what());
        return 1;
    }
}
