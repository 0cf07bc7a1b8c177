#include "game/content/bomb_content.h"

#include <memory>

#include "engine/core/ref.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "game/command/character_manager.h"
#include "kit/mobile_overlay.h"

namespace game {

namespace {

namespace ui = engine::ui;
using engine::Color;

constexpr float kBombRangeDegrees = 20.0f;  // kill radius 10 world units; light cone 20 degrees
constexpr float kBombLightRange = 120.0f;   // reaches the ground from 75 up


ui::Layout Corner(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    return ui::Layout{anchor, anchor, anchor, offset, size};
}

}  // namespace

void BuildBattlefieldInputContent(engine::Scene& scene, engine::GameObject& canvas,
                                  CharacterManager& production) {
    production.BombRange = kBombRangeDegrees;

    // Aiming light: shines straight down on the aimed point; hidden until the bomb is aimed.
    engine::GameObject& bombRange = scene.CreateGameObject(CharacterManager::kBombRangeName);
    bombRange.transform().localPosition = {0.0f, CharacterManager::kBombRangeHeight, 0.0f};
    bombRange.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto& light = bombRange.AddComponent<engine::Light>();
    light.type = engine::LightType::Spot;
    light.color = Color{1.0f, 0.35f, 0.2f, 1.0f};
    light.intensity = 4.0f;
    light.range = kBombLightRange;
    light.spotAngle = kBombRangeDegrees;

    // The move destination's marker: a flat disc on the ground.
    engine::GameObject& target = scene.CreateGameObject(CharacterManager::kTargetName);
    engine::GameObject& disc = scene.CreateGameObject("Target disc", &target.transform());
    disc.transform().localScale = {2.0f, 0.05f, 2.0f};
    disc.AddComponent<engine::MeshRenderer>(engine::MeshKind::Cylinder,
                                            engine::Material::Create("Target", {0.2f, 1.0f, 0.4f, 1.0f}));

    const engine::Ref<CharacterManager> self(production);
    // The field's controls form rows under the head-up display, clear of the player's castle.
    ui::CreateButton(canvas, "Bomb button", "Bomb", Corner({0, 1}, {160, 52}, {190, -188}),
                     [self] {
                         if (self) self->placeBomb();
                     },
                     Color{1.0f, 0.6f, 0.5f, 1.0f});
    ui::CreateButton(canvas, CharacterManager::kSelectButtonName, "Select",
                     Corner({0, 1}, {160, 52}, {20, -188}), [self] {
                         if (self) self->selectCharacters();
                     });

    // The drag rectangle of box selection: shown only while a box is drawn; it catches no press.
    auto& box = ui::CreateImage(canvas, CharacterManager::kSelectionBoxName,
                                ui::Layout{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
                                Color{0.3f, 1.0f, 0.4f, 0.25f});
    box.raycastTarget = false;

    kit::MobileOverlay& overlay = kit::BuildMobileOverlay(canvas.transform(), false);
    overlay.selectionModeOn = [] { return CharacterManager::selectionMode; };
    overlay.selectCharacters = [] {
        if (CharacterManager::Instance) CharacterManager::Instance->selectCharacters();
    };
}

}  // namespace game
