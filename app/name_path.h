// Finding a scene object by a path of names, for automation: "Canvas/Count button" is an object
// named "Count button" with an ancestor named "Canvas" (any number of levels up). Each name is
// an ancestor of the one after it; the last is the object's own name. A name that holds a
// slash writes it as "\/": "Show\/hide units".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

struct NamePath {
    std::string text;                // as written, for messages
    std::vector<std::string> names;  // outermost ancestor first, the object's own name last
};

// Nothing when the path is empty or has an empty element ("a//b", "/a", "a/").
std::optional<NamePath> ParseNamePath(std::string_view text);

// The first object in creation order that the path names; with `activeOnly`, only objects
// active in the hierarchy count. Walks the scene: for automation, not for every frame.
engine::GameObject* FindByNamePath(const engine::Scene& scene, const NamePath& path,
                                   bool activeOnly);

}  // namespace app
