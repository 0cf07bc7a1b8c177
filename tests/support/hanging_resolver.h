// A stand-in name resolver that does not answer until it is released, like a resolver whose
// server never replies. While one lives, every web request's host waits in it on the network
// thread. Releasing (or destroying) it answers "no address" and gives resolution back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/net/web_request.h"

namespace stonefront::testing {

class HangingResolver {
public:
    HangingResolver() : _state(std::make_shared<State>()) {
        // The state is shared: the network thread may still be inside the call when this
        // object is gone.
        engine::WebRequest::SetResolver([state = _state](const std::string&) {
            std::unique_lock lock(state->mutex);
            ++state->waiting;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->released; });
            --state->waiting;
            return std::string();
        });
    }
    ~HangingResolver() {
        Release();
        engine::WebRequest::SetResolver({});
    }
    HangingResolver(const HangingResolver&) = delete;
    HangingResolver& operator=(const HangingResolver&) = delete;

    // True once a host is waiting for its answer (bounded wait, so a test cannot hang here).
    bool WaitUntilAsked(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(_state->mutex);
        return _state->changed.wait_for(lock, limit, [&] { return _state->waiting > 0; });
    }
    bool hanging() const {
        std::lock_guard lock(_state->mutex);
        return _state->waiting > 0;
    }
    void Release() {
        std::lock_guard lock(_state->mutex);
        _state->released = true;
        _state->changed.notify_all();
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        int waiting = 0;
        bool released = false;
    };
    std::shared_ptr<State> _state;
};

}  // namespace stonefront::testing
