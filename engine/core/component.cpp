/*
 * Connects a component to its surroundings: activity and tag come from its game object, while
 * delayed calls and routines go to the scene's scheduler with the component as their owner. These
 * members follow _gameObject without a check, so they need a component already attached to an
 * object.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace engine {

Component::~Component() = default;

Scene& Component::scene() const { return _gameObject->scene(); }
const std::string& Component::tag() const { return _gameObject->tag(); }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    // Set before the scene is told, so isActiveAndEnabled already gives the new answer there.
    _enabled = enabled;
    scene().OnComponentEnabledChanged(*this);
}

// Reached when a class doesn't override Update, so such a component leaves the loop after one
// call.
void Component::Update() { _wantsUpdate = false; }
void Component::LateUpdate() { _wantsLateUpdate = false; }

void Component::ScheduleInvoke(std::function<void()> call, float seconds, std::string key) {
    // Due at an absolute game time: 2 s asked for at time 10 gives 12, and a timeScale of 0 holds
    // it back.
    scene().scheduler().ScheduleInvoke(*this, std::move(call), Time::time + seconds, std::move(key));
}

void Component::CancelInvokeKey(const std::string& key) { scene().scheduler().CancelInvokes(*this, key); }
void Component::CancelInvoke() { scene().scheduler().CancelInvokes(*this); }
bool Component::IsInvoking() const { return scene().scheduler().IsInvoking(*this); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts; a disabled component can still start routines.
    if (!_gameObject->activeInHierarchy()) {
        // As on the platform: an inactive object runs no routines, so none is started.
        Log("Routine couldn't be started because the game object '" + _gameObject->name() +
            "' is inactive");
        return {};
    }
    return scene().scheduler().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { scene().scheduler().StopRoutine(handle); }
void Component::StopAllRoutines() { scene().scheduler().StopRoutines(*this); }

}  // namespace engine
