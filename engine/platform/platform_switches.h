// The platform's analytics and performance-reporting switches. They gate nothing in the
// engine (no data leaves the device); the game's consent flow sets them and reads them back.
#pragma once

namespace engine {

struct PlatformSwitches {
    static inline bool analyticsEnabled = true;
    static inline bool performanceReportingEnabled = true;
    static inline bool limitUserTracking = false;
    static inline bool deviceStatsEnabled = true;
};

}  // namespace engine
