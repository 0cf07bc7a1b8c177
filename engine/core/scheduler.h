// Delayed calls and routines of one scene, in game time (real time for realtime waits).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
class GameObject;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();   // drops every pending call; destroys every routine frame

    void ScheduleInvoke(Component& owner, std::function<void()> call, float dueGameTime, std::string key);
    void CancelInvokes(const Component& owner);
    void CancelInvokes(const Component& owner, const std::string& key);
    bool IsInvoking(const Component& owner) const;

    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(const Component& owner);
    void StopRoutines(const GameObject& object);   // every component of the object
    int RoutineCount() const;

    void RunDue();   // frame step 6: due calls and routines, in due order

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
