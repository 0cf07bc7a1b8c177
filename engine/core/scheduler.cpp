/*
 * Keeps delayed calls and coroutine routines in two lists and runs whatever has come due. RunDue
 * collects the due entries of both, sorts them by due time and then by a sequence number the lists
 * share, and runs them last, so user code may add, cancel or stop entries meanwhile. Advance does
 * all resuming, for the first stretch in StartRoutine and for later ones in RunDue. Cancelling and
 * stopping set a flag as well as erasing, because the sorted batch may still hold the entry.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Float game time drifts by a few ulps over a frame sequence; a wait that is due "at" a time
// must not slip a frame because of it.
constexpr float kDueTolerance = 1e-4f;

// Owns the coroutine frames of one routine through root. The owner and object pointers are
// compared but not followed, and ownerName is a copy, so logging needs neither of them.
struct RoutineState {
    const Component* owner = nullptr;
    const GameObject* object = nullptr;
    std::string ownerName;
    Routine::Handle root;
    Routine::Handle current;   // the innermost routine being run (root or a nested child)
    long suspendFrame = 0;
    long sequence = 0;
    bool running = false;
    bool stopped = false;

    ~RoutineState() {
        // Destroying the root frame destroys the nested children it holds, running RAII.
        if (root) root.destroy();
    }
};

struct InvokeItem {
    const Component* owner = nullptr;
    std::string ownerName;
    std::function<void()> call;
    float dueTime = 0.0f;
    std::string key;
    long setFrame = 0;
    long sequence = 0;
    bool done = false;
};

struct Scheduler::Impl {
    std::vector<std::shared_ptr<InvokeItem>> invokes;
    std::vector<std::shared_ptr<RoutineState>> routines;
    long nextSequence = 0;

    void Advance(const std::shared_ptr<RoutineState>& state);
    bool IsDue(const RoutineState& state) const;
    void Remove(const std::shared_ptr<RoutineState>& state);
};

Scheduler::Scheduler() : _impl(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() {
    // Frames are destroyed here, in start order; a routine's RAII may still read its objects.
    _impl->routines.clear();
    _impl->invokes.clear();
}

void Scheduler::ScheduleInvoke(Component& owner, std::function<void()> call, float dueGameTime,
                               std::string key) {
    auto item = std::make_shared<InvokeItem>();
    item->owner = &owner;
    item->ownerName = owner.gameObject().name();
    item->call = std::move(call);
    item->dueTime = dueGameTime;
    item->key = std::move(key);
    item->setFrame = Time::frameCount;
    item->sequence = _impl->nextSequence++;
    _impl->invokes.push_back(std::move(item));
}

void Scheduler::CancelInvokes(const Component& owner) {
    for (auto& item : _impl->invokes)
        if (item->owner == &owner) item->done = true;
    std::erase_if(_impl->invokes, [](const auto& item) { return item->done; });
}

void Scheduler::CancelInvokes(const Component& owner, const std::string& key) {
    for (auto& item : _impl->invokes)
        if (item->owner == &owner && item->key == key) item->done = true;
    std::erase_if(_impl->invokes, [](const auto& item) { return item->done; });
}

bool Scheduler::IsInvoking(const Component& owner) const {
    return std::any_of(_impl->invokes.begin(), _impl->invokes.end(),
                       [&](const auto& item) { return item->owner == &owner && !item->done; });
}

RoutineHandle Scheduler::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->owner = &owner;
    state->object = &owner.gameObject();
    state->ownerName = owner.gameObject().name();
    state->root = routine.Release();
    state->current = state->root;
    state->sequence = _impl->nextSequence++;
    // Listed before the first Advance, so that StopRoutines called from the routine's own first
    // stretch finds it.
    _impl->routines.push_back(state);
    RoutineHandle handle(state);
    _impl->Advance(state);   // runs at once up to its first wait
    return handle;
}

void Scheduler::Impl::Remove(const std::shared_ptr<RoutineState>& state) {
    state->stopped = true;
    if (state->running) return;   // the frame is running now: Advance removes it when it yields
    std::erase(routines, state);
}

void Scheduler::StopRoutine(const RoutineHandle& handle) {
    if (auto state = handle.state().lock()) _impl->Remove(state);
}

void Scheduler::StopRoutines(const Component& owner) {
    // Remove erases from the live list, so the loop walks a copy, which also puts off destroying
    // the frames until the loop is over.
    auto snapshot = _impl->routines;
    for (auto& state : snapshot)
        if (state->owner == &owner) _impl->Remove(state);
}

void Scheduler::StopRoutines(const GameObject& object) {
    auto snapshot = _impl->routines;
    for (auto& state : snapshot)
        if (state->object == &object) _impl->Remove(state);
}

int Scheduler::RoutineCount() const {
    return static_cast<int>(std::count_if(_impl->routines.begin(), _impl->routines.end(),
                                          [](const auto& s) { return !s->stopped; }));
}

// Resumes the innermost routine until one waits, the root ends, an exception escapes or the
// routine is stopped. If the root awaits a child that waits 2 seconds, the first pass moves
// current to the child and the second leaves the loop, with the deadline in the child's promise,
// where IsDue reads it. Callers pass their own shared_ptr, not an element of routines, since the
// list can change during the resume.
void Scheduler::Impl::Advance(const std::shared_ptr<RoutineState>& state) {
    state->running = true;
    bool finished = false;
    for (;;) {
        Routine::Handle h = state->current;
        // Clears the wait just served, so it cannot be taken for a new one after the resume.
        h.promise().wait = {};
        h.resume();
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& error) {
                Log(std::string("Exception in routine of '") + state->ownerName + "': " + error.what());
            } catch (...) {
                Log(std::string("Exception in routine of '") + state->ownerName + "': unknown error");
            }
            // An exception in a nested routine ends the whole routine: its parents are not resumed
            // and cannot catch it.
            finished = true;
            break;
        }
        // Stopped from inside its own run: Remove left the executing frame alone, and the end of
        // this method drops it.
        if (state->stopped) break;
        if (h.done()) {
            if (h == state->root) {
                finished = true;
                break;
            }
            // A nested routine ended: its parent goes on at once, in the same phase.
            state->current = Routine::Handle::from_address(h.promise().parent.address());
            continue;
        }
        RoutineWait& wait = h.promise().wait;
        if (wait.kind == RoutineWait::Kind::Child) {
            state->current = Routine::Handle::from_address(wait.child.address());
            continue;
        }
        break;
    }
    state->running = false;
    state->suspendFrame = Time::frameCount;
    if (finished || state->stopped) {
        // A finished routine counts as stopped too, so RoutineCount and IsDue ignore it. Its frame
        // goes with the last shared_ptr, which in RunDue is after the whole batch.
        state->stopped = true;
        std::erase(routines, state);
    }
}

bool Scheduler::Impl::IsDue(const RoutineState& state) const {
    if (state.stopped || state.running) return false;
    if (Time::frameCount <= state.suspendFrame) return false;   // never in the frame it began
    const RoutineWait& wait = state.current.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::GameSeconds:
            return Time::time + kDueTolerance >= wait.until;
        case RoutineWait::Kind::RealSeconds:
            return Time::unscaledTime + kDueTolerance >= wait.until;
        case RoutineWait::Kind::Until: {
            bool holds = false;
            // An empty condition counts as met; if the call ends without setting holds, the
            // routine keeps waiting.
            GuardedCall("WaitUntil condition", state.ownerName,
                        [&] { holds = !wait.condition || wait.condition(); });
            return holds;
        }
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::Child:
            return true;
    }
    return true;
}

void Scheduler::RunDue() {
    struct Due {
        float key;
        long sequence;
        std::shared_ptr<InvokeItem> invoke;
        std::shared_ptr<RoutineState> routine;
    };
    std::vector<Due> due;
    for (auto& item : _impl->invokes) {
        if (item->done) continue;
        // With the tolerance, a call due at 2.0 already runs at time 1.99995, as 1.99995 + 0.0001
        // exceeds 2.0.
        if (Time::time + kDueTolerance < item->dueTime) continue;
        due.push_back({item->dueTime, item->sequence, item, nullptr});
    }
    for (auto& state : _impl->routines) {
        if (!_impl->IsDue(*state)) continue;
        const RoutineWait& wait = state->current.promise().wait;
        // A real-time deadline is on another clock, so every wait but GameSeconds sorts at the
        // current game time. At time 5.0, a wait until 4.98 runs before a next-frame routine,
        // keyed 5.0.
        float key = wait.kind == RoutineWait::Kind::GameSeconds ? wait.until : Time::time;
        due.push_back({key, state->sequence, nullptr, state});
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    for (auto& entry : due) {
        if (entry.invoke) {
            if (entry.invoke->done) continue;
            // Set before the call, so IsInvoking does not count this item inside its own callback.
            // Cancelling there may erase it from the list, but the batch keeps the callback alive.
            entry.invoke->done = true;
            GuardedCall("Invoke", entry.invoke->ownerName, entry.invoke->call);
        } else if (!entry.routine->stopped) {
            _impl->Advance(entry.routine);
        }
    }
    std::erase_if(_impl->invokes, [](const auto& item) { return item->done; });
}

}  // namespace engine
