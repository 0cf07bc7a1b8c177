/*
 * Registers two builders with the engine's resources, to be run on the root object of each new
 * instance. One assembles a gold rock from overlapping spheres, the other adds a single GoldField
 * component. The rock's spheres hang under a separate body object whose transform is handed to
 * GoldResource, so the rock can be resized without touching the root.
 */
#include "game/content/gold_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/material_cache.h"
#include "game/units/gold_field.h"
#include "game/units/gold_resource.h"

namespace game {

namespace {

constexpr float kNuggetSize = 1.6f;  // world units across at full size

// A lumpy rock: a squashed sphere with two smaller lumps, all under the scaled body so the
// whole rock shrinks from its foot.
void BuildNugget(engine::GameObject& root) {
    engine::Scene& scene = root.scene();
    auto gold = art::SharedMaterial("Gold", {0.95f, 0.78f, 0.2f, 1.0f});

    engine::GameObject& body = scene.CreateGameObject(kGoldNuggetBodyName, &root.transform());
    struct Lump {
        glm::vec3 position;
        glm::vec3 scale;
    };
    constexpr Lump kLumps[] = {
        {{0.0f, 0.3f, 0.0f}, {1.0f, 0.6f, 0.9f}},
        {{0.35f, 0.2f, 0.25f}, {0.5f, 0.4f, 0.5f}},
        {{-0.3f, 0.15f, -0.3f}, {0.45f, 0.3f, 0.4f}},
    };
    int n = 0;
    for (const Lump& lump : kLumps) {
        engine::GameObject& piece =
            scene.CreateGameObject("Lump" + std::to_string(n++), &body.transform());
        // The table describes a rock of size 1. The main lump becomes 1.6 wide and 0.96 high with
        // its centre at 0.48, so its underside is at height 0. The smaller lumps are also raised
        // by half their height and share that foot.
        piece.transform().localPosition = lump.position * kNuggetSize;
        piece.transform().localScale = lump.scale * kNuggetSize;
        piece.AddComponent<engine::MeshRenderer>(engine::MeshKind::Sphere, gold);
    }

    GoldResource& nugget = root.AddComponent<GoldResource>();
    nugget._container = &body.transform();
}

void BuildGoldField(engine::GameObject& root) {
    root.AddComponent<GoldField>();
}

}  // namespace

void RegisterGoldTemplates() {
    engine::Resources::Register(kGoldNuggetPath, BuildNugget);
    engine::Resources::Register(kGoldFieldPath, BuildGoldField);
}

}  // namespace game
