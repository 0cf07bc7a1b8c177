/*
 * Reads the screenshot and statistics settings from environment variables, leaving defaults where
 * a value is missing or rejected.
 */
#include "app/window/window_settings.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace app::window {

WindowSettings SettingsFromEnvironment() {
    WindowSettings settings;
    const char* at = std::getenv("STONEFRONT_SCREENSHOT_AT");
    const char* file = std::getenv("STONEFRONT_SCREENSHOT_FILE");
    if (at && *at) {
        auto seconds = ParseNumber(at);
        // The empty result is tested first, because the comparisons dereference it.
        if (!seconds || *seconds < 0.0 || *seconds > kMaxRunSeconds) {
            engine::Log(std::string("STONEFRONT_SCREENSHOT_AT needs seconds from 0 to 1e7, got \"") + at + "\"");
        } else if (!file || !*file) {
            engine::Log("STONEFRONT_SCREENSHOT_AT needs STONEFRONT_SCREENSHOT_FILE too");
        } else {
            settings.screenshotAtSeconds = *seconds;
            settings.screenshotPath = file;
        }
    }
    const char* stats = std::getenv("STONEFRONT_STATS");
    // Unset, empty and exactly "0" mean off; other text, even "00", turns the statistics on.
    settings.stats = stats && *stats && std::string(stats) != "0";
    return settings;
}

}  // namespace app::window
