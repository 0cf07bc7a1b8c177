// The interface audit: opens every screen of the game headless, in English and Chinese, at
// each screen profile, and checks what is visible the way a phone's accessibility scanner
// does. Prints one line per finding and exits 1 when there is any (2 when a screen cannot be
// opened at all).
//   uiaudit [--font FILE] [--screen NAME-PART]
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/player_prefs.h"
#include "game/content/content.h"
#include "tools/uiaudit/audit_rules.h"
#include "tools/uiaudit/screen_driver.h"
#include "tools/uiaudit/ttf_text_measure.h"
#include "tools/uiaudit/ui_snapshot.h"

#ifndef STONEFRONT_FONT_PATH
#define STONEFRONT_FONT_PATH "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

int main(int argc, char** argv) {
    std::string fontPath = STONEFRONT_FONT_PATH;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--font" && i + 1 < argc) {
            fontPath = argv[++i];
        } else if (arg == "--screen" && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: uiaudit [--font FILE] [--screen NAME-PART]\n");
            return 2;
        }
    }
    uiaudit::TtfTextMeasure measure(fontPath);
    std::string error;
    if (!measure.Open(error)) {
        std::fprintf(stderr, "uiaudit: %s\n", error.c_str());
        return 2;
    }
    // The game's own log lines are not the audit's output.
    engine::SetLogSink([](std::string_view) {});
    engine::PlayerPrefs::UseMemory();
    game::RegisterContent();

    std::vector<uiaudit::Finding> findings;
    int screens = 0;
    bool broken = false;
    for (const uiaudit::ScreenSetup& screen : uiaudit::GameScreens()) {
        if (!only.empty() && screen.name.find(only) == std::string::npos) continue;
        for (const char* language : {"EN", "ZH"}) {
            const std::string name = screen.name + " (" + language + ")";
            // The screen is opened at the first profile and then seen at each one: layouts
            // follow the screen, the state the script reached stays.
            uiaudit::ApplyProfile(uiaudit::StandardProfiles().front());
            if (!uiaudit::OpenScreen(screen, language, error)) {
                std::printf("%s: cannot be opened: %s\n", name.c_str(), error.c_str());
                broken = true;
                continue;
            }
            ++screens;
            for (const uiaudit::Profile& profile : uiaudit::StandardProfiles()) {
                uiaudit::ApplyProfile(profile);
                uiaudit::SettleFrame();
                for (auto& f : uiaudit::Audit(uiaudit::TakeSnapshot(), profile, measure, name))
                    findings.push_back(std::move(f));
            }
        }
    }
    engine::SceneManager::UnloadActive();
    engine::Engine::Shutdown();

    if (!findings.empty()) {
        std::printf("%-34s %-18s %-15s %-60s %s\n", "screen", "profile", "rule", "object", "measured");
        for (const auto& f : findings)
            std::printf("%-34s %-18s %-15s %-60s %s\n", f.screen.c_str(), f.profile.c_str(), f.rule.c_str(),
                        f.path.c_str(), f.measured.c_str());
    }
    std::printf("uiaudit: %d screens x %zu profiles, %zu findings\n", screens,
                uiaudit::StandardProfiles().size(), findings.size());
    if (broken) return 2;
    return findings.empty() ? 0 : 1;
}
