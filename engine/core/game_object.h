// A scene object: name, tag, activation, a Transform and the components it owns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an object in the active scene (optionally under a parent, keeping local values 0).
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // Active objects only, in creation order; indexed, no scene walk.
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // The same into `out` (cleared first), for per-frame callers that keep its capacity.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
    static GameObject* FindWithTag(std::string_view tag);

    void SetName(std::string name) override;   // keeps the name index current
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag);              // keeps the tag index current
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer = 0;

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }

    bool activeSelf() const { return _activeSelf; }
    // Cached: the frame loops ask it for every component, every frame.
    bool activeInHierarchy() const {
        if (_activeCacheEpoch != sHierarchyEpoch) RefreshActiveInHierarchy();
        return _activeInHierarchy;
    }

    void SetActive(bool active);   // runs OnEnable / OnDisable on the affected components

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        ref._madeAs = &typeid(T);
        Attach(std::move(component));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = As<T>(*c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = As<T>(*c)) out.push_back(t);
        return out;
    }
    // `component` as a T, or null: what dynamic_cast answers, but mostly without asking the
    // run-time type information, which costs name comparisons on every component passed. The
    // class a component was made as is a T or not for good, so the answer is remembered per
    // class asked about (a component has exactly one Component base, so a made class that is
    // a T holds it inside its T).
    template <class T> static T* As(Component& component) {
        if constexpr (std::is_same_v<T, Component>) {
            return &component;
        } else {
            const std::type_info* madeAs = component._madeAs;
            if (madeAs == &typeid(T)) return static_cast<T*>(&component);
            if (!madeAs) return dynamic_cast<T*>(&component);
            thread_local MadeAsAnswers answers;
            if (const bool* known = answers.Find(madeAs))
                return *known ? static_cast<T*>(&component) : nullptr;
            T* cast = nullptr;
            if constexpr (std::is_final_v<T>)
                cast = *madeAs == typeid(T) ? static_cast<T*>(&component) : nullptr;
            else
                cast = dynamic_cast<T*>(&component);
            answers.Remember(madeAs, cast != nullptr);
            return cast;
        }
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    long creationIndex() const { return _creationIndex; }
    // Changes whenever activation or parenting changes anywhere: what a component worked
    // out from its place in the hierarchy holds while this stays the same.
    static unsigned long hierarchyEpoch() { return sHierarchyEpoch; }

private:
    friend class Scene;
    friend class Transform;
    // First of the object's own fields and on one cache line, which the frame loops fetch
    // ahead for every component they pass (see activeInHierarchy).
    mutable unsigned long _activeCacheEpoch = 0;   // 0: never computed
    mutable bool _activeInHierarchy = true;
    // Which made classes are a given class, for As: the first few met, looked up by address.
    struct MadeAsAnswers {
        static constexpr int kCapacity = 16;
        const std::type_info* types[kCapacity] = {};
        bool isT[kCapacity] = {};
        int count = 0;
        const bool* Find(const std::type_info* type) const {
            for (int i = 0; i < count; ++i)
                if (types[i] == type) return &isT[i];
            return nullptr;
        }
        void Remember(const std::type_info* type, bool is) {
            if (count == kCapacity) return;
            types[count] = type;
            isT[count++] = is;
        }
    };
    GameObject() = default;
    // Any change of activation or parenting anywhere makes every cached answer stale.
    static void HierarchyChanged() { ++sHierarchyEpoch; }
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy() const;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : _transform->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    std::string _tag = "Untagged";
    bool _activeSelf = true;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;   // the Transform is the first
    long _creationIndex = 0;
    static inline unsigned long sHierarchyEpoch = 1;
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

// Deferred destruction: the target still reads as present until the end of this frame.
// Destroying an object destroys its children and components (OnDisable, then OnDestroy).
void Destroy(GameObject& object, float delaySeconds = 0.0f);
void Destroy(Component& component);
inline void Destroy(GameObject* object, float delaySeconds = 0.0f) { if (object) Destroy(*object, delaySeconds); }

}  // namespace engine
