/*
 * Looks up a graphic's canvas and rectangle through its object, and works out the colour it is
 * drawn with.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}
RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Color Graphic::EffectiveColor() const {
    Color c = color;
    // Multiplied into a copy, so repeated calls don't fade `color` further.
    c.a *= CanvasGroup::StateFor(gameObject()).alpha;
    return c;
}

}  // namespace engine
