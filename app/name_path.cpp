#include "app/name_path.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace app {

std::optional<NamePath> ParseNamePath(std::string_view text) {
    NamePath path;
    path.text = std::string(text);
    std::string name;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/') {
            if (name.empty()) return std::nullopt;
            path.names.push_back(std::move(name));
            name.clear();
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '/') {
            name += '/';  // "\/" is a slash inside a name: "Show\/hide units"
            ++i;
        } else {
            name += text[i];
        }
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
