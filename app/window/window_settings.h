// What the window does besides playing: a screenshot at a moment of real time, the frame
// statistics line. Read from the command line's options when they carry these fields
// (screenshotAtSeconds, screenshotAtPath, stats), else from the environment:
// STONEFRONT_SCREENSHOT_AT=SECONDS, STONEFRONT_SCREENSHOT_FILE=FILE, STONEFRONT_STATS=1.
#pragma once

#include <optional>
#include <string>

#include "app/options.h"

namespace app::window {

struct WindowSettings {
    std::optional<double> screenshotAtSeconds;  // real seconds since the first frame
    std::string screenshotPath;
    bool stats = false;
};

// From the environment alone (bad values are one log line each and ignored).
WindowSettings SettingsFromEnvironment();

template <class O> WindowSettings SettingsFrom(const O& options) {
    WindowSettings settings = SettingsFromEnvironment();
    if constexpr (requires { options.screenshotAtSeconds; options.screenshotAtPath; }) {
        if (options.screenshotAtSeconds) {
            settings.screenshotAtSeconds = options.screenshotAtSeconds;
            settings.screenshotPath = options.screenshotAtPath;
        }
    }
    if constexpr (requires { options.stats; }) settings.stats = settings.stats || options.stats;
    return settings;
}

}  // namespace app::window
