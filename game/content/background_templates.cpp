#include "game/content/background_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/content/gold_templates.h"
#include "game/units/gold_field.h"

namespace game {

namespace {

struct Theme {
    engine::Color ground;
    engine::Color backdrop;
    engine::Color fog;
    float fogDensity;
};

// Themes by background index: lowlands, highlands, the z-lands, snow, hell and the endless lands.
const Theme kLowlands{
    {0.32f, 0.55f, 0.25f, 1.0f}, {0.35f, 0.5f, 0.3f, 1.0f}, {0.7f, 0.8f, 0.9f, 1.0f}, 0.003f};
const Theme kHighlands{
    {0.45f, 0.5f, 0.3f, 1.0f}, {0.5f, 0.5f, 0.45f, 1.0f}, {0.75f, 0.78f, 0.82f, 1.0f}, 0.004f};
const Theme kZLands{
    {0.35f, 0.3f, 0.4f, 1.0f}, {0.3f, 0.45f, 0.25f, 1.0f}, {0.55f, 0.65f, 0.45f, 1.0f}, 0.006f};
const Theme kSnow{
    {0.88f, 0.9f, 0.95f, 1.0f}, {0.75f, 0.8f, 0.88f, 1.0f}, {0.85f, 0.88f, 0.95f, 1.0f}, 0.007f};
const Theme kHell{
    {0.35f, 0.12f, 0.08f, 1.0f}, {0.5f, 0.15f, 0.05f, 1.0f}, {0.45f, 0.15f, 0.1f, 1.0f}, 0.008f};
const Theme kEndless{
    {0.2f, 0.25f, 0.35f, 1.0f}, {0.15f, 0.4f, 0.5f, 1.0f}, {0.3f, 0.45f, 0.6f, 1.0f}, 0.005f};

const Theme& ThemeFor(int index) {
    if (index < 15) return kLowlands;
    if (index < 24) return kHighlands;
    if (index < 28) return kZLands;
    if (index < 30) return kSnow;
    if (index < 35) return kZLands;
    if (index < 42) return kHell;
    return kEndless;
}

constexpr float kGroundLength = 240.0f;  // world units along x, past both castles
constexpr float kGroundWidth = 60.0f;
constexpr float kBackdropDistance = 45.0f;

engine::GameObject& Block(engine::GameObject& root, const char* name, glm::vec3 position,
                          glm::vec3 scale, const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& block = root.scene().CreateGameObject(name, &root.transform());
    block.transform().localPosition = position;
    block.transform().localScale = scale;
    block.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, material);
    return block;
}

void BuildBackground(engine::GameObject& root, int index) {
    const Theme& theme = ThemeFor(index);
    // Neighbouring indexes of one theme differ a little in shade.
    const float shade = 0.9f + 0.04f * static_cast<float>(index % 5);
    auto ground = engine::Material::Create("Ground", theme.ground * shade);
    ground->color.a = 1.0f;
    auto backdrop = engine::Material::Create("Backdrop", theme.backdrop);

    engine::GameObject& field =
        Block(root, "Ground", {0.0f, -0.5f, 0.0f}, {kGroundLength, 1.0f, kGroundWidth}, ground);
    field.SetTag(kBattleGroundTag);
    field.AddComponent<engine::NavMeshWalkable>();  // the unit cube, scaled to the field

    Block(root, "Backdrop", {0.0f, 10.0f, kBackdropDistance}, {kGroundLength + 60.0f, 20.0f, 2.0f},
          backdrop);
    Block(root, "Hill left",
          {-60.0f + 7.0f * static_cast<float>(index % 4), 4.0f, kBackdropDistance - 8.0f},
          {30.0f, 8.0f, 6.0f}, backdrop);
    Block(root, "Hill right",
          {55.0f - 5.0f * static_cast<float>(index % 3), 5.0f, kBackdropDistance - 10.0f},
          {36.0f, 10.0f, 6.0f}, backdrop);

    // Two gold fields on each side of the middle: the near one pays the player's miners
    // quickly, the far one tempts them towards the opponent.
    for (float x : {-50.0f + 3.0f * static_cast<float>(index % 3), 45.0f - 2.0f * static_cast<float>(index % 4)}) {
        if (auto fieldTemplate = engine::Resources::Load(kGoldFieldPath)) {
            auto& goldField = engine::Instantiate(fieldTemplate, &root.transform());
            goldField.transform().localPosition = {x, 0.0f, 0.0f};
            goldField.GetComponent<GoldField>()->radius = 12.0f;
        }
    }

    auto& look = root.AddComponent<BackgroundTheme>();
    look.fogColor = theme.fog;
    look.fogDensity = theme.fogDensity;
    look.ambientLight = theme.backdrop * 0.8f;
    look.ambientLight.a = 1.0f;
}

}  // namespace

void BackgroundTheme::Awake() {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = fogColor;
    engine::RenderSettings::fogMode = engine::FogMode::ExponentialSquared;
    engine::RenderSettings::fogDensity = fogDensity;
    engine::RenderSettings::ambientLight = ambientLight;
}

void RegisterBackgroundTemplates() {
    for (int i = 0; i < kBackgroundTemplateCount; ++i) {
        engine::Resources::Register(kBackgroundPathPrefix + std::to_string(i),
                                    [i](engine::GameObject& root) { BuildBackground(root, i); });
    }
}

}  // namespace game
