/*
 * Builds the explosion and the castle debris and registers both builders under their paths. Each
 * builder fills the root object it is given with visuals, then adds a TimedDestroy carrying that
 * effect's lifetime, so whoever creates the effect need not remove it.
 */
#include "game/content/effect_templates.h"

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/content/art/castle_art.h"
#include "game/content/sound/sound_cues.h"

namespace game {

void TimedDestroy::Start() {
    // The delay is read once, at start, so seconds must be set before then, as the builders do
    // right after adding the component.
    engine::Destroy(gameObject(), seconds);
}

namespace {

void BuildExplosion(engine::GameObject& root) {
    auto& burst = root.AddComponent<engine::ParticleSystem>();
    // One burst: 0.6 s at 120 a second gives about 72 particles, and the last fades by 1.4 s,
    // within the 2 s lifetime.
    burst.loop = false;
    burst.duration = 0.6f;
    burst.emission.rateOverTime = 120.0f;
    burst.startColor = {1.0f, 0.55f, 0.15f, 1.0f};
    burst.startLifetime = 0.8f;
    burst.startSpeed = 8.0f;
    burst.startSize = 1.2f;

    // A child of the root, so the smoke is removed along with it.
    engine::GameObject& smoke = root.scene().CreateGameObject("Smoke", &root.transform());
    auto& cloud = smoke.AddComponent<engine::ParticleSystem>();
    cloud.loop = false;
    cloud.duration = 1.2f;
    cloud.emission.rateOverTime = 40.0f;
    cloud.startColor = {0.35f, 0.33f, 0.3f, 0.8f};
    cloud.startLifetime = 1.5f;
    cloud.startSpeed = 2.0f;
    cloud.startSize = 2.5f;

    art::AddExplosionFlash(root);
    root.AddComponent<sound::ExplosionSound>();
    root.AddComponent<TimedDestroy>().seconds = kExplosionLifetimeSeconds;
}

// Stone chunks tumbling down where the piece stood, in a cloud of dust.
void BuildCastleDebris(engine::GameObject& root) {
    art::BuildCastleDebrisLook(root);
    root.AddComponent<TimedDestroy>().seconds = kDebrisLifetimeSeconds;
}

}  // namespace

void RegisterEffectTemplates() {
    engine::Resources::Register(kExplosionPath, BuildExplosion);
    engine::Resources::Register(kCastleDebrisPath, BuildCastleDebris);
}

}  // namespace game
