// What the window does besides playing: a screenshot at a moment of real time, screenshots of
// given frames, the frame statistics line. Read from the command line's options when they carry these fields
// (screenshotAtSeconds, screenshotAtPath, stats), else from the environment:
// STONEFRONT_SCREENSHOT_AT=SECONDS, STONEFRONT_SCREENSHOT_FILE=FILE, STONEFRONT_STATS=1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"

namespace app::window {

struct WindowSettings {
    std::optional<double> screenshotAtSeconds;  // real seconds since the first frame
    std::string screenshotPath;
    std::vector<std::pair<std::int64_t, std::string>> screenshotFrames;   // frame, file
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
    if constexpr (requires { options.screenshotFrames; }) settings.screenshotFrames = options.screenshotFrames;
    if constexpr (requires { options.stats; }) settings.stats = settings.stats || options.stats;
    return settings;
}

}  // namespace app::window
