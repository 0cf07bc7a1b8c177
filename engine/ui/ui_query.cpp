/*
 * Works out its answers afresh from the object tree, keeping nothing between calls.
 */
#include "engine/ui/ui_query.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_space.h"

namespace engine {

std::optional<ScreenRect> ScreenRectOf(const GameObject& object) {
    // Checked first because UiSpaceOf gives an object without a RectTransform the rectangle of the
    // node above it, which would pass for its own.
    if (!object.GetComponent<RectTransform>()) return std::nullopt;
    const auto space = UiSpaceOf(object);
    if (!space) return std::nullopt;
    const ScreenRect rect = space->ToScreen();
    if (rect.min.x > rect.max.x || rect.min.y > rect.max.y) return std::nullopt;  // off screen
    return rect;
}

std::optional<std::string> TextOf(const GameObject& object) {
    if (const auto* text = object.GetComponentInChildren<TextGraphic>(true))
        return text->DisplayText();
    return std::nullopt;
}

}  // namespace engine
