#include "app/name_path.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace app {

std::optional<NamePath> ParseNamePath(std::string_view text) {
    NamePath path;
    path.text = std::string(text);
    std::size_t start = 0;
    while (true) {
        std::size_t slash = text.find('/', start);
        std::string_view name = text.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (name.empty()) return std::nullopt;
        path.names.emplace_back(name);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path;
}

namespace {

// The ancestors must contain the earlier names in order. Taking the nearest ancestor that
// matches each name (innermost first) finds a match whenever one exists.
bool AncestorsMatch(const engine::GameObject& object, const NamePath& path) {
    const engine::Transform* ancestor = object.transform().parent();
    for (std::size_t i = path.names.size() - 1; i-- > 0;) {
        while (ancestor && ancestor->gameObject().name() != path.names[i])
            ancestor = ancestor->parent();
        if (!ancestor) return false;
        ancestor = ancestor->parent();
    }
    return true;
}

}  // namespace

engine::GameObject* FindByNamePath(const engine::Scene& scene, const NamePath& path,
                                   bool activeOnly) {
    if (path.names.empty()) return nullptr;
    for (engine::GameObject* object : scene.Objects()) {
        if (object->name() != path.names.back()) continue;
        if (activeOnly && !object->activeInHierarchy()) continue;
        if (AncestorsMatch(*object, path)) return object;
    }
    return nullptr;
}

}  // namespace app
