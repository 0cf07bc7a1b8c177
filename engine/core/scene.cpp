/*
 * Owns the objects of one scene and takes their components through waking, starting, frame updates
 * and destruction. WakeComponent runs Awake and OnEnable and queues the component for RunStarts,
 * which calls Start and enters it in the lists that RunUpdates and RunLateUpdates walk. Destroy
 * only queues; EndFrame carries the queue out through DestroyNow, which marks things dead, and
 * RemoveDead then unlists and deletes them. One counter numbers objects and components as they are
 * created, and the lists sorted by that number are searched by it, so their order must be kept.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/guarded_call.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Not owned. The destructor clears it when the active scene dies, so Active() does not hand out a
// deleted scene.
Scene* gActiveScene = nullptr;

// Enough rounds for callbacks that destroy or start further objects, without looping forever
// on a behaviour that keeps creating.
constexpr int kMaxCascadeRounds = 16;
constexpr int kMaxFixedStepsPerFrame = 100;

// Lists parents before their children, so DestroyNow calls OnDestroy from the root downwards.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

// Returns a copy, because a callback run while walking it may add a component and so reallocate
// the object's own list.
std::vector<Component*> BehavioursOf(const GameObject& object) {
    std::vector<Component*> out;
    const auto& components = object.components();
    out.reserve(components.size());
    for (size_t i = 1; i < components.size(); ++i) out.push_back(components[i].get());   // 0 is the Transform
    return out;
}

}  // namespace

Scene* Scene::Active() { return gActiveScene; }
void Scene::SetActive(Scene* scene) { gActiveScene = scene; }

Scene::Scene(std::string name) : _name(std::move(name)), _scheduler(std::make_unique<Scheduler>()) {}

Scene::~Scene() {
    // Set first: WakeComponent returns at once from here on, so objects created during the
    // teardown get no Awake or OnEnable.
    _unloading = true;
    // Routines and delayed calls go first: their frames are destroyed while the objects they
    // refer to still exist.
    _scheduler = std::make_unique<Scheduler>();
    // Each round destroys the present roots with their subtrees, and the next one catches objects
    // that an OnDestroy created meanwhile. DestroyNow still calls the scheduler, which is why an
    // empty one was put in place above instead of none.
    for (int round = 0; round < kMaxCascadeRounds; ++round) {
        std::vector<GameObject*> roots;
        for (auto& object : _objects)
            if (!object->_dead && !object->transform().parent()) roots.push_back(object.get());
        if (roots.empty()) break;
        for (GameObject* root : roots)
            if (!root->_dead) DestroyNow(*root);
        RemoveDead();
    }
    // Objects left after the last round are deleted here without passing through DestroyNow.
    _objects.clear();
    _scheduler.reset();
    _systemOrder.clear();
    _systems.clear();
    if (gActiveScene == this) gActiveScene = nullptr;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> created(new GameObject());
    GameObject& object = *created;
    object._scene = this;
    object._name = std::move(name);
    object._creationIndex = _nextCreationIndex++;
    _objects.push_back(std::move(created));

    // The Transform is wired by hand instead of going through OnComponentAdded: it is missing from
    // _components and its flags say it has already awoken and started, so it gets no callbacks. It
    // must be component 0, because BehavioursOf and RemoveDead skip that slot.
    std::unique_ptr<Transform> transform(
        new (parent ? Transform::Placement::Part : Transform::Placement::TopLevel) Transform());
    transform->_gameObject = &object;
    transform->_transform = transform.get();
    transform->_madeAs = &typeid(Transform);
    transform->_awoken = true;
    transform->_started = true;
    transform->_wantsUpdate = false;
    transform->_wantsLateUpdate = false;
    object._transform = transform.get();
    object._components.push_back(std::move(transform));

    IndexInsert(_byName, object._name, object);
    IndexInsert(_byTag, object._tag, object);
    if (parent) {
        object._transform->_parent = parent;
        parent->_children.push_back(object._transform);
    }
    return object;
}

// Keeps each list in creation order even when an object joins late. If objects 4 and 9 share a
// name and object 6 is renamed to it, 6 goes between them. Find depends on this to return the
// oldest match, and IndexErase to search by number.
void Scene::IndexInsert(std::unordered_map<std::string, std::vector<GameObject*>>& index,
                        const std::string& key, GameObject& object) {
    auto& list = index[key];
    auto at = std::upper_bound(list.begin(), list.end(), object._creationIndex,
                               [](long creation, const GameObject* o) { return creation < o->_creationIndex; });
    list.insert(at, &object);
}

void Scene::IndexErase(std::unordered_map<std::string, std::vector<GameObject*>>& index,
                       const std::string& key, GameObject& object) {
    auto it = index.find(key);
    if (it == index.end()) return;
    // Lists are kept in creation order (see IndexInsert): a binary search finds the entry, so
    // tearing down a scene of thousands of same-named parts does not scan each list per part.
    std::vector<GameObject*>& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), object._creationIndex,
                               [](const GameObject* o, long creation) { return o->_creationIndex < creation; });
    if (at != list.end() && *at == &object) {
        list.erase(at);
    } else {
        std::erase(list, &object);
    }
    if (list.empty()) index.erase(it);
}

// Sorting the keys and removing repeats means each list is filtered once, however many of its
// objects died: 500 dead objects of one name cost one pass. It reads _dead through the listed
// pointers, so it must run before the objects are deleted.
void Scene::DropDeadFromIndex(std::unordered_map<std::string, std::vector<GameObject*>>& index,
                              std::vector<std::string>& keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const std::string& key : keys) {
        auto it = index.find(key);
        if (it == index.end()) continue;
        std::erase_if(it->second, [](const GameObject* o) { return o->_dead; });
        if (it->second.empty()) index.erase(it);
    }
    keys.clear();
}

// When several objects share the name, the earliest created one that is active in the hierarchy
// wins; dead ones still in the index are passed over.
GameObject* Scene::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    if (it == _byName.end()) return nullptr;
    for (GameObject* object : it->second)
        if (!object->_dead && object->activeInHierarchy()) return object;
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    if (it == _byName.end()) return nullptr;
    for (GameObject* object : it->second)
        if (!object->_dead) return object;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

// Clears the caller's vector but keeps its capacity, so a caller that asks every frame can reuse
// one buffer. Matches come in creation order.
void Scene::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto it = _byTag.find(std::string(tag));
    if (it == _byTag.end()) return;
    for (GameObject* object : it->second)
        if (!object->_dead && object->activeInHierarchy()) out.push_back(object);
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (auto& object : _objects)
        if (!object->_dead) out.push_back(object.get());
    return out;
}

// Objects and components draw from the same counter, so an object's number is also a valid bound
// here: with components 3, 5 and 8, asking after 5 or after 7 gives just 8. The span points into
// _components and ends its use when that list changes.
std::span<Component* const> Scene::ComponentsCreatedAfter(long creationIndex) const {
    // _components is in creation order and holds only live ones after RemoveDead; those
    // destroyed this frame are still listed and marked dead.
    auto first = std::upper_bound(_components.begin(), _components.end(), creationIndex,
                                  [](long index, const Component* c) { return index < c->_creationIndex; });
    return {first, _components.end()};
}

void Scene::OnNameChanged(GameObject& object, const std::string& oldName) {
    // A dead object stays under the name recorded in _staleNames until RemoveDead. Moving it to
    // another key now would leave a pointer there that the cleanup does not look for.
    if (object._dead) return;
    IndexErase(_byName, oldName, object);
    IndexInsert(_byName, object._name, object);
}

void Scene::OnTagChanged(GameObject& object, const std::string& oldTag) {
    if (object._dead) return;
    IndexErase(_byTag, oldTag, object);
    IndexInsert(_byTag, object._tag, object);
}

// --- lifecycle -------------------------------------------------------------------------

void Scene::OnComponentAdded(Component& component) {
    component._creationIndex = _nextCreationIndex++;
    _components.push_back(&component);
    if (_inert || _unloading) return;
    WakeComponent(component);
}

// Takes a component as far as its state allows and may be called again at any stage: the flags
// make finished steps drop out. If the object is inactive nothing happens, and ActivateTree calls
// again later. Inside a build scope the component is queued for FlushBuild.
void Scene::WakeComponent(Component& component) {
    if (_inert || _unloading || component._dead) return;
    GameObject& object = component.gameObject();
    if (!object.activeInHierarchy()) return;
    if (!component._awoken) {
        if (building()) {
            // Settings are still being filled in; Awake runs when the build scope closes.
            if (!component._wakeQueued) {
                component._wakeQueued = true;
                _pendingWake.push_back(&component);
            }
            return;
        }
        // The flag is set before the callback, here and for OnEnable, so a callback that leads
        // back into this method does not run a second time.
        component._awoken = true;
        GuardedCall("Awake", object.name(), [&] { component.Awake(); });
        // Awake may have destroyed the component or deactivated its object; OnEnable must not
        // follow then.
        if (component._dead || !object.activeInHierarchy()) return;
    }
    if (component._enabled && !component._enabledCalled) {
        component._enabledCalled = true;
        GuardedCall("OnEnable", object.name(), [&] { component.OnEnable(); });
        // Start is queued once. A component switched off before its turn loses its place in
        // RunStarts, and its next OnEnable queues it again.
        if (!component._started && !component._startQueued) {
            component._startQueued = true;
            _pendingStart.push_back(&component);
        }
    }
}

// Pairs with WakeComponent: OnDisable runs only after an OnEnable, and a second call does nothing.
void Scene::DisableComponent(Component& component) {
    if (!component._enabledCalled) return;
    component._enabledCalled = false;
    GuardedCall("OnDisable", component.gameObject().name(), [&] { component.OnDisable(); });
}

void Scene::OnComponentEnabledChanged(Component& component) {
    if (!component.gameObject().activeInHierarchy()) return;
    if (component._enabled) {
        WakeComponent(component);
    } else {
        DisableComponent(component);
    }
}

// Compares the effective state before and after the change. Switching a child on under an inactive
// parent leaves it inactive in the hierarchy, so no callbacks run.
void Scene::OnActivationChanged(GameObject& object, bool wasActiveInHierarchy) {
    const bool now = object.activeInHierarchy();
    if (now == wasActiveInHierarchy || object._dead) return;
    if (now) {
        ActivateTree(object);
    } else {
        DeactivateTree(object);
    }
}

// The object is checked on entry because a callback higher up may have deactivated the tree
// meanwhile. A child that is itself switched off is skipped together with everything below it.
void Scene::ActivateTree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (Component* component : BehavioursOf(object)) WakeComponent(*component);
    auto children = object.transform().children();
    for (Transform* child : children)
        if (child->gameObject().activeSelf()) ActivateTree(child->gameObject());
}

// Children that are switched off themselves are skipped, since they were already inactive before
// this change.
void Scene::DeactivateTree(GameObject& object) {
    for (Component* component : BehavioursOf(object)) DisableComponent(*component);
    // Routines belong to active objects only: deactivation ends them (delayed calls stay).
    _scheduler->StopRoutines(object);
    auto children = object.transform().children();
    for (Transform* child : children)
        if (child->gameObject().activeSelf()) DeactivateTree(child->gameObject());
}

Scene::BuildScope::BuildScope(Scene& scene) : _scene(scene) { ++_scene._buildDepth; }

// Only the outermost scope wakes components: when a builder instantiates another template, the
// depth goes 1, 2, 1, 0 and the flush comes at 0.
Scene::BuildScope::~BuildScope() {
    if (--_scene._buildDepth == 0) _scene.FlushBuild();
}

// The batch is swapped out first because an Awake may instantiate further templates. Such a nested
// scope closes at depth 0 and flushes its own components at once, without touching the batch being
// walked here.
void Scene::FlushBuild() {
    while (!_pendingWake.empty()) {
        std::vector<Component*> batch;
        batch.swap(_pendingWake);
        for (Component* component : batch) {
            component->_wakeQueued = false;
            WakeComponent(*component);
        }
    }
}

// --- destruction -----------------------------------------------------------------------

void Scene::Destroy(GameObject& object, float delaySeconds) {
    if (object._dead) return;
    if (delaySeconds > 0.0f) {
        _timedDestroys.emplace_back(Time::time + delaySeconds, Ref<GameObject>(object));
        return;
    }
    if (object._destroyPending) return;
    object._destroyPending = true;
    _pendingObjectDestroys.emplace_back(object);
}

void Scene::Destroy(Component& component) {
    if (component._dead || component._destroyPending) return;
    if (&component == &component.gameObject().transform()) {
        Log("Destroy: a Transform cannot be destroyed on its own; destroy '" +
            component.gameObject().name() + "' instead");
        return;
    }
    component._destroyPending = true;
    _pendingComponentDestroys.emplace_back(component);
}

// Ends OnDisable, delayed calls and routines before OnDestroy, which runs only if Awake did. The
// component is just marked here; its memory stays until RemoveDead, so pointers held by loops in
// progress remain readable.
void Scene::DestroyNow(Component& component) {
    if (component._dead || component.gameObject()._dead) return;
    if (component.gameObject().activeInHierarchy()) DisableComponent(component);
    _scheduler->CancelInvokes(component);
    _scheduler->StopRoutines(component);
    if (component._awoken)
        GuardedCall("OnDestroy", component.gameObject().name(), [&] { component.OnDestroy(); });
    component._dead = true;
    _deadComponents.push_back(&component);
}

void Scene::DestroyNow(GameObject& object) {
    if (object._dead) return;
    // Collected before any callback runs, so the passes below all work on the same set of objects.
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    if (object.activeInHierarchy()) DeactivateTree(object);
    // Deactivation leaves delayed calls alone and does not reach inactive children, so the
    // scheduled work of every node is ended here.
    for (GameObject* node : subtree) {
        node->_destroyPending = true;
        _scheduler->StopRoutines(*node);
        for (Component* component : BehavioursOf(*node)) {
            _scheduler->CancelInvokes(*component);
            _scheduler->StopRoutines(*component);
        }
    }
    // A separate pass, so the whole subtree is disabled and its scheduled work stopped before the
    // first OnDestroy. Components destroyed on their own earlier are already dead and are not told
    // twice.
    for (GameObject* node : subtree)
        for (Component* component : BehavioursOf(*node))
            if (component->_awoken && !component->_dead)
                GuardedCall("OnDestroy", node->name(), [&] { component->OnDestroy(); });
    // Only the root needs unlinking from a survivor; links inside the subtree go with it.
    if (Transform* parent = object.transform().parent()) {
        std::erase(parent->_children, &object.transform());
        object.transform()._parent = nullptr;
        GameObject::HierarchyChanged();
    }
    // Marked dead only after the callbacks. Names and tags are noted so that RemoveDead filters
    // just the index lists concerned.
    for (GameObject* node : subtree) {
        node->_dead = true;
        _staleNames.push_back(node->_name);
        _staleTags.push_back(node->_tag);
        _deadObjects.push_back(node);
    }
}

void Scene::EndFrame() {
    if (!_timedDestroys.empty()) {
        // With a delay of 2 asked at time 10, the entry is due at 12: the first EndFrame at or
        // past 12 queues the object and the rounds below destroy it. Earlier calls put the entry
        // back, and entries whose object is gone are dropped.
        auto timed = std::move(_timedDestroys);
        _timedDestroys.clear();
        for (auto& [due, object] : timed) {
            if (!object) continue;
            if (Time::time >= due) {
                Destroy(*object);
            } else {
                _timedDestroys.emplace_back(due, object);
            }
        }
    }
    for (int round = 0; round < kMaxCascadeRounds; ++round) {
        if (_pendingComponentDestroys.empty() && _pendingObjectDestroys.empty()) break;
        // Both lists are moved out before the walk, since an OnDestroy that calls Destroy adds to
        // them. Those requests go in the next round, and any left after the last round wait for
        // the next EndFrame.
        auto components = std::move(_pendingComponentDestroys);
        auto objects = std::move(_pendingObjectDestroys);
        _pendingComponentDestroys.clear();
        _pendingObjectDestroys.clear();
        for (auto& component : components)
            if (component) DestroyNow(*component);
        for (auto& object : objects)
            if (object) DestroyNow(*object);
    }
    RemoveDead();
}

// Both lists must be in ascending creation order. Survivors between two hits slide down to
// `write`, and each search starts at `read`. From 3, 5, 8, 9 with 5 and 9 leaving: 5 sets write to
// slot 1 and read to slot 2, 9 moves 8 into slot 1, and the tail from slot 2 is cut, leaving 3, 8.
template <class Entry, class ComponentOf>
void Scene::EraseLeaving(std::vector<Entry>& list, const std::vector<long>& leaving, ComponentOf componentOf) {
    auto before = [&](const Entry& entry, long index) { return componentOf(entry)->_creationIndex < index; };
    auto write = list.begin();
    auto read = list.begin();   // entries from here on are still in place
    for (long index : leaving) {
        auto at = std::lower_bound(read, list.end(), index, before);
        if (at == list.end()) break;
        if (componentOf(*at)->_creationIndex != index) {
            continue;   // not in this list
        }
        // Until the first hit there is no gap, so nothing has to move and the range is not moved
        // onto itself.
        write = write == read ? at : std::move(read, at, write);
        read = at + 1;
    }
    write = write == read ? list.end() : std::move(read, list.end(), write);
    list.erase(write, list.end());
}

// Unlists the dead everywhere before deleting any of them, because the searches and filters below
// still read through the pointers.
void Scene::RemoveDead() {
    if (_deadObjects.empty() && _deadComponents.empty()) return;
    auto isDead = [](const Component* c) { return c->_dead || c->gameObject()._dead; };
    // The long lists are in creation order: the leaving components are found by their
    // numbers and cut out in one pass of moves, without visiting every component listed.
    _leaving.clear();
    for (const Component* component : _deadComponents) _leaving.push_back(component->_creationIndex);
    for (const GameObject* object : _deadObjects)
        for (size_t i = 1; i < object->_components.size(); ++i)   // 0 is the Transform
            _leaving.push_back(object->_components[i]->_creationIndex);
    std::sort(_leaving.begin(), _leaving.end());
    // A component destroyed on its own whose object died as well was collected twice.
    _leaving.erase(std::unique(_leaving.begin(), _leaving.end()), _leaving.end());
    EraseLeaving(_components, _leaving, [](Component* c) { return c; });
    EraseLeaving(_updating, _leaving, [](const FrameEntry& e) { return e.component; });
    EraseLeaving(_lateUpdating, _leaving, [](const FrameEntry& e) { return e.component; });
    std::erase_if(_pendingStart, isDead);
    std::erase_if(_pendingWake, isDead);

    // Takes over ownership, so that deletion waits until the lists and indexes have let go.
    std::vector<std::unique_ptr<Object>> graveyard;
    for (Component* component : _deadComponents) {
        GameObject& owner = component->gameObject();
        if (owner._dead) continue;   // goes with its object
        auto& list = owner._components;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; });
        if (it != list.end()) {
            graveyard.push_back(std::move(*it));
            list.erase(it);
        }
    }
    if (!_deadObjects.empty()) {
        DropDeadFromIndex(_byName, _staleNames);
        DropDeadFromIndex(_byTag, _staleTags);
        // The partition keeps survivors in creation order and, unlike remove_if, leaves the dead
        // intact behind them, ready to be moved out.
        auto firstDead = std::stable_partition(_objects.begin(), _objects.end(),
                                               [](const auto& o) { return !o->_dead; });
        for (auto it = firstDead; it != _objects.end(); ++it) graveyard.push_back(std::move(*it));
        _objects.erase(firstDead, _objects.end());
    }
    _deadObjects.clear();
    _deadComponents.clear();
    graveyard.clear();   // handles read as absent from here on
}

// --- frame phases ----------------------------------------------------------------------

void Scene::RunFixedSteps(float deltaTime) {
    // Time too short for a step carries over. With a fixed step of 0.25, a frame of 0.625 runs two
    // steps and leaves 0.125 for the next frame. AfterFixedSteps runs once, and only in frames
    // that had a step.
    _fixedAccumulator += deltaTime;
    int steps = 0;
    while (_fixedAccumulator >= Time::fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        _fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
        for (SceneSystem* system : _systemOrder) system->FixedStep(Time::fixedDeltaTime);
    }
    if (steps == kMaxFixedStepsPerFrame) _fixedAccumulator = 0.0f;   // never spiral behind
    if (steps > 0)
        for (SceneSystem* system : _systemOrder) system->AfterFixedSteps();
}

// isActiveAndEnabled, read in place: the frame loops ask it of every component they pass.
inline bool Scene::RunsFrames(const FrameEntry& entry) {
    return entry.component->_enabled && entry.object->activeInHierarchy();
}

// The frame loops visit thousands of components spread over the heap, each once a frame:
// asking for them a few steps ahead lets their cache lines arrive while the components before
// them run. The loop reads one line of each: the component's first (its flags and virtual
// table pointer) and the one of its object's cached activity.
inline void Scene::PrefetchAhead(const std::vector<FrameEntry>& list, size_t at, size_t count) {
    // Near the end of the list nothing is fetched ahead, which keeps the index in bounds. Forming
    // the two addresses reads the list entry alone, not the component or object.
    constexpr size_t kAhead = 12;
    if (at + kAhead < count) {
        __builtin_prefetch(list[at + kAhead].component);
        __builtin_prefetch(&list[at + kAhead].object->_activeCacheEpoch);
    }
}

// EraseLeaving searches these lists by creation number, so a component that starts late must go to
// its sorted place, not the end.
void Scene::InsertInCreationOrder(std::vector<FrameEntry>& list, Component& component) {
    auto at = std::upper_bound(list.begin(), list.end(), component._creationIndex,
                               [](long index, const FrameEntry& e) { return index < e.component->_creationIndex; });
    list.insert(at, FrameEntry{&component, component._gameObject});
}

// A Start may create or enable further components; they land in the emptied queue and start in the
// next round. What is left after the last round stays queued for the next call.
void Scene::RunStarts() {
    for (int round = 0; round < kMaxCascadeRounds && !_pendingStart.empty(); ++round) {
        std::vector<Component*> batch;
        batch.swap(_pendingStart);
        for (Component* component : batch) {
            // Cleared even when the component is skipped below, so that enabling it later can
            // queue it again.
            component->_startQueued = false;
            if (component->_dead || component->_started || !component->isActiveAndEnabled()) continue;
            component->_started = true;
            // Only started components can have frames: the per-frame lists take them now, in
            // creation order, so that widgets of hidden panels that never start cost nothing.
            if (component->_wantsUpdate) InsertInCreationOrder(_updating, *component);
            if (component->_wantsLateUpdate) InsertInCreationOrder(_lateUpdating, *component);
            GuardedCall("Start", component->gameObject().name(), [&] { component->Start(); });
        }
    }
}

void Scene::RunUpdates() {
    const size_t count = _updating.size();   // components added during Update wait a frame
    bool dropped = false;
    for (size_t i = 0; i < count; ++i) {
        PrefetchAhead(_updating, i, count);
        const FrameEntry& entry = _updating[i];
        Component* component = entry.component;
        // Checked at each turn rather than up front, because an Update earlier in this pass may
        // have disabled this component or its object.
        if (component->_dead || !component->_started || !component->_wantsUpdate) continue;
        if (!RunsFrames(entry)) continue;
        GuardedCall("Update", entry.object->name(), [&] { component->Update(); });
        dropped = dropped || !component->_wantsUpdate;
    }
    // The base Update cleared the flag of those that do not override it; they never come back.
    if (dropped) std::erase_if(_updating, [](const FrameEntry& e) { return !e.component->_wantsUpdate; });
}

void Scene::RunScheduled() { _scheduler->RunDue(); }

void Scene::RunNavigation(float deltaTime) {
    for (SceneSystem* system : _systemOrder) system->NavigationStep(deltaTime);
}

// Works as RunUpdates does. Entries are dropped after the loop, since erasing inside it would
// shift the positions still to be visited.
void Scene::RunLateUpdates() {
    const size_t count = _lateUpdating.size();
    bool dropped = false;
    for (size_t i = 0; i < count; ++i) {
        PrefetchAhead(_lateUpdating, i, count);
        const FrameEntry& entry = _lateUpdating[i];
        Component* component = entry.component;
        if (component->_dead || !component->_started || !component->_wantsLateUpdate) continue;
        if (!RunsFrames(entry)) continue;
        GuardedCall("LateUpdate", entry.object->name(), [&] { component->LateUpdate(); });
        dropped = dropped || !component->_wantsLateUpdate;
    }
    if (dropped) std::erase_if(_lateUpdating, [](const FrameEntry& e) { return !e.component->_wantsLateUpdate; });
}

}  // namespace engine
