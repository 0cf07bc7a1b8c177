#include "game/content/background_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/material_cache.h"
#include "game/content/art/scenery_ambience.h"
#include "game/content/art/scenery_art.h"
#include "game/content/gold_templates.h"
#include "game/content/sound/ambient_beds.h"
#include "game/units/gold_field.h"

namespace game {

namespace {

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
    const art::SceneryTheme& theme = art::SceneryThemeFor(index);
    // Neighbouring indexes of one theme differ a little in shade.
    const float shade = 0.9f + 0.04f * static_cast<float>(index % 5);
    engine::Color groundColour = theme.ground * shade;
    groundColour.a = 1.0f;
    auto ground = art::SharedMaterial("Ground", groundColour);
    auto backdrop = art::SharedMaterial("Backdrop", theme.backdrop);

    engine::GameObject& field =
        Block(root, "Ground", {0.0f, -0.5f, 0.0f}, {kGroundLength, 1.0f, kGroundWidth}, ground);
    field.SetTag(kBattleGroundTag);
    field.AddComponent<engine::NavMeshWalkable>();  // the unit cube, scaled to the field
    field.AddComponent<engine::BoxCollider>();      // taps and arrows meet the ground

    Block(root, "Backdrop", {0.0f, 6.0f, kBackdropDistance}, {kGroundLength + 60.0f, 12.0f, 2.0f},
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

    art::BuildSceneryProps(root, index);

    // The zone's light, fog and sky, applied when the scenery starts, and its slow movers.
    art::BuildSceneryAmbience(root, index);
    sound::AddAmbientSound(root, index);
}

}  // namespace

void RegisterBackgroundTemplates() {
    for (int i = 0; i < kBackgroundTemplateCount; ++i) {
        engine::Resources::Register(kBackgroundPathPrefix + std::to_string(i),
                                    [i](engine::GameObject& root) { BuildBackground(root, i); });
    }
}

}  // namespace game
