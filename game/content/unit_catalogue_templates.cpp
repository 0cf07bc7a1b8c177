#include "game/content/unit_catalogue_templates.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/slider.h"
#include "game/battle/units_registry.h"
#include "game/units/add_random_melee_weapon_templates.h"
#include "game/units/character.h"
#include "game/units/delete_particles.h"

namespace game {

namespace {

constexpr float kHealthBarAboveHead = 0.4f;  // world units above the figure's top
constexpr float kHeadShare = 0.25f;          // of the figure's height
constexpr float kBodyWidthShare = 0.35f;     // of the figure's height
constexpr float kAgentRadiusShare = 0.28f;   // of the figure's height
constexpr float kHandHeightShare = 0.45f;    // of the figure's height
constexpr float kRangedReach = 10.0f;        // a stopping distance this long marks a shooter
constexpr float kDustHeight = 3.0f;          // figures this tall raise dust ...
constexpr float kDustSpeed = 6.0f;           // ... and so do units this fast
constexpr float kEnemyTint = 0.55f;          // share of red mixed into an opponent's colour

// Animation states of every unit: it starts running; the attack state falls back to running
// when the attack flag goes off.
constexpr float kRunningSeconds = 0.6f;
constexpr float kAttackingSeconds = 0.8f;
constexpr float kIdleSeconds = 1.5f;

// A coloured figure of primitives: a capsule body with a sphere head, feet at the origin.
// Primitives have the platform's sizes: a capsule 1 wide and 2 high, a sphere 1 across.
// Returns the body parts' renderers, which an opponent unit dresses in its own material.
std::vector<engine::Ref<engine::Renderer>> BuildFigure(engine::GameObject& root,
                                                       const UnitStats& stats,
                                                       const std::string& kind) {
    engine::Scene& scene = root.scene();
    auto material =
        engine::Material::Create(kind, engine::Color(stats.color.r, stats.color.g, stats.color.b));
    const float head = stats.height * kHeadShare;
    const float bodyHeight = stats.height - head;
    const float width = stats.height * kBodyWidthShare;

    engine::GameObject& body = scene.CreateGameObject("Body", &root.transform());
    body.transform().localPosition = {0.0f, bodyHeight * 0.5f, 0.0f};
    body.transform().localScale = {width, bodyHeight * 0.5f, width};
    auto& bodyRenderer =
        body.AddComponent<engine::MeshRenderer>(engine::MeshKind::Capsule, material);

    engine::GameObject& headObject = scene.CreateGameObject("Head", &root.transform());
    headObject.transform().localPosition = {0.0f, bodyHeight + head * 0.5f, 0.0f};
    headObject.transform().localScale = glm::vec3(head);
    auto& headRenderer =
        headObject.AddComponent<engine::MeshRenderer>(engine::MeshKind::Sphere, material);
    return {&bodyRenderer, &headRenderer};
}

std::shared_ptr<engine::Material> EnemyMaterial(const UnitStats& stats, const std::string& kind) {
    const glm::vec3 c =
        stats.color * (1.0f - kEnemyTint) + glm::vec3(0.8f, 0.1f, 0.08f) * kEnemyTint;
    return engine::Material::Create(kind + " Enemy", engine::Color(c.r, c.g, c.b));
}

// Hand-held things, kept with the unit templates (no resource path of their own).
engine::PrefabRef MakeWeapon(const char* name, engine::MeshKind head, glm::vec3 headScale,
                             engine::Color colour) {
    return std::make_shared<const engine::Prefab>(
        name, [name, head, headScale, colour](engine::GameObject& root) {
            engine::Scene& scene = root.scene();
            engine::GameObject& shaft = scene.CreateGameObject("Shaft", &root.transform());
            shaft.transform().localPosition = {0.0f, 0.35f, 0.0f};
            shaft.transform().localScale = {0.06f, 0.35f, 0.06f};
            shaft.AddComponent<engine::MeshRenderer>(
                engine::MeshKind::Cylinder,
                engine::Material::Create("Wood", {0.45f, 0.3f, 0.15f, 1.0f}));
            engine::GameObject& blade = scene.CreateGameObject("Head", &root.transform());
            blade.transform().localPosition = {0.0f, 0.7f + headScale.y * 0.5f, 0.0f};
            blade.transform().localScale = headScale;
            blade.AddComponent<engine::MeshRenderer>(head, engine::Material::Create(name, colour));
        });
}

const std::vector<engine::PrefabRef>& MeleeWeapons() {
    static const std::vector<engine::PrefabRef> weapons = {
        MakeWeapon("Sword", engine::MeshKind::Box, {0.08f, 0.7f, 0.02f},
                   {0.8f, 0.82f, 0.85f, 1.0f}),
        MakeWeapon("Axe", engine::MeshKind::Box, {0.3f, 0.25f, 0.04f}, {0.6f, 0.6f, 0.62f, 1.0f}),
        MakeWeapon("Club", engine::MeshKind::Sphere, {0.22f, 0.3f, 0.22f},
                   {0.4f, 0.28f, 0.15f, 1.0f}),
    };
    return weapons;
}

const std::vector<engine::PrefabRef>& MiningTools() {
    static const std::vector<engine::PrefabRef> tools = {
        MakeWeapon("Pickaxe", engine::MeshKind::Box, {0.45f, 0.06f, 0.05f},
                   {0.55f, 0.55f, 0.58f, 1.0f}),
    };
    return tools;
}

// A puff where a unit falls, gone after a second and a half.
const engine::PrefabRef& DeathPuff() {
    static const engine::PrefabRef puff =
        std::make_shared<const engine::Prefab>("Death puff", [](engine::GameObject& root) {
            auto& cloud = root.AddComponent<engine::ParticleSystem>();
            cloud.loop = false;
            cloud.duration = 0.5f;
            cloud.emission.rateOverTime = 60.0f;
            cloud.startColor = {0.7f, 0.1f, 0.08f, 0.9f};
            cloud.startLifetime = 0.8f;
            cloud.startSpeed = 3.0f;
            cloud.startSize = 0.6f;
            root.AddComponent<DeleteParticles>().lifetime = 1.5f;
        });
    return puff;
}

void BuildAnimator(engine::GameObject& root, Character& character, UnitTypes type) {
    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddState(Character::RUNNING, kRunningSeconds, true);
    animator.AddState(Character::ATTACKING, kAttackingSeconds, true);
    animator.AddState(Character::IDLE, kIdleSeconds, true);
    animator.AddParameter(Character::ATTACKING, engine::AnimatorControllerParameterType::Bool);
    if (type == UnitTypes::Wizard)  // raises skeletons with its own animation flag
        animator.AddParameter("Spawning", engine::AnimatorControllerParameterType::Bool);
    animator.AddTransition({Character::ATTACKING, Character::ATTACKING, false, Character::RUNNING});
    character.animators.push_back(&animator);
}

void BuildHealthAndMark(engine::GameObject& root, const UnitStats& stats) {
    engine::Scene& scene = root.scene();
    engine::GameObject& health = scene.CreateGameObject(Character::kHealthName, &root.transform());
    health.transform().localPosition = {0.0f, stats.height + kHealthBarAboveHead, 0.0f};
    engine::GameObject& bar =
        scene.CreateGameObject(Character::kHealthbarName, &health.transform());
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.interactable = false;
    slider.maxValue = stats.lives;
    slider.SetValueWithoutNotify(stats.lives);
    engine::GameObject& fill = scene.CreateGameObject("Fill", &bar.transform());
    fill.transform().localScale = {1.0f, 0.12f, 0.05f};
    fill.AddComponent<engine::MeshRenderer>(
        engine::MeshKind::Box, engine::Material::Create("Healthbar", {0.2f, 0.85f, 0.2f, 1.0f}));

    engine::GameObject& mark =
        scene.CreateGameObject(Character::kSelectedObjectName, &root.transform());
    const float across = stats.height * kBodyWidthShare * 2.0f;
    mark.transform().localPosition = {0.0f, 0.02f, 0.0f};
    mark.transform().localScale = {across, 0.01f, across};
    mark.AddComponent<engine::MeshRenderer>(
        engine::MeshKind::Cylinder,
        engine::Material::Create("Selection", {0.3f, 1.0f, 0.3f, 1.0f}));
}

// Heavy and fast units kick up dust while they march; it starts hidden.
void BuildDust(engine::GameObject& root, const UnitStats& stats) {
    if (stats.height < kDustHeight && stats.speed < kDustSpeed) return;
    engine::GameObject& dust =
        root.scene().CreateGameObject(Character::kDustName, &root.transform());
    auto& cloud = dust.AddComponent<engine::ParticleSystem>();
    cloud.startColor = {0.6f, 0.5f, 0.35f, 0.6f};
    cloud.emission.rateOverTime = 15.0f;
    cloud.startLifetime = 1.0f;
    cloud.startSpeed = 1.0f;
    cloud.startSize = stats.height * 0.4f;
    dust.SetActive(false);
}

void BuildHand(engine::GameObject& root, const UnitStats& stats) {
    const bool ranged = stats.stoppingDistance >= kRangedReach;
    if (ranged) return;  // shooters carry their own weapons
    engine::GameObject& hand = root.scene().CreateGameObject("Hand", &root.transform());
    hand.transform().localPosition = {stats.height * kBodyWidthShare * 0.7f,
                                      stats.height * kHandHeightShare, 0.0f};
    auto& weapons = hand.AddComponent<AddRandomMeleeWeaponTemplates>();
    weapons._templates = stats.goldCollector ? MiningTools() : MeleeWeapons();
    weapons._scaleMultiplier = stats.height / 1.8f;
}

}  // namespace

void BuildUnitTemplate(engine::GameObject& root, const UnitCatalogueEntry& entry) {
    const UnitStats& stats = entry.stats;
    const std::string kind = root.name();
    root.SetTag("Enemy");

    Character& character = root.AddComponent<Character>();
    character.lives = stats.lives;
    character.damage = stats.damage;
    character.minAttackDistance = stats.minAttackDistance;
    character.attackCastleTag = "Enemy Castle";  // the opponent's units switch to "Player Castle"
    character._goldCollector = stats.goldCollector;
    character.dieParticles = DeathPuff();

    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.speed = stats.speed;
    agent.stoppingDistance = stats.stoppingDistance;
    agent.radius = stats.height * kAgentRadiusShare;
    agent.height = stats.height;
    character.agent = &agent;

    BuildAnimator(root, character, entry.type);

    // Children go into the root's own scene: a template may be built into the inert preview
    // scene as well as into the active one.
    character._renderers = BuildFigure(root, stats, kind);
    character._enemyMaterial = EnemyMaterial(stats, kind);
    BuildHealthAndMark(root, stats);
    BuildDust(root, stats);
    BuildHand(root, stats);
}

void RegisterUnitTemplates() {
    const UnitCatalogue& catalogue = UnitCatalogue::Shared();
    for (int value = 0; value < kUnitTypesCount; ++value) {
        const auto type = static_cast<UnitTypes>(value);
        const UnitCatalogueEntry entry = catalogue.Entry(type);
        engine::Resources::Register(
            UnitsRegistry::kTemplatePathPrefix + std::string(UnitTypeName(type)),
            [entry](engine::GameObject& root) { BuildUnitTemplate(root, entry); });
    }
}

}  // namespace game
