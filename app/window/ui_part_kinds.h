// What the interface renderer makes of a node's component: a picture, a text, a widget that
// tints a graphic, an outline, or nothing it draws. Worked out once per concrete type (by a
// cast the first time the type is met) instead of casting every component of every node in
// every frame.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {
class Component;
}

namespace app::window {

enum class UiPart : std::uint8_t { Other, Image, Text, Selectable, Outline };

class UiPartKinds {
public:
    UiPart Of(const engine::Component& component);

private:
    std::vector<std::pair<const std::type_info*, UiPart>> _known;
};

}  // namespace app::window
