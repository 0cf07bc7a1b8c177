// The visible interface of the active scene, flattened for the audit: every drawn picture and
// text and every widget the pointer can operate, in draw order, with screen rectangles and the
// colours as drawn (widget tints and canvas-group opacity multiplied in). World-space canvases
// (the map's zone layouts) count with the rectangles their camera shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_query.h"

namespace engine {
class GameObject;
}

namespace uiaudit {

struct UiElement {
    enum class Kind { Picture, Text, Widget };
    Kind kind = Kind::Picture;
    std::string path;  // names from the canvas down, joined by '/'
    const engine::GameObject* object = nullptr;
    int order = 0;               // draw order: later draws on top
    engine::ScreenRect rect;     // pixels, origin bottom-left
    engine::Color color;         // as drawn; alpha includes the canvas groups above
    bool catchesPresses = false; // a picture that takes the touches landing on it
    // Texts only.
    std::string text;
    int fontPixels = 0;
    engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
    std::optional<engine::Color> outline;  // an outline drawn around the glyphs
    bool disabled = false;  // the label of a widget that is switched off (exempt from contrast)
};

struct UiSnapshot {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<UiElement> elements;

    // Whether `ancestor` is `object` or lies above it.
    static bool IsAtOrAbove(const engine::GameObject* ancestor, const engine::GameObject* object);
};

UiSnapshot TakeSnapshot();

}  // namespace uiaudit
