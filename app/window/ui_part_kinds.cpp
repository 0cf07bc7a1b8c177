/*
 * Sorts components into UiPart values by their dynamic type and remembers each type met. The casts
 * follow inheritance, so a class derived from Image counts as Image, and callers can static_cast
 * on the answer.
 */
#include "app/window/ui_part_kinds.h"

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_graphic.h"

namespace app::window {

UiPart UiPartKinds::Of(const engine::Component& component) {
    const std::type_info* type = &typeid(component);
    // One type can have several type_info objects across shared libraries, so equality backs up
    // the quick pointer test.
    for (const auto& [known, part] : _known)
        if (known == type || *known == *type) return part;
    UiPart part = UiPart::Other;
    if (dynamic_cast<const engine::Image*>(&component)) part = UiPart::Image;
    else if (dynamic_cast<const engine::TextGraphic*>(&component)) part = UiPart::Text;
    else if (dynamic_cast<const engine::Selectable*>(&component)) part = UiPart::Selectable;
    else if (dynamic_cast<const engine::Outline*>(&component)) part = UiPart::Outline;
    _known.emplace_back(type, part);
    return part;
}

}  // namespace app::window
