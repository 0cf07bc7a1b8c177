#include "game/content/ranged_templates.h"

#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/content/sound/sound_cues.h"
#include "game/units/archer.h"
#include "game/units/arrow.h"
#include "game/units/deactivate_after_time.h"

namespace game {

namespace {

// Projectile masses. The shooter's push (55 per unit of distance forward, as a force over one
// 50 Hz step) gives every shot the same flight time to its aim point, mass / 1.1 seconds; with
// 0.9 kg a shot from chest height comes down through the body of a unit 10 to 16 units away.
constexpr float kArrowMass = 0.9f;    // kg
constexpr float kBulletMass = 0.9f;   // kg
constexpr float kArrowLength = 0.8f;  // world units
constexpr float kArrowRadius = 0.06f;
constexpr float kBulletRadius = 0.12f;
constexpr float kHandHeightShare = 0.55f;  // of the figure's height: where the weapon is held
constexpr float kHandSideShare = 0.3f;     // of the figure's height: to the right of the body
constexpr float kFlashSeconds = 0.1f;      // a muzzle flash's time on screen
constexpr float kSmokeSeconds = 0.3f;      // a shot's puff of smoke

enum class ShooterStyle { Bow, Gun };

ShooterStyle StyleOf(UnitTypes type) {
    return type == UnitTypes::Archer ? ShooterStyle::Bow : ShooterStyle::Gun;
}

engine::GameObject& Part(engine::GameObject& parent, const char* name, glm::vec3 localPosition) {
    engine::GameObject& part = parent.scene().CreateGameObject(name, &parent.transform());
    part.transform().localPosition = localPosition;
    return part;
}

// A rod along the node's forward (z) axis: cylinders stand along y, so they are laid down.
engine::GameObject& Rod(engine::GameObject& parent, const char* name, float length, float radius,
                        const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& rod = Part(parent, name, {0.0f, 0.0f, 0.0f});
    rod.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    rod.transform().localScale = {radius * 2.0f, length * 0.5f, radius * 2.0f};
    rod.AddComponent<engine::MeshRenderer>(engine::MeshKind::Cylinder, material);
    return rod;
}

void BuildArrow(engine::GameObject& root) {
    auto wood = engine::Material::Create("Arrow shaft", {0.55f, 0.4f, 0.2f, 1.0f});
    Rod(root, "Shaft", kArrowLength, kArrowRadius * 0.5f, wood);
    engine::GameObject& tip = Part(root, "Tip", {0.0f, 0.0f, kArrowLength * 0.5f});
    tip.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    tip.transform().localScale = glm::vec3(kArrowRadius * 2.0f);
    tip.AddComponent<engine::MeshRenderer>(
        engine::MeshKind::Cone, engine::Material::Create("Arrow tip", {0.7f, 0.7f, 0.72f, 1.0f}));

    auto& body = root.AddComponent<engine::Rigidbody>();
    body.mass = kArrowMass;
    auto& volume = root.AddComponent<engine::CapsuleCollider>();
    volume.isTrigger = true;
    volume.radius = kArrowRadius;
    volume.height = kArrowLength;
    volume.direction = 2;  // along the arrow (z)
    root.AddComponent<Arrow>();
    root.AddComponent<sound::ProjectileSounds>();
}

void BuildBullet(engine::GameObject& root) {
    engine::GameObject& ball = Part(root, "Ball", {0.0f, 0.0f, 0.0f});
    ball.transform().localScale = glm::vec3(kBulletRadius * 2.0f);
    ball.AddComponent<engine::MeshRenderer>(
        engine::MeshKind::Sphere, engine::Material::Create("Bullet", {0.25f, 0.25f, 0.28f, 1.0f}));
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.mass = kBulletMass;
    auto& volume = root.AddComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = kBulletRadius;
    root.AddComponent<Arrow>();
    root.AddComponent<sound::ProjectileSounds>().gun = true;
}

engine::ParticleSystem& Smoke(engine::GameObject& parent) {
    engine::GameObject& object = Part(parent, kShootSmokeName, {0.0f, 0.0f, 0.3f});
    // A puff per shot: the shooter switches the emission on and plays the effect at each shot
    // and may leave the emission on, so the effect itself ends after a moment.
    auto& smoke = object.AddComponent<engine::ParticleSystem>();
    smoke.loop = false;
    smoke.duration = kSmokeSeconds;
    smoke.startColor = {0.75f, 0.75f, 0.75f, 0.5f};
    smoke.emission.rateOverTime = 12.0f;
    smoke.startLifetime = 0.8f;
    smoke.startSpeed = 0.8f;
    smoke.startSize = 0.35f;
    return smoke;
}

// Shown at each shot and switched off again by itself a moment later.
engine::ParticleSystem& MuzzleFlash(engine::GameObject& parent) {
    engine::GameObject& object = Part(parent, kMuzzleFlashName, {0.0f, 0.0f, 0.35f});
    auto& flash = object.AddComponent<engine::ParticleSystem>();
    flash.loop = false;
    flash.duration = kFlashSeconds;
    flash.startColor = {1.0f, 0.85f, 0.35f, 1.0f};
    flash.emission.rateOverTime = 200.0f;
    flash.startLifetime = 0.08f;
    flash.startSpeed = 2.0f;
    flash.startSize = 0.3f;
    object.AddComponent<DeactivateAfterTime>()._deactivateTime = kFlashSeconds;
    object.SetActive(false);
    return flash;
}

}  // namespace

void ShooterAttackFlag::Update() {
    if (unit && animator) animator->SetBool(Character::ATTACKING, unit->IsAttacking());
}

const engine::PrefabRef& ArrowTemplate() {
    static const engine::PrefabRef arrow = std::make_shared<const engine::Prefab>("Arrow", BuildArrow);
    return arrow;
}

const engine::PrefabRef& BulletTemplate() {
    static const engine::PrefabRef bullet =
        std::make_shared<const engine::Prefab>("Bullet", BuildBullet);
    return bullet;
}

void RegisterRangedTemplates() {
    engine::Resources::Register(kArrowPath, BuildArrow);
    engine::Resources::Register(kBulletPath, BuildBullet);
}

void AddRangedShooter(engine::GameObject& root, Character& character,
                      const UnitCatalogueEntry& entry) {
    const UnitStats& stats = entry.stats;
    if (stats.stoppingDistance < kShooterReach) return;
    const ShooterStyle style = StyleOf(entry.type);

    // The weapon is held at chest height on the right and points forward.
    engine::GameObject& hand = Part(root, "Ranged weapon",
                                    {stats.height * kHandSideShare, stats.height * kHandHeightShare,
                                     0.2f});
    auto& shooter = root.AddComponent<archer>();
    shooter._character = &character;
    shooter._animation = character._animation;

    if (style == ShooterStyle::Bow) {
        auto wood = engine::Material::Create("Bow", {0.45f, 0.28f, 0.12f, 1.0f});
        engine::GameObject& bow = Part(hand, "Bow", {0.0f, 0.0f, 0.1f});
        bow.transform().localScale = {0.06f, stats.height * 0.35f, 0.06f};
        bow.AddComponent<engine::MeshRenderer>(engine::MeshKind::Cylinder, wood);
        engine::GameObject& drawn = Part(hand, kDrawnArrowName, {0.0f, 0.0f, 0.05f});
        Rod(drawn, "Shaft", kArrowLength, kArrowRadius * 0.5f,
            engine::Material::Create("Arrow shaft", {0.55f, 0.4f, 0.2f, 1.0f}));
        drawn.SetActive(false);
        shooter.animationArrow = &drawn;
        shooter.arrow = ArrowTemplate();
    } else {
        Rod(hand, "Barrel", 0.9f, 0.05f,
            engine::Material::Create("Barrel", {0.2f, 0.2f, 0.22f, 1.0f}));
        shooter._particles.emplace_back(&Smoke(hand));
        shooter._muzzleFlash = &MuzzleFlash(hand);
        shooter.arrow = BulletTemplate();
    }
    if (auto* controller = root.GetComponent<engine::Animator>()) {
        // Back into the attack state from any other while the flag is up.
        controller->AddTransition({"", Character::ATTACKING, true, Character::ATTACKING});
        auto& flag = root.AddComponent<ShooterAttackFlag>();
        flag.unit = &character;
        flag.animator = controller;
    }
    // In front of the weapon, so the projectile leaves clear of the shooter's own body.
    shooter.arrowSpawner = &Part(hand, kArrowSpawnerName, {0.0f, 0.0f, 0.6f}).transform();
}

}  // namespace game
