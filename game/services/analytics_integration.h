// The facade through which the game reports analytics events. It is a sink: events are
// accepted and dropped, so nothing leaves the device. Tests may watch what was reported.
#pragma once

#include <functional>
#include <string>

namespace game {

class AnalyticsIntegration {
public:
    AnalyticsIntegration() = delete;

    // The first call marks the facade initialised and reports "Started App"; later calls
    // do nothing.
    static void Init();
    static void LogEvent(const std::string& eventName);
    static bool inited() { return _inited; }
    // Back to the state of a fresh start, so that "Started App" is reported again (tests).
    static void ResetForTests();

    // Sees every reported event (tests); unset in the game.
    static inline std::function<void(const std::string&)> observer;

private:
    static inline bool _inited = false;
};

}  // namespace game
