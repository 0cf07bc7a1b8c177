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
#include "game/content/castle_table.h"
#include "game/content/gold_templates.h"
#include "game/content/sound/ambient_beds.h"
#include "game/units/gold_field.h"

namespace game {

namespace {

// The walkable ground reaches a little past both castles; beyond it plain ground (drawn, not
// walked or baked) and the backdrop go on past both camera bounds by more than half the widest
// view, so a camera at either bound never shows the end of the world.
constexpr float kGroundLength = 440.0f;       // world units along x, walkable
constexpr float kSceneryHalfLength = 290.0f;  // world units from the middle, drawn
constexpr float kGroundWidth = 60.0f;
constexpr float kBackdropDistance = 45.0f;
constexpr float kHillSpacing = 70.0f;         // between the hills in front of the backdrop
// The gold fields lie at fixed walks from the castles, so the miners' round trips stay short
// however long the lane is.
constexpr float kNearGoldFromPlayerCastle = 42.0f;
constexpr float kFarGoldFromEnemyCastle = 47.0f;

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

    const float endLength = kSceneryHalfLength - kGroundLength * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        Block(root, "Ground beyond", {side * (kGroundLength + endLength) * 0.5f, -0.5f, 0.0f},
              {endLength, 1.0f, kGroundWidth}, ground);
    }
    // Between the walkable strip and the backdrop the ground goes on, so no gap shows under it.
    const float behindWidth = kBackdropDistance - kGroundWidth * 0.5f;
    Block(root, "Ground behind", {0.0f, -0.5f, (kBackdropDistance + kGroundWidth * 0.5f) * 0.5f},
          {2.0f * kSceneryHalfLength, 1.0f, behindWidth}, ground);
    Block(root, "Backdrop", {0.0f, 6.0f, kBackdropDistance}, {2.0f * kSceneryHalfLength, 12.0f, 2.0f},
          backdrop);
    // Hills of two sizes in turn along the whole backdrop, shifted a little per index.
    int hill = 0;
    for (float x = -kSceneryHalfLength + 20.0f; x < kSceneryHalfLength - 10.0f; x += kHillSpacing, ++hill) {
        const bool large = hill % 2 == 1;
        const float shift = (large ? -5.0f : 7.0f) * static_cast<float>(index % (large ? 3 : 4));
        Block(root, large ? "Hill large" : "Hill small",
              {x + shift, large ? 5.0f : 4.0f, kBackdropDistance - (large ? 10.0f : 8.0f)},
              large ? glm::vec3{36.0f, 10.0f, 6.0f} : glm::vec3{30.0f, 8.0f, 6.0f}, backdrop);
    }

    // A gold field near each castle: the near one pays the player's miners quickly, the far
    // one tempts them towards the opponent.
    const CastleTable& castles = CastleTable::Shared();
    for (float x : {castles.playerX + kNearGoldFromPlayerCastle + 3.0f * static_cast<float>(index % 3),
                    castles.enemyX - kFarGoldFromEnemyCastle - 2.0f * static_cast<float>(index % 4)}) {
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
