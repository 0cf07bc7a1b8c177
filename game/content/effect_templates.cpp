#include "game/content/effect_templates.h"

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace game {

void TimedDestroy::Start() {
    engine::Destroy(gameObject(), seconds);
}

namespace {

void BuildExplosion(engine::GameObject& root) {
    auto& burst = root.AddComponent<engine::ParticleSystem>();
    burst.loop = false;
    burst.duration = 0.6f;
    burst.emission.rateOverTime = 120.0f;
    burst.startColor = {1.0f, 0.55f, 0.15f, 1.0f};
    burst.startLifetime = 0.8f;
    burst.startSpeed = 8.0f;
    burst.startSize = 1.2f;

    engine::GameObject& smoke = root.scene().CreateGameObject("Smoke", &root.transform());
    auto& cloud = smoke.AddComponent<engine::ParticleSystem>();
    cloud.loop = false;
    cloud.duration = 1.2f;
    cloud.emission.rateOverTime = 40.0f;
    cloud.startColor = {0.35f, 0.33f, 0.3f, 0.8f};
    cloud.startLifetime = 1.5f;
    cloud.startSpeed = 2.0f;
    cloud.startSize = 2.5f;

    root.AddComponent<TimedDestroy>().seconds = kExplosionLifetimeSeconds;
}

// A few stone blocks lying where the piece stood.
void BuildCastleDebris(engine::GameObject& root) {
    struct Block {
        glm::vec3 position;
        glm::vec3 scale;
        float yaw;
    };
    constexpr Block kBlocks[] = {
        {{-1.5f, 0.5f, -1.0f}, {2.0f, 1.0f, 1.5f}, 10.0f},
        {{1.2f, 0.4f, 0.8f}, {1.5f, 0.8f, 1.2f}, -25.0f},
        {{0.2f, 0.3f, -2.0f}, {1.0f, 0.6f, 1.0f}, 40.0f},
        {{0.0f, 0.9f, 0.0f}, {2.5f, 1.8f, 2.5f}, 0.0f},
    };
    auto stone = engine::Material::Create("Debris", {0.45f, 0.42f, 0.4f, 1.0f});
    int n = 0;
    for (const Block& block : kBlocks) {
        engine::GameObject& piece =
            root.scene().CreateGameObject("Block" + std::to_string(n++), &root.transform());
        piece.transform().localPosition = block.position;
        piece.transform().localScale = block.scale;
        piece.transform().SetLocalEulerAngles({0.0f, block.yaw, 0.0f});
        piece.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, stone);
    }
    root.AddComponent<TimedDestroy>().seconds = kDebrisLifetimeSeconds;
}

}  // namespace

void RegisterEffectTemplates() {
    engine::Resources::Register(kExplosionPath, BuildExplosion);
    engine::Resources::Register(kCastleDebrisPath, BuildCastleDebris);
}

}  // namespace game
