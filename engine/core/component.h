// A behaviour attached to a GameObject. The engine calls, in this order over its life:
//   Awake      once, when the component is created on an active object (after the whole
//              template or scene it belongs to is built, so its settings are filled in);
//              for an inactive object, when the object first becomes active in the hierarchy
//   OnEnable   each time it becomes enabled on an active object (right after Awake the first time)
//   Start      once, before its first Update, in the first frame it is active and enabled
//   Update     every frame while active and enabled; LateUpdate after all Updates and routines
//   OnTriggerEnter  when a trigger contact begins (physics)
//   OnDisable  when it or its object stops being active and enabled, and before OnDestroy
//   OnDestroy  once, at the end of the frame Destroy was called in, or when the scene unloads
// An exception thrown from any of these is caught by the loop, logged as one line, and ends
// only that callback.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const { return *_transform; }   // its object's, kept at hand
    Scene& scene() const;
    const std::string& tag() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Delayed call of a member in game time; dropped when the component or its scene goes away.
    template <class T>
    void Invoke(void (T::*member)(), float seconds) {
        T* self = static_cast<T*>(this);
        ScheduleInvoke([self, member] { (self->*member)(); }, seconds, InvokeKey(member));
    }
    template <class T>
    void CancelInvoke(void (T::*member)()) { CancelInvokeKey(InvokeKey(member)); }
    void CancelInvoke();          // every pending delayed call of this component
    bool IsInvoking() const;      // any pending delayed call of this component

    RoutineHandle StartRoutine(Routine routine);   // runs at once up to its first wait
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();       // the default marks the component as not needing frames
    virtual void LateUpdate();   // likewise
    // An Update that has nothing more to do takes its component out of the Update loop for
    // good (as the default Update does), so the loop no longer even visits it.
    void LeaveUpdateLoop() { _wantsUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Collider;
    friend class PhysicsWorld;

    template <class T>
    static std::string InvokeKey(void (T::*member)()) {
        std::string key(sizeof(member), '\0');
        __builtin_memcpy(key.data(), &member, sizeof(member));
        return key;
    }
    void ScheduleInvoke(std::function<void()> call, float seconds, std::string key);
    void CancelInvokeKey(const std::string& key);

    // First, right after Object's own flags: the frame loops read these with `_dead` and the
    // virtual table pointer, all on the component's first cache line.
    bool _enabled = true;
    bool _started = false;
    bool _wantsUpdate = true;       // cleared by the base Update: the loop then skips it
    bool _wantsLateUpdate = true;
    bool _awoken = false;
    bool _enabledCalled = false;    // OnEnable has run without a matching OnDisable
    bool _startQueued = false;
    bool _wakeQueued = false;
    GameObject* _gameObject = nullptr;
    // The object's Transform, which never changes: behaviours reach for it all the time, and
    // it is one load away instead of two (through the object).
    Transform* _transform = nullptr;
    long _creationIndex = 0;
    // The class it was made as (AddComponent knows it): most look-ups by type then need no
    // dynamic_cast, which the frame loops would otherwise pay for on every component they pass.
    const std::type_info* _madeAs = nullptr;
};

}  // namespace engine
