// The platform's analytics and performance-reporting switches. They gate nothing in the
// engine (no data leaves the device); the game's consent flow sets them and reads them back.
#pragma once

namespace engine {

struct PlatformSwitches {
    static inline bool analyticsEnabled = true;
    static inline bool analyticsInitializeOnStartup = true;   // read by the next app start
    static inline bool performanceReportingEnabled = true;
    static inline bool limitUserTracking = false;
    static inline bool deviceStatsEnabled = true;

    // Back to the platform's defaults (tests).
    static void ResetForTests() {
        analyticsEnabled = true;
        analyticsInitializeOnStartup = true;
        performanceReportingEnabled = true;
        limitUserTracking = false;
        deviceStatsEnabled = true;
    }
};

}  // namespace engine
