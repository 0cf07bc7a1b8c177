/*
 * Assembles the tactic controls under the given canvas object: a backdrop, two round buttons with
 * a ring each, and a captioned toggle. The round pictures are computed pixel by pixel once and
 * shared by both buttons. BuildTacticButtons creates the widgets, hands their pointers and the two
 * tints to the UnitActionsButtons component, then subscribes that component's handlers to the
 * widgets' events. The component is added before its widgets exist, so a build scope has to span
 * the whole assembly.
 */
#include "game/content/tactic_buttons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "game/command/unit_actions_buttons.h"

namespace game {

namespace {

namespace ui = engine::ui;
using engine::Color;

constexpr int kRoundPixels = 128;   // side of the generated round pictures

const Color kSelected{1.0f, 0.82f, 0.28f, 1.0f};     // warm gold: the current tactic
const Color kSelectable{0.78f, 0.8f, 0.84f, 1.0f};   // cool grey: the other one
const Color kRing{1.0f, 0.9f, 0.45f, 1.0f};
const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.55f};
const Color kToggleFace{0.0f, 0.0f, 0.0f, 0.45f};

// A white disc, or a ring when `innerRatio` is above 0, with soft edges, as a sprite.
std::shared_ptr<engine::Sprite> RoundSprite(const char* name, float innerRatio) {
    auto texture = std::make_shared<engine::Texture2D>(kRoundPixels, kRoundPixels);
    texture->name = name;
    const float half = kRoundPixels * 0.5f;
    // With half = 64 the outer radius is 63: pixels are opaque up to r = 62 and fade to nothing at
    // 63, so the soft edge ends inside the picture instead of being cut off at its border.
    const float outer = half - 1.0f;
    const float inner = outer * innerRatio;
    std::vector<std::uint8_t>& pixels = texture->pixels();
    for (int y = 0; y < kRoundPixels; ++y) {
        for (int x = 0; x < kRoundPixels; ++x) {
            // Measured from the pixel's centre: columns 63 and 64 lie at -0.5 and +0.5, which
            // keeps the shape symmetric.
            const float r = std::hypot(x + 0.5f - half, y + 0.5f - half);
            float alpha = std::clamp(outer - r, 0.0f, 1.0f);
            // A ratio of 0.8 gives inner = 50.4, so the ring fades in from there to 51.4. A disc
            // must skip this step: with inner = 0 its four middle pixels, at r of about 0.71,
            // would come out partly see-through.
            if (innerRatio > 0.0f) alpha = std::min(alpha, std::clamp(r - inner, 0.0f, 1.0f));
            const std::size_t at = (static_cast<std::size_t>(y) * kRoundPixels + x) * 4;
            // The shape lives in alpha alone; colour stays white even outside it, leaving the tint
            // to the widget.
            pixels[at] = pixels[at + 1] = pixels[at + 2] = 255;
            pixels[at + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    // The texture is moved away here, so its name and pixels have to be complete by now.
    auto sprite = engine::Sprite::Create(std::move(texture),
                                         glm::vec4{0.0f, 0.0f, kRoundPixels, kRoundPixels});
    sprite->name = name;
    return sprite;
}

// The two pictures are drawn on the first call of Shared and kept for the rest of the run.
struct RoundSprites {
    std::shared_ptr<engine::Sprite> disc = RoundSprite("Tactic button face", 0.0f);
    std::shared_ptr<engine::Sprite> ring = RoundSprite("Tactic ring", 0.8f);

    static const RoundSprites& Shared() {
        static const RoundSprites sprites;
        return sprites;
    }
};

// Non-owning pointers to one button's parts, carried from BuildTacticButton to the component's
// fields.
struct TacticButton {
    engine::Button* button;
    engine::Image* image;
    engine::GameObject* circle;
};

// Ring and button share one anchor, and their sizes are matched to the pictures. At 152 units the
// ring's hole has a radius of 50.4 / 128 * 152, about 59.9, and at 120 units the disc's radius is
// 63 / 128 * 120, about 59.1, so the ring just clears the face. Changing one size or the 0.8 ratio
// means adjusting the others.
TacticButton BuildTacticButton(engine::GameObject& parent, const char* circleName,
                               const char* buttonName, const char* label, float heightAnchor) {
    const RoundSprites& sprites = RoundSprites::Shared();
    engine::Image& circle =
        ui::CreateImage(parent, circleName, ui::At({0.5f, heightAnchor}, {152.0f, 152.0f}), kRing);
    circle.sprite = sprites.ring;
    // The ring's square covers the whole button and reaches beyond it, so it must not catch
    // presses.
    circle.raycastTarget = false;

    engine::Button& button = ui::CreateButton(parent, buttonName, label,
                                              ui::At({0.5f, heightAnchor}, {120.0f, 120.0f}), {},
                                              kSelectable);
    // The button of the current tactic can't be pressed; it shows its selected tint as it is
    // rather than faded.
    button.colors.disabledColor = Color::white;
    auto* image = button.gameObject().GetComponent<engine::Image>();
    image->sprite = sprites.disc;
    if (auto* text = button.GetComponentInChildren<engine::Text>()) text->fontSize = 26;
    return {&button, image, &circle.gameObject()};
}

}  // namespace

void BuildTacticButtons(engine::Transform& canvas) {
    engine::GameObject& parent = canvas.gameObject();
    // The component wakes once its widgets are in place.
    engine::Scene::BuildScope settingsFirst(parent.scene());

    engine::GameObject& root = ui::CreateObject(
        parent, kUnitActionsName,
        ui::Layout{{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-20.0f, 145.0f}, {200.0f, 400.0f}});
    auto& actions = root.AddComponent<UnitActionsButtons>();

    engine::Image& backdrop = ui::CreatePanel(root, kUnitActionsBackgroundName, ui::Stretch(), kBackdrop);
    // Heights are shares of the 400-unit root: 0.79 centres this button at 316, 0.44 the next at
    // 176 and 0.11 the toggle at 44. The faces span 256 to 376 and 116 to 236, so they don't
    // overlap.
    const TacticButton attack =
        BuildTacticButton(root, kAttackCircleName, kAttackButtonName, "Attack", 0.79f);
    const TacticButton defense =
        BuildTacticButton(root, kDefenseCircleName, kDefenseButtonName, "Defend", 0.44f);

    engine::Toggle& toggle = ui::CreateToggle(root, kAttackBaseToggleName, "Normal \nAttack!",
                                              ui::At({0.5f, 0.11f}, {190.0f, 64.0f}), false);
    toggle.gameObject().GetComponent<engine::Image>()->color = kToggleFace;
    // Stays null when the toggle has no "Label" child or that child has no text, and is handed to
    // the component as null.
    engine::Text* caption = nullptr;
    if (engine::Transform* label = toggle.transform().Find("Label")) {
        caption = label->gameObject().GetComponent<engine::Text>();
        if (caption) {
            caption->fontSize = 22;
            caption->color = Color::white;
        }
    }

    // These fields have to be filled before settingsFirst goes out of scope at the end of the
    // function, because the component wakes then.
    actions._colorSelected = kSelected;
    actions._colorSelectable = kSelectable;
    actions._imageAttack = attack.image;
    actions._imageDefense = defense.image;
    actions._buttonAttack = attack.button;
    actions._buttonDefnse = defense.button;
    actions._circleAttack = attack.circle;
    actions._circleDefense = defense.circle;
    actions._showUnitActionsBackground = &backdrop.gameObject();
    actions._attackBaseToggle = &toggle;
    actions._attackBaseToggleText = caption;

    attack.button->onClick.AddListener(
        engine::Delegate::Of<&UnitActionsButtons::OnSelectAttack>(&actions));
    defense.button->onClick.AddListener(
        engine::Delegate::Of<&UnitActionsButtons::OnSelectDefense>(&actions));
    // Subscribed after the toggle is built, so setting its initial state doesn't reach
    // OnToggleAttackBase.
    toggle.onValueChanged.AddListener(
        engine::Delegate::Of<&UnitActionsButtons::OnToggleAttackBase>(&actions));
}

}  // namespace game
