/*
 * Flattens the live interface into a list of elements that the rules can check without walking the
 * scene again. TakeSnapshot goes over the nodes twice: first to collect them with the tints that
 * widgets give their graphics, then to turn enabled pictures, texts and reachable widgets into
 * elements. Each element carries its final colour, screen rectangle and place in the walk. The
 * engine's screen size and layouts are read as they stand, so the profile must be applied and a
 * frame run beforehand.
 */
#include "tools/uiaudit/ui_snapshot.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_walk.h"

namespace uiaudit {

namespace {

// Walks up to the topmost parent and puts each name in front, giving a path such as
// "Canvas/Panel/Button".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* up = object.transform().parent(); up; up = up->parent())
        path = up->gameObject().name() + "/" + path;
    return path;
}

}  // namespace

// An object counts as above itself, and a null on either side gives false.
bool UiSnapshot::IsAtOrAbove(const engine::GameObject* ancestor, const engine::GameObject* object) {
    if (!ancestor || !object) return false;
    for (const engine::Transform* t = &object->transform(); t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

UiSnapshot TakeSnapshot() {
    UiSnapshot snapshot;
    snapshot.screenWidth = engine::Screen::width;
    snapshot.screenHeight = engine::Screen::height;

    std::vector<engine::UiNode> nodes;
    // Tints are gathered over the whole interface first, because a widget's target graphic may sit
    // on another object, which the walk may reach before the widget. If two enabled widgets share
    // a graphic, the later one's tint stays.
    std::unordered_map<const engine::Graphic*, engine::Color> tints;
    engine::ForEachUiNode([&](const engine::UiNode& node) {
        nodes.push_back(node);
        for (const engine::Selectable* selectable : node.object->GetComponents<engine::Selectable>())
            if (selectable->enabled() && selectable->targetGraphic)
                tints[selectable->targetGraphic.get()] = selectable->CurrentTint();
    });

    // Graphics and widgets draw from one counter, so their orders can be compared with each other.
    // The numbers rise but may have gaps: a graphic that is neither picture nor text uses one up
    // and adds no element.
    int order = 0;
    for (const engine::UiNode& node : nodes) {
        const std::string path = PathOf(*node.object);
        for (const auto& component : node.object->components()) {
            if (!component->enabled()) continue;
            const auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
            if (graphic) {
                UiElement element;
                element.path = path;
                element.object = node.object;
                element.order = order++;
                element.rect = node.screenRect;
                auto tint = tints.find(graphic);
                element.color = graphic->color *
                                (tint == tints.end() ? engine::Color::white : tint->second);
                // Both must agree: a graphic that takes presses itself still lets them through
                // inside a group that does not block them.
                element.catchesPresses = graphic->raycastTarget && node.groups.blocksRaycasts;
                if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
                    element.kind = UiElement::Kind::Picture;
                    if (image->sprite) element.color = element.color * image->sprite->color;
                    // A bar filled in part covers only its filled part.
                    if (image->type == engine::ImageType::Filled && image->fillAmount() < 1.0f) {
                        element.catchesPresses = element.catchesPresses && image->fillAmount() > 0.0f;
                        if (image->fillAmount() <= 0.0f) element.color.a = 0.0f;
                    }
                } else if (const auto* text = dynamic_cast<const engine::TextGraphic*>(graphic)) {
                    element.kind = UiElement::Kind::Text;
                    element.text = text->DisplayText();
                    element.alignment = text->alignment;
                    // The scale may be negative for a mirrored object, while a font size may not.
                    float pixelsPerUnit = std::abs(node.space.scale.y);
                    if (node.canvas && node.canvas->renderMode == engine::RenderMode::WorldSpace) {
                        // On a world-space canvas the size on screen depends on the view, so the
                        // scale comes from the projected height over the local one: 50 units shown
                        // 25 pixels high give 0.5, and font size 40 becomes 20 pixels. A rectangle
                        // without height gives 0.
                        const float local = node.space.max.y - node.space.min.y;
                        pixelsPerUnit = local > 0.0f ? (node.screenRect.max.y - node.screenRect.min.y) / local : 0.0f;
                    }
                    element.fontPixels =
                        static_cast<int>(std::lround(static_cast<float>(text->fontSize) * pixelsPerUnit));
                    // The nearest widget, from the text's own object upwards, decides whether the
                    // text is a switched-off label; widgets further up are not asked.
                    for (const engine::Transform* up = &node.object->transform(); up; up = up->parent())
                        if (const auto* owner = up->gameObject().GetComponent<engine::Selectable>()) {
                            element.disabled = !owner->IsInteractable();
                            break;
                        }
                    if (const auto* outline = node.object->GetComponent<engine::Outline>();
                        outline && outline->enabled())
                        element.outline = outline->effectColor;
                } else {
                    continue;
                }
                // Group opacity comes last, on top of graphic, tint and sprite: an otherwise
                // opaque panel in a group at 0.5 ends at 0.5. Graphics faded to 0 stay in the
                // list, unlike widgets, which are left out below.
                element.color.a *= node.groups.alpha;
                snapshot.elements.push_back(std::move(element));
            } else if (const auto* selectable = dynamic_cast<const engine::Selectable*>(component.get())) {
                // A widget counts where the pointer can reach it: its object's own rectangle,
                // when its face catches presses (a progress bar that lets them through is none).
                if (!node.groups.blocksRaycasts || node.groups.alpha <= 0.0f) continue;
                const engine::Graphic* face = selectable->targetGraphic.get();
                // A widget without an enabled face that takes presses cannot be pressed, so target
                // rules have nothing to measure.
                if (!face || !face->raycastTarget || !face->enabled()) continue;
                UiElement element;
                element.kind = UiElement::Kind::Widget;
                element.path = path;
                element.object = node.object;
                element.order = order++;
                // The rectangle is that of the widget's own object, even when its face is a
                // graphic on another one.
                element.rect = node.screenRect;
                element.catchesPresses = true;
                snapshot.elements.push_back(std::move(element));
            }
        }
    }
    return snapshot;
}

}  // namespace uiaudit
