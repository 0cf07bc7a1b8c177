#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "game/content/content.h"

namespace app {
namespace {

constexpr const char* kPrefsFileName = "prefs.sqlite";

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// Opens the preference store in the data folder. A folder given on the command line that
// cannot be made is a bad option; the platform's default folder falls back to memory.
bool OpenPrefs(const Options& options) {
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    std::string dir = engine::Application::persistentDataPath();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (dir.empty() || ec || !std::filesystem::is_directory(dir, ec)) {
        engine::Log("Cannot use the data folder \"" + dir + "\"" +
                    (ec ? ": " + ec.message() : std::string()));
        if (!options.dataDir.empty()) return false;
        engine::Log("Preferences are kept in memory for this run");
        engine::PlayerPrefs::UseMemory();
        return true;
    }
    engine::PlayerPrefs::OpenFile((std::filesystem::path(dir) / kPrefsFileName).string());
    return true;
}

std::string SceneList() {
    std::string list;
    for (const auto& name : engine::SceneManager::Names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

int RunLoaded(const Options& options, std::unique_ptr<ScriptRunner> script, WindowFunction window) {
    const std::int64_t frameLimit =
        options.seconds ? ScriptRunner::FramesFor(*options.seconds, options.dt) : -1;
    std::int64_t frames = 0;

    FrameFunction frame = [&](float realDeltaTime) -> std::optional<int> {
        bool limitReached = frameLimit >= 0 && frames >= frameLimit;
        if (script && script->finished() && !options.seconds) return kExitOk;
        if (script && !script->finished()) {
            switch (script->BeforeFrame()) {
                case ScriptRunner::Action::Quit: return kExitOk;
                case ScriptRunner::Action::Fail: return script->exitCode();
                case ScriptRunner::Action::Finished:
                    if (!options.seconds) return kExitOk;
                    break;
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
            if (auto code = window(options, frame)) return *code;
            engine::Log("No window could be opened: running headless");
        } else {
            engine::Log("The window front end is not built: running headless");
        }
    }
    const float dt = static_cast<float>(options.dt);
    while (true)
        if (auto code = frame(dt)) return *code;
}

}  // namespace

int Run(const Options& options, WindowFunction window) {
    std::unique_ptr<ScriptRunner> script;
    if (!options.scriptPath.empty()) {
        ParsedScript parsed = LoadScript(options.scriptPath);
        if (!parsed.error.empty()) {
            engine::Log("Script error: " + parsed.error);
            return kExitBadInput;
        }
        script = std::make_unique<ScriptRunner>(std::move(parsed.script), options.dt);
    }

    std::uint64_t seed = options.seed ? *options.seed : ClockSeed();
    engine::Random::InitState(seed);
    engine::Log("Random seed = " + std::to_string(seed));
    if (options.size) {
        engine::Screen::width = options.size->first;
        engine::Screen::height = options.size->second;
    }

    if (!OpenPrefs(options)) return kExitBadInput;
    for (const auto& [key, value] : options.prefs) engine::PlayerPrefs::SetInt(key, value);

    game::RegisterContent();
    std::string sceneName = options.scene.empty() ? game::FirstSceneName() : options.scene;
    if (!engine::SceneManager::Has(sceneName)) {
        engine::Log("Unknown scene \"" + sceneName + "\"; the scenes are: " + SceneList());
        engine::PlayerPrefs::Close();
        return kExitBadInput;
    }
    int code = kExitBadInput;
    if (engine::SceneManager::LoadNow(sceneName))
        code = RunLoaded(options, std::move(script), window);
    engine::Engine::Shutdown();
    engine::PlayerPrefs::Close();
    return code;
}

int Main(int argc, char** argv, WindowFunction window) {
    try {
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
