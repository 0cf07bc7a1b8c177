/*
 * Hands event names to the observer, if one is set; setting the flag first stops an observer's
 * nested Init.
 */
#include "game/services/analytics_integration.h"

namespace game {

void AnalyticsIntegration::Init() {
    if (_inited) return;
    _inited = true;
    LogEvent("Started App");
}

void AnalyticsIntegration::LogEvent(const std::string& eventName) {
    if (observer) observer(eventName);
}

void AnalyticsIntegration::ResetForTests() {
    _inited = false;
    observer = nullptr;
}

}  // namespace game
