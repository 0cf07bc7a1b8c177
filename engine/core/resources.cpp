/*
 * Keeps templates and typed assets in one process-wide registry and builds copies of templates
 * into a scene. Register stores a named builder and Load hands out a shared reference to it.
 * Instantiate creates the root object and lets the builder fill it inside a BuildScope, so that
 * components wake once the copy is complete. Peek instead builds one copy in an inert scene of its
 * own and keeps it.
 */
#include "engine/core/resources.h"

#include <map>

#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

struct Registry {
    std::map<std::string, PrefabRef, std::less<>> prefabs;
    // The type is part of the key, so one path can hold assets of several types, and the cast in
    // LoadAsset gets back the type that was stored.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assets;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

Prefab::Prefab(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}

Prefab::~Prefab() = default;

GameObject& Prefab::Peek() const {
    if (!_peek) {
        // MakeInert comes before the object is created, so components the builder adds are listed
        // but not woken.
        _peekScene = std::make_unique<Scene>("Template " + _name);
        _peekScene->MakeInert();
        _peek = &_peekScene->CreateGameObject(_name);
        _build(*_peek);
    }
    return *_peek;
}

PrefabRef Resources::Register(const std::string& path, Prefab::Builder build) {
    // "Units/GoldMiner" gives the name "GoldMiner"; a path without a slash is used whole.
    // Registering a path again replaces the entry, while references already handed out keep the
    // old prefab alive.
    const size_t slash = path.rfind('/');
    auto prefab = std::make_shared<const Prefab>(
        slash == std::string::npos ? path : path.substr(slash + 1), std::move(build));
    registry().prefabs[path] = prefab;
    return prefab;
}

PrefabRef Resources::Load(std::string_view path) {
    auto& prefabs = registry().prefabs;
    auto it = prefabs.find(path);
    return it == prefabs.end() ? nullptr : it->second;
}

bool Resources::Has(std::string_view path) { return Load(path) != nullptr; }

std::vector<std::string> Resources::Paths() {
    std::vector<std::string> out;
    for (auto& [path, prefab] : registry().prefabs) out.push_back(path);
    return out;
}

void Resources::Clear() {
    registry().prefabs.clear();
    registry().assets.clear();
}

void Resources::RegisterAny(const std::string& path, std::type_index type, std::shared_ptr<void> asset) {
    registry().assets[{path, type}] = std::move(asset);
}

std::shared_ptr<void> Resources::LoadAny(std::string_view path, std::type_index type) {
    auto& assets = registry().assets;
    auto it = assets.find({std::string(path), type});
    return it == assets.end() ? nullptr : it->second;
}

namespace {

GameObject& Build(const PrefabRef& prefab, Transform* parent) {
    if (!prefab) throw EngineError("Instantiate: the template to copy is null");
    // A copy under a parent goes into the parent's scene, even when another scene is active.
    Scene* scene = parent ? &parent->gameObject().scene() : Scene::Active();
    if (!scene) throw EngineError("Instantiate: no active scene for '" + prefab->name() + "'");
    Scene::BuildScope scope(*scene);   // Awake runs once the whole copy is filled in
    GameObject& root = scene->CreateGameObject(prefab->name(), parent);
    prefab->Build(root);
    return root;
}

}  // namespace

GameObject& Instantiate(const PrefabRef& prefab, const glm::vec3& position, const glm::quat& rotation) {
    if (!prefab) throw EngineError("Instantiate: the template to copy is null");
    Scene* scene = Scene::Active();
    if (!scene) throw EngineError("Instantiate: no active scene for '" + prefab->name() + "'");
    Scene::BuildScope scope(*scene);
    GameObject& root = scene->CreateGameObject(prefab->name());
    // Placed before the builder runs, so the builder and the later Awake calls find the root
    // already in position.
    root.transform().localPosition = position;
    root.transform().localRotation = rotation;
    prefab->Build(root);
    return root;
}

GameObject& Instantiate(const PrefabRef& prefab, Transform* parent) { return Build(prefab, parent); }

}  // namespace engine
