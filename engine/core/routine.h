// Routines: C++20 coroutines that wait in game time and resume in the frame's routine phase.
//
//   engine::Routine CharacterManager::GoldWarning() {
//       goldWarning->SetActive(true);
//       co_await engine::WaitForSeconds{2.0f};   // game time: stands still while paused
//       goldWarning->SetActive(false);
//   }
//   StartRoutine(GoldWarning());
//
// A routine runs at once up to its first wait when started. It belongs to the component that
// started it and stops when that component's object is deactivated or destroyed, or its scene
// unloads: its coroutine frame is then destroyed, so RAII releases what it held.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState;

// What a routine waits for. Filled in by the awaitables below; read by the scheduler.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, Child };
    RoutineWait() = default;
    explicit RoutineWait(Kind waitKind) : kind(waitKind) {}
    Kind kind = Kind::None;
    float until = 0.0f;                 // game or real time at which the wait ends
    std::function<bool()> condition;    // Kind::Until: checked each routine phase
    std::coroutine_handle<> child;      // Kind::Child: a nested routine run in place
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<> parent;   // set when this routine is awaited by another
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // The scheduler takes the coroutine over when the routine is started.
    Handle Release() { auto h = _handle; _handle = {}; return h; }
    bool Valid() const { return static_cast<bool>(_handle); }

    // `co_await Child()` inside a routine runs the child to its end, then goes on.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    void await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume() const noexcept {}

private:
    Handle _handle;
};

// Awaitables. Each records its wait in the awaiting routine's promise.
// A wait never ends in the frame it began in.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> awaiting) {
        awaiting.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
RoutineWait GameSecondsWait(float seconds);
RoutineWait RealSecondsWait(float seconds);

struct WaitForSeconds {          // game time (scaled): 0 s still waits for the next frame
    float seconds;
    WaitAwaiter operator co_await() const { return {GameSecondsWait(seconds)}; }
};
struct WaitForSecondsRealtime {  // real time: runs on while the game is paused
    float seconds;
    WaitAwaiter operator co_await() const { return {RealSecondsWait(seconds)}; }
};
struct NextFrame {               // resume in the next frame's routine phase
    WaitAwaiter operator co_await() const { return {RoutineWait(RoutineWait::Kind::NextFrame)}; }
};
struct WaitUntil {               // resume in the first routine phase where the condition holds
    std::function<bool()> condition;
    WaitAwaiter operator co_await() const {
        RoutineWait wait(RoutineWait::Kind::Until);
        wait.condition = condition;
        return {std::move(wait)};
    }
};

// Lets a component stop one routine it started. Empty when the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool Running() const { return !_state.expired(); }
    const std::weak_ptr<RoutineState>& state() const { return _state; }

private:
    std::weak_ptr<RoutineState> _state;
};

}  // namespace engine
