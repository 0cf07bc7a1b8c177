/*
 * Brings one game screen up without a window and leaves it standing in the engine for a snapshot.
 * OpenScreen clears what the screen before it left, seeds the preferences, loads the scene, plays
 * the script frame by frame and makes the closing call. ApplyProfile only writes the engine's
 * screen values, so a SettleFrame has to follow before layouts are read. The state is the engine's
 * own and global, so one screen stands at a time.
 */
#include "tools/uiaudit/screen_driver.h"

#include "app/script.h"
#include "app/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "kit/localization.h"

namespace uiaudit {

namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr int kMaxFrames = 30 * 120;  // a script that never ends is a broken screen
constexpr int kFramesAfterCall = 20;

}  // namespace

void ApplyProfile(const Profile& profile) {
    engine::Screen::width = profile.width;
    engine::Screen::height = profile.height;
    engine::Screen::dpi = profile.dpi;
    engine::Screen::safeInsets = {profile.safeArea.left, profile.safeArea.right, profile.safeArea.top,
                                  profile.safeArea.bottom};
}

bool OpenScreen(const ScreenSetup& screen, const std::string& language, std::string& error) {
    engine::SceneManager::UnloadActive();
    engine::Time::Reset();
    engine::Input::Reset();
    // A fixed seed starts each opening from the same random state, so findings can be compared
    // between runs and languages.
    engine::Random::InitState(1);
    engine::PlayerPrefs::UseMemory();
    // Preferences and language go in before the scene loads, so its start-up code already finds
    // them.
    for (const auto& [key, value] : screen.prefs) engine::PlayerPrefs::SetInt(key, value);
    kit::Localization::SetLanguage(language);

    app::ParsedScript parsed = app::ParseScript(screen.script, screen.name);
    if (!parsed.error.empty()) {
        error = parsed.error;
        return false;
    }
    if (!engine::SceneManager::LoadNow(screen.scene)) {
        error = "no scene " + screen.scene;
        return false;
    }
    app::ScriptRunner script(std::move(parsed.script), kFrameSeconds);
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        const app::ScriptRunner::Action action = script.BeforeFrame();
        if (action == app::ScriptRunner::Action::Fail) {
            error = "the script failed at line " + std::to_string(script.currentLine());
            return false;
        }
        // Fail has returned above, so an action other than Step ends the play. finished() below
        // then tells a script that ran to its end from one cut off after 3600 frames, 120 seconds
        // of steps.
        if (action != app::ScriptRunner::Action::Step) break;
        engine::Engine::Step(static_cast<float>(kFrameSeconds));
    }
    if (!script.finished()) {
        error = "the script did not finish";
        return false;
    }
    if (screen.then) {
        screen.then();
        // Long enough for a panel's opening motion to end.
        for (int frame = 0; frame < kFramesAfterCall; ++frame) engine::Engine::Step(static_cast<float>(kFrameSeconds));
    }
    return true;
}

void SettleFrame() {
    // Real time passes, game time may stand still: a paused battle stays paused.
    engine::Engine::Step(static_cast<float>(kFrameSeconds));
}

}  // namespace uiaudit
