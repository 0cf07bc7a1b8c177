/*
 * Creates and looks up objects through a scene, and reports changes of name, tag, activation and
 * components back to it. Whether an object is active in the hierarchy is cached per object and
 * stamped with a global epoch; a change of activation advances the epoch, so each object works its
 * answer out again when next asked.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine_error.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::~GameObject() {
    // Components go in reverse order so the Transform (first) outlives the others.
    while (!_components.empty()) _components.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    // A parent's scene wins over the active one, so a child lands in the same scene as its parent.
    Scene* scene = parent ? &parent->gameObject().scene() : Scene::Active();
    if (!scene) throw EngineError("GameObject.Create: no active scene for '" + name + "'");
    return scene->CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    Scene* scene = Scene::Active();
    return scene ? scene->Find(name) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    Scene* scene = Scene::Active();
    return scene ? scene->FindGameObjectsWithTag(tag) : std::vector<GameObject*>{};
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    out.clear();
    if (Scene* scene = Scene::Active()) scene->FindGameObjectsWithTag(tag, out);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    auto found = scene->FindGameObjectsWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

void GameObject::SetName(std::string name) {
    if (name == _name) return;
    std::string old = std::move(_name);
    _name = std::move(name);
    // The old name goes along because the object already carries the new one.
    if (_scene) _scene->OnNameChanged(*this, old);
}

void GameObject::SetTag(std::string tag) {
    if (tag == _tag) return;
    std::string old = std::move(_tag);
    _tag = std::move(tag);
    if (_scene) _scene->OnTagChanged(*this, old);
}

void GameObject::RefreshActiveInHierarchy() const {
    bool active = true;
    // Climbs from the object itself to the root and stops at the first inactive one.
    for (const Transform* node = _transform; node && active; node = node->parent())
        active = node->gameObject()._activeSelf;
    _activeInHierarchy = active;
    // The stamp lets activeInHierarchy skip this walk until the epoch moves on.
    _activeCacheEpoch = sHierarchyEpoch;
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    // Must be read before the flag changes, as the scene is given the earlier state to compare
    // with.
    const bool wasActive = activeInHierarchy();
    _activeSelf = active;
    HierarchyChanged();
    _scene->OnActivationChanged(*this, wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // Both pointers are set before the scene hears of the component, whose members depend on them.
    // The reference outlives the move below, since only the owning pointer moves.
    added._gameObject = this;
    added._transform = _transform;
    _components.push_back(std::move(component));
    _scene->OnComponentAdded(added);
}

void Destroy(GameObject& object, float delaySeconds) { object.scene().Destroy(object, delaySeconds); }
void Destroy(Component& component) { component.scene().Destroy(component); }

}  // namespace engine
