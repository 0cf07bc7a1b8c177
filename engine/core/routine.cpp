#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

// A routine not yet started, or a child awaited inside a parent, is owned here: destroying the
// parent's frame destroys the child's through this destructor.
Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    _handle.promise().parent = awaiting;
    RoutineWait wait(RoutineWait::Kind::Child);
    wait.child = _handle;
    awaiting.promise().wait = std::move(wait);
}

RoutineWait GameSecondsWait(float seconds) {
    RoutineWait wait(RoutineWait::Kind::GameSeconds);
    wait.until = Time::time + seconds;
    return wait;
}

RoutineWait RealSecondsWait(float seconds) {
    RoutineWait wait(RoutineWait::Kind::RealSeconds);
    wait.until = Time::unscaledTime + seconds;
    return wait;
}

}  // namespace engine
