// Templates and assets stored under resource paths ("Units/GoldMiner", "Game/Explosion").
// A Prefab is a named recipe that builds a fresh object tree; Instantiate builds it into the
// active scene. Content registers everything at start-up.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Scene;
class Transform;

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string name, Builder build);
    ~Prefab();

    const std::string& name() const { return _name; }
    // Fills `root` (already named after the prefab) with the template's children and components.
    void Build(GameObject& root) const { _build(root); }
    // The template itself, built once into a private inert scene that never runs: for reading
    // a template's settings (a unit's lives, a gold-collector flag) without creating a unit.
    GameObject& Peek() const;

private:
    std::string _name;
    Builder _build;
    mutable std::unique_ptr<Scene> _peekScene;
    mutable GameObject* _peek = nullptr;
};

using PrefabRef = std::shared_ptr<const Prefab>;

class Resources {
public:
    // The prefab's name is the last element of the path.
    static PrefabRef Register(const std::string& path, Prefab::Builder build);
    static PrefabRef Load(std::string_view path);   // nullptr when nothing is stored there
    static bool Has(std::string_view path);
    static std::vector<std::string> Paths();        // sorted

    // Other shared assets (clips, sprites, tables) by path and type.
    template <class T> static void RegisterAsset(const std::string& path, std::shared_ptr<T> asset) {
        RegisterAny(path, std::type_index(typeid(T)), std::move(asset));
    }
    template <class T> static std::shared_ptr<T> LoadAsset(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAny(path, std::type_index(typeid(T))));
    }

    static void Clear();   // tests

private:
    static void RegisterAny(const std::string& path, std::type_index type, std::shared_ptr<void> asset);
    static std::shared_ptr<void> LoadAny(std::string_view path, std::type_index type);
};

// Copies of templates in the active scene. A null prefab raises EngineError ("copying nothing").
GameObject& Instantiate(const PrefabRef& prefab, const glm::vec3& position, const glm::quat& rotation);
GameObject& Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);

}  // namespace engine
