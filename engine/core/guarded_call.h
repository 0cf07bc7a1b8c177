// Runs one callback of a component; an exception ends only that callback and becomes one log
// line, so a fault in one behaviour never stops the frame.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

template <class F>
void GuardedCall(std::string_view callbackName, const std::string& objectName, F&& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        Log(std::string("Exception in ") + std::string(callbackName) + " of '" + objectName +
            "': " + error.what());
    } catch (...) {
        Log(std::string("Exception in ") + std::string(callbackName) + " of '" + objectName +
            "': unknown error");
    }
}

}  // namespace engine
