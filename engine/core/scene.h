// A scene owns its GameObjects (in creation order), the name and tag indexes, the delayed
// calls and routines of its components, and its systems (navigation, physics). Frame phases
// are run by Engine::Step, in the order the Engine documents.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Scheduler;

// A per-scene service stepped by the loop: physics in fixed steps, navigation after routines.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }   // frame step 3
    virtual void AfterFixedSteps() {}                     // trigger callbacks, after step 3
    virtual void NavigationStep(float deltaTime) { (void)deltaTime; }        // frame step 7
};

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();   // destroys every object (OnDisable, OnDestroy) and drops calls and routines
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }

    // The scene that new objects go into, that Find searches and that Engine::Step runs.
    static Scene* Active();
    static void SetActive(Scene* scene);

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    // Active objects only, first in creation order; indexed, no scene walk.
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The same into `out` (cleared first), for per-frame callers that keep its capacity.
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // Any object, active or not, first in creation order (automation, content checks).
    GameObject* FindIncludingInactive(std::string_view name) const;
    // Every live object in creation order (walks the scene: not for per-frame use).
    std::vector<GameObject*> Objects() const;
    // The live components (Transforms aside) created after the one numbered `creationIndex`,
    // in creation order: what a component that looks for new ones now and then still has to
    // look at (one destroyed this frame is still among them until the end of the frame). Valid
    // until the scene next changes.
    std::span<Component* const> ComponentsCreatedAfter(long creationIndex) const;
    // The number of the last object or component created so far (0 before the first).
    long lastCreationIndex() const { return _nextCreationIndex - 1; }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* o : Objects())
            if (includeInactive || o->activeInHierarchy())
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }

    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);

    // While a build scope is open, new components are not woken; when the outermost scope
    // closes, Awake and OnEnable run for them in creation order. Prefab instantiation and
    // scene builders use it so that settings are filled in before Awake.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    private:
        Scene& _scene;
    };

    // A system of type T, created on first use (T must derive from SceneSystem and take Scene&).
    template <class T> T& System() {
        auto& slot = _systems[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
            _systemOrder.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }
    template <class T> T* FindSystem() const {
        auto it = _systems.find(std::type_index(typeid(T)));
        return it == _systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    const std::vector<SceneSystem*>& systems() const { return _systemOrder; }

    Scheduler& scheduler() { return *_scheduler; }

    // Frame phases (Engine::Step calls them; tests may too).
    void RunFixedSteps(float deltaTime);   // physics at Time::fixedDeltaTime of game time
    void RunStarts();
    void RunUpdates();
    void RunScheduled();                   // due delayed calls and routines
    void RunNavigation(float deltaTime);
    void RunLateUpdates();
    void EndFrame();                       // pending destroys

    // Internal bookkeeping used by GameObject and Component.
    void OnComponentAdded(Component& component);
    void OnNameChanged(GameObject& object, const std::string& oldName);
    void OnTagChanged(GameObject& object, const std::string& oldTag);
    void OnActivationChanged(GameObject& object, bool wasActiveInHierarchy);
    void OnComponentEnabledChanged(Component& component);
    void WakeComponent(Component& component);
    bool building() const { return _buildDepth > 0; }
    // A scene that never runs and never wakes its components (template previews).
    void MakeInert() { _inert = true; }

private:
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void FlushBuild();
    void DisableComponent(Component& component);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void RemoveDead();
    template <class Entry, class ComponentOf>
    static void EraseLeaving(std::vector<Entry>& list, const std::vector<long>& leaving, ComponentOf componentOf);
    // An entry of the per-frame lists: the object rides along, so that the loop can ask for
    // both ahead of time without first waiting for the component.
    struct FrameEntry {
        Component* component;
        GameObject* object;
    };
    static void InsertInCreationOrder(std::vector<FrameEntry>& list, Component& component);
    static bool RunsFrames(const FrameEntry& entry);
    static void PrefetchAhead(const std::vector<FrameEntry>& list, size_t at, size_t count);
    void IndexInsert(std::unordered_map<std::string, std::vector<GameObject*>>& index,
                     const std::string& key, GameObject& object);
    void IndexErase(std::unordered_map<std::string, std::vector<GameObject*>>& index,
                    const std::string& key, GameObject& object);
    static void DropDeadFromIndex(std::unordered_map<std::string, std::vector<GameObject*>>& index,
                                  std::vector<std::string>& keys);

    std::string _name;
    long _nextCreationIndex = 1;
    std::vector<std::unique_ptr<GameObject>> _objects;                 // creation order
    std::vector<Component*> _components;                               // creation order
    // The started components that may still want Update / LateUpdate, in creation order
    // (each joins when it starts). One whose class does not override the callback drops out
    // after its first call, so the per-frame loops touch only the behaviours that run (not
    // every renderer, collider and slider, nor the widgets of panels never shown).
    std::vector<FrameEntry> _updating;
    std::vector<FrameEntry> _lateUpdating;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _pendingWake;
    std::unordered_map<std::string, std::vector<GameObject*>> _byName;   // each in creation order
    std::unordered_map<std::string, std::vector<GameObject*>> _byTag;
    // The names and tags under which objects destroyed this frame are still indexed: RemoveDead
    // takes them out of each list in one pass, so destroying many same-named objects (a scene
    // unloading) costs one pass per list instead of one shift per object. Lookups skip them.
    std::vector<std::string> _staleNames;
    std::vector<std::string> _staleTags;
    std::vector<std::pair<float, Ref<GameObject>>> _timedDestroys;
    std::vector<Ref<GameObject>> _pendingObjectDestroys;
    std::vector<Ref<Component>> _pendingComponentDestroys;
    std::vector<GameObject*> _deadObjects;     // destroyed this frame; deleted by RemoveDead
    std::vector<Component*> _deadComponents;
    std::vector<long> _leaving;                // RemoveDead's creation numbers, kept for its capacity
    std::unique_ptr<Scheduler> _scheduler;
    std::map<std::type_index, std::unique_ptr<SceneSystem>> _systems;
    std::vector<SceneSystem*> _systemOrder;
    float _fixedAccumulator = 0.0f;
    int _buildDepth = 0;
    bool _componentsDirty = false;
    bool _inert = false;
    bool _unloading = false;
};

}  // namespace engine
