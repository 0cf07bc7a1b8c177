/*
 * Turns the command line into one run of the game and its exit code. Main parses the arguments and
 * catches exceptions. Run switches in the content tables and reads the script or replay file, so a
 * bad input ends the run before preferences or scenes are touched. RunWith then sets the seed, the
 * screen size, the preferences and the registered content. RunFrames builds the first scene and
 * advances the engine through one frame function, which the window front end or the headless loop
 * calls until it yields an exit code. A replay supplies its own time step, screen size and scene,
 * and cannot be combined with a script.
 */
#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/replay.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "game/battle/state_digest.h"
#include "game/content/content.h"
#include "game/content/content_check.h"
#include "kit/content_tables.h"

namespace app {
namespace {

constexpr const char* kPrefsFileName = "prefs.sqlite";

// The seed of a run without --seed. RunWith logs whichever seed it uses, so that a run can be
// repeated with the same draws.
std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// Opens the preference store in the data folder. A folder given on the command line that
// cannot be made is a bad option; the platform's default folder falls back to memory.
bool OpenPrefs(const Options& options) {
    // Set before the path is read back below, so that the checks apply to the folder given on the
    // command line.
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    std::string dir = engine::Application::persistentDataPath();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // The order matters: is_directory writes to the same ec, so it runs only when creation
    // reported no error. A creation error is thus still there for the log line.
    if (dir.empty() || ec || !std::filesystem::is_directory(dir, ec)) {
        engine::Log("Cannot use the data folder \"" + dir + "\"" +
                    (ec ? ": " + ec.message() : std::string()));
        // False makes RunWith end with kExitBadInput. Only the default folder may fall back to
        // memory; someone who named a folder expects the data to be there.
        if (!options.dataDir.empty()) return false;
        engine::Log("Preferences are kept in memory for this run");
        engine::PlayerPrefs::UseMemory();
        return true;
    }
    engine::PlayerPrefs::OpenFile((std::filesystem::path(dir) / kPrefsFileName).string());
    return true;
}

// Joins the registered names for the unknown scene message, with a comma before every name but the
// first: "A, B, C".
std::string SceneList() {
    std::string list;
    for (const auto& name : engine::SceneManager::Names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// The end of a replay: the final state digest, checked against the recording when it has one.
int FinishReplay(const ReplayPlayer& replay, std::int64_t frames) {
    // Read right after the last step, with no further engine step in between, so outcome and
    // digest describe the state that the frame count belongs to.
    const std::string outcome = BattleOutcomeName();
    const std::uint64_t digest = game::StateDigest(game::CaptureBattleSnapshot());
    engine::Log("Replay end: frame " + std::to_string(frames) + ", outcome " + outcome +
                ", digest " + game::FormatDigest(digest));
    const auto& recorded = replay.replay().end;
    // Without a recorded end there is nothing to compare: the digest is logged and the run passes.
    if (!recorded) return kExitOk;
    // All three must agree. The same digest reached on another frame still counts as a difference.
    if (recorded->frame == frames && recorded->outcome == outcome && recorded->digest == digest) {
        engine::Log("Replay matches the recording");
        return kExitOk;
    }
    engine::Log("Replay differs from the recording: frame " + std::to_string(recorded->frame) +
                ", outcome " + recorded->outcome + ", digest " + game::FormatDigest(recorded->digest));
    return kExitExpectationFailed;
}

// The first scene is built inside the first frame call, not before the window opens: the
// window installs its sound backend first, so sounds that scene starts on waking are heard.
int RunFrames(const Options& options, const std::string& firstScene,
              std::unique_ptr<ScriptRunner> script, std::unique_ptr<ReplayPlayer> replay,
              WindowFunction window) {
    // -1 marks a run without --seconds; the limit test below asks for >= 0 first, so such a run
    // never reaches it.
    const std::int64_t frameLimit =
        options.seconds ? ScriptRunner::FramesFor(*options.seconds, options.dt) : -1;
    std::int64_t frames = 0;
    bool loaded = false;

    // Runs one frame: no value means go on, a value is the exit code. It keeps its state in the
    // locals captured by reference, so it must not be called after RunFrames returns. Window and
    // headless loop share it, and therefore also the frame count and the script's progress.
    FrameFunction frame = [&](float realDeltaTime) -> std::optional<int> {
        if (!loaded) {
            loaded = true;
            if (replay) {
                const Replay& r = replay->replay();
                // The dereference needs a location name that ParseLocationName accepts. The
                // replay's own seed goes in here, so the seed RunWith set earlier does not decide
                // the battle's draws.
                std::string error = StartReplayBattle(*ParseLocationName(r.location), r.seed);
                if (!error.empty()) {
                    engine::Log("Replay error: " + options.replayPath + ": " + error);
                    return kExitBadInput;
                }
            } else if (!engine::SceneManager::LoadNow(firstScene)) {
                return kExitBadInput;
            }
        }
        if (replay) {
            // A replay runs the recording's fixed step even in the window, so that it plays
            // the same frames the recording did.
            if (BattleDecided() || frames >= replay->limitFrames()) return FinishReplay(*replay, frames);
            replay->BeforeFrame(frames);
            engine::Engine::Step(static_cast<float>(replay->replay().dt));
            ++frames;
            return std::nullopt;
        }
        // With a limit of 60, steps run while frames is 0 to 59 and the next call sees the limit.
        // It is only noted here, because the script still gets its turn: checks that need no
        // further frame can then complete.
        bool limitReached = frameLimit >= 0 && frames >= frameLimit;
        // A finished script ends the run unless --seconds asks for the game to go on until the
        // limit.
        if (script && script->finished() && !options.seconds) return kExitOk;
        if (script && !script->finished()) {
            switch (script->BeforeFrame()) {
                case ScriptRunner::Action::Quit: return kExitOk;
                case ScriptRunner::Action::Fail: return script->exitCode();
                case ScriptRunner::Action::Finished:
                    if (!options.seconds) return kExitOk;
                    break;
                // The script needs another engine frame before it can go on.
                case ScriptRunner::Action::Step:
                    if (limitReached) {
                        // Ending here would skip the script's remaining checks: not a pass.
                        engine::Log("The run reached --seconds with the script still at line " +
                                    std::to_string(script->currentLine()));
                        return kExitExpectationFailed;
                    }
                    break;
            }
        }
        if (limitReached) return kExitOk;
        engine::Engine::Step(realDeltaTime);
        ++frames;
        if (engine::Application::quitRequested()) {
            if (script && !script->finished())
                engine::Log("The game quit with the script still at line " +
                            std::to_string(script->currentLine()));
            return kExitOk;
        }
        return std::nullopt;
    };

    if (!options.headless) {
        if (window) {
            // An empty result means that no window opened; the run then falls through to the
            // headless loop instead of failing.
            if (auto code = window(options, frame)) return *code;
            engine::Log("No window could be opened: running headless");
        } else {
            engine::Log("The window front end is not built: running headless");
        }
    }
    engine::Renderer::SetFramesDrawn(false);   // headless: nothing is drawn, so nothing is posed
    const float dt = static_cast<float>(options.dt);
    // Runs without waiting for real time, each frame advancing the game by the same dt. Only an
    // exit code from the frame function ends it.
    while (true)
        if (auto code = frame(dt)) return *code;
}

// Runs with the options in force, after the script and the replay (if any) have been read.
int RunWith(const Options& options, std::unique_ptr<ScriptRunner> script,
            std::unique_ptr<ReplayPlayer> replay, WindowFunction window);

}  // namespace

std::string UseContentFolder(const std::string& option) {
    std::string folder = option;
    if (folder.empty())
        if (const char* variable = std::getenv(kit::ContentTables::kFolderVariable)) folder = variable;
    if (folder.empty()) return "";
    std::string error;
    // UseFolder puts the folder's tables in force before they are checked, since
    // ContentTableProblems looks at the tables in use. That is why a problem found below has to
    // switch back to the built-in ones.
    if (!kit::ContentTables::UseFolder(folder, error)) return error;
    const auto problems = game::ContentTableProblems();
    if (!problems.empty()) {
        kit::ContentTables::UseBuiltIn();
        return "Content table invalid: " + problems.front();
    }
    engine::Log("Content tables read from " + folder);
    return "";
}

int Run(const Options& options, WindowFunction window) {
    // Comes first, so bad content gives kExitBadContent even when the script or replay is bad too.
    if (std::string error = UseContentFolder(options.contentDir); !error.empty()) {
        engine::Log(error);
        return kExitBadContent;
    }
    std::unique_ptr<ScriptRunner> script;
    if (!options.scriptPath.empty()) {
        ParsedScript parsed = LoadScript(options.scriptPath);
        if (!parsed.error.empty()) {
            engine::Log("Script error: " + parsed.error);
            return kExitBadInput;
        }
        script = std::make_unique<ScriptRunner>(std::move(parsed.script), options.dt);
    }

    std::unique_ptr<ReplayPlayer> replay;
    // A copy, because the replay's values take precedence over those from the command line.
    Options effective = options;
    if (!options.replayPath.empty()) {
        if (script) {
            engine::Log("--replay and --script cannot be used together");
            return kExitBadInput;
        }
        ParsedReplay parsed = LoadReplay(options.replayPath);
        if (!parsed.error.empty()) {
            engine::Log("Replay error: " + parsed.error);
            return kExitBadInput;
        }
        // These fields must be taken before parsed.replay is moved into the player below.
        effective.dt = parsed.replay.dt;
        effective.size = std::pair{parsed.replay.width, parsed.replay.height};
        // RunWith checks that this scene is registered, but RunFrames leaves building it to
        // StartReplayBattle.
        effective.scene = "Game";
        replay = std::make_unique<ReplayPlayer>(std::move(parsed.replay));
    }
    return RunWith(effective, std::move(script), std::move(replay), window);
}

namespace {

int RunWith(const Options& options, std::unique_ptr<ScriptRunner> script,
            std::unique_ptr<ReplayPlayer> replay, WindowFunction window) {
    std::uint64_t seed = options.seed ? *options.seed : ClockSeed();
    engine::Random::InitState(seed);
    engine::Log("Random seed = " + std::to_string(seed));
    if (options.size) {
        engine::Screen::width = options.size->first;
        engine::Screen::height = options.size->second;
    }

    if (replay) {
        // A replay starts from fresh preferences, as the recording did, and never touches the
        // saved game (a won battle would otherwise mark its location completed).
        engine::PlayerPrefs::UseMemory();
        if (!options.prefs.empty()) engine::Log("--set-pref is ignored with --replay");
    } else {
        if (!OpenPrefs(options)) return kExitBadInput;
        // Written after the store is open and before the first scene is built, so that scene
        // already finds the values.
        for (const auto& [key, value] : options.prefs) engine::PlayerPrefs::SetInt(key, value);
    }

    // Must precede the scene name lookups below, which ask about registered content.
    game::RegisterContent();
    std::string sceneName = options.scene.empty() ? game::FirstSceneName() : options.scene;
    if (!engine::SceneManager::Has(sceneName)) {
        engine::Log("Unknown scene \"" + sceneName + "\"; the scenes are: " + SceneList());
        engine::PlayerPrefs::Close();
        return kExitBadInput;
    }
    const int code = RunFrames(options, sceneName, std::move(script), std::move(replay), window);
    // Shutdown comes before Close, so the preference store stays open while the engine is torn
    // down.
    engine::Engine::Shutdown();
    engine::PlayerPrefs::Close();
    return code;
}

}  // namespace

int Main(int argc, char** argv, WindowFunction window) {
    try {
        // Skips the program name. With argc 0 there is none, and starting at argv + 1 would put
        // the start of the range past its end.
        std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        ParsedOptions parsed = ParseOptions(args);
        if (!parsed.error.empty()) {
            engine::Log(parsed.error);
            return kExitBadInput;
        }
        if (parsed.options.help) {
            std::string usage = UsageText(window != nullptr);
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return kExitOk;
        }
        return Run(parsed.options, window);
    } catch (const std::exception& e) {
        engine::Log(std::string("Stonefront stopped: ") + e.what());
        return 1;
    }
}

}  // namespace app
