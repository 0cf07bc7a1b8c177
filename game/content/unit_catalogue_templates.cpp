#include "game/content/unit_catalogue_templates.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/slider.h"
#include "game/battle/units_registry.h"
#include "game/content/art/material_cache.h"
#include "game/content/art/unit_figure.h"
#include "game/content/art/unit_look.h"
#include "game/content/melee_strike_flag.h"
#include "game/content/ranged_templates.h"
#include "game/content/sound/sound_cues.h"
#include "game/content/team_colors.h"
#include "game/units/add_random_melee_weapon_templates.h"
#include "game/units/character.h"
#include "game/units/delete_particles.h"
#include "game/units/resource_bucket_visuals.h"

namespace game {

namespace {

constexpr float kHealthBarAboveHead = 0.4f;  // world units above the figure's top
constexpr float kBodyWidthShare = 0.35f;     // of the figure's height
constexpr float kAgentRadiusShare = 0.28f;   // of the figure's height
constexpr float kRangedReach = 10.0f;        // a stopping distance this long marks a shooter
constexpr float kDustHeight = 3.0f;          // figures this tall raise dust ...
constexpr float kDustSpeed = 10.5f;          // ... and so do units this fast (cavalry)
constexpr float kEnemyTint = 0.55f;          // share of red mixed into an opponent's colour
constexpr float kHealthBarWidthShare = 0.45f;  // of the figure's height
constexpr float kMinHealthBarWidth = 0.9f;     // world units: small kinds keep a readable bar

bool IsShooter(const UnitStats& stats) { return stats.stoppingDistance >= kRangedReach; }

// Animation states of every unit: it starts running; the attack state falls back to running
// when the attack flag goes off.
constexpr float kRunningSeconds = 0.6f;
constexpr float kAttackingSeconds = 0.8f;
constexpr float kIdleSeconds = 1.5f;

std::shared_ptr<engine::Material> EnemyMaterial(const UnitStats& stats, const std::string& kind) {
    const glm::vec3 c =
        stats.color * (1.0f - kEnemyTint) + glm::vec3(0.8f, 0.1f, 0.08f) * kEnemyTint;
    return art::SharedMaterial(kind + " Enemy", engine::Color(c.r, c.g, c.b));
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
                art::SharedMaterial("Wood", {0.45f, 0.3f, 0.15f, 1.0f}));
            engine::GameObject& blade = scene.CreateGameObject("Head", &root.transform());
            blade.transform().localPosition = {0.0f, 0.7f + headScale.y * 0.5f, 0.0f};
            blade.transform().localScale = headScale;
            blade.AddComponent<engine::MeshRenderer>(head, art::SharedMaterial(name, colour));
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

// Shooters keep their own flag (AddRangedShooter); every other unit's strike shows through this.
void BuildMeleeStrikeFlag(engine::GameObject& root, Character& character) {
    auto& flag = root.AddComponent<MeleeStrikeFlag>();
    flag.unit = &character;
    flag.animator = root.GetComponent<engine::Animator>();
}

struct HealthBar {
    engine::Ref<engine::GameObject> health;
    engine::Ref<engine::Transform> fill;
    engine::Ref<engine::Renderer> fillRenderer;
};

// Over the head: a dark back and a fill in the side's colour (UnitLook paints it and shows the
// bar once the unit is hurt; the unit hides it at its start).
HealthBar BuildHealthAndMark(engine::GameObject& root, const UnitStats& stats) {
    engine::Scene& scene = root.scene();
    engine::GameObject& health = scene.CreateGameObject(Character::kHealthName, &root.transform());
    health.transform().localPosition = {0.0f, stats.height + kHealthBarAboveHead, 0.0f};
    health.transform().localScale =
        glm::vec3(std::max(kMinHealthBarWidth, stats.height * kHealthBarWidthShare));
    engine::GameObject& bar =
        scene.CreateGameObject(Character::kHealthbarName, &health.transform());
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.interactable = false;
    slider.maxValue = stats.lives;
    slider.SetValueWithoutNotify(stats.lives);
    engine::GameObject& back = scene.CreateGameObject("Back", &bar.transform());
    back.transform().localScale = {1.08f, 0.16f, 0.04f};
    back.AddComponent<engine::MeshRenderer>(
        engine::MeshKind::Box, art::SharedMaterial("Healthbar back", {0.08f, 0.08f, 0.08f, 1.0f}, "Unlit"));
    engine::GameObject& fill = scene.CreateGameObject("Fill", &bar.transform());
    fill.transform().localScale = {1.0f, 0.12f, 0.06f};
    auto& fillRenderer = fill.AddComponent<engine::MeshRenderer>(
        engine::MeshKind::Box, art::SharedMaterial("Health player", content::kPlayerTeamColor));
    HealthBar built{&health, &fill.transform(), &fillRenderer};

    engine::GameObject& mark =
        scene.CreateGameObject(Character::kSelectedObjectName, &root.transform());
    const float across = stats.height * kBodyWidthShare * 2.0f;
    mark.transform().localPosition = {0.0f, 0.02f, 0.0f};
    mark.transform().localScale = {across, 0.01f, across};
    mark.AddComponent<engine::MeshRenderer>(
        engine::MeshKind::Cylinder,
        art::SharedMaterial("Selection", {0.3f, 1.0f, 0.3f, 1.0f}));
    return built;
}

// A soft dark patch under the feet so a figure stands on the ground rather than floats over
// it: two see-through discs, the inner one darkening the middle.
void BuildContactShadow(engine::GameObject& root, const UnitStats& stats) {
    engine::GameObject& shadow = root.scene().CreateGameObject("Shadow", &root.transform());
    const float across = stats.height * kBodyWidthShare * 2.2f;
    struct Disc { float share; float y; float alpha; };
    for (const Disc disc : {Disc{1.0f, 0.03f, 0.22f}, Disc{0.62f, 0.04f, 0.28f}}) {
        engine::GameObject& patch = root.scene().CreateGameObject("Patch", &shadow.transform());
        patch.transform().localPosition = {0.0f, disc.y, 0.0f};
        patch.transform().localScale = {across * disc.share, 0.005f, across * disc.share};
        patch.AddComponent<engine::MeshRenderer>(
            engine::MeshKind::Cylinder,
            art::SharedMaterial("Contact shadow", {0.0f, 0.0f, 0.0f, disc.alpha}, "Transparent"));
    }
}

// A gold miner's bucket at its hip, filling with gold as it digs (UnitLook moves the fill).
engine::Ref<ResourceBucketVisuals> BuildGoldBucket(engine::GameObject& root, const UnitStats& stats) {
    const float h = stats.height;
    engine::Scene& scene = root.scene();
    engine::GameObject& bucket = scene.CreateGameObject("Bucket", &root.transform());
    bucket.transform().localPosition = glm::vec3(-0.27f, 0.3f, 0.04f) * h;
    engine::GameObject& pail = scene.CreateGameObject("Pail", &bucket.transform());
    pail.transform().localScale = glm::vec3(0.15f, 0.08f, 0.15f) * h;
    pail.AddComponent<engine::MeshRenderer>(
        engine::MeshKind::Cylinder, art::SharedMaterial("Bucket", {0.42f, 0.3f, 0.18f, 1.0f}));
    engine::GameObject& gold = scene.CreateGameObject("Gold load", &bucket.transform());
    gold.AddComponent<engine::MeshRenderer>(
        engine::MeshKind::Sphere, art::SharedMaterial("Gold load", {1.0f, 0.8f, 0.12f, 1.0f}, "Unlit"));
    auto& visuals = bucket.AddComponent<ResourceBucketVisuals>();
    visuals._fill = &gold.transform();
    // Empty: a sliver inside the pail; full: a heap standing proud of its rim.
    visuals._scaleEmpty = glm::vec3(0.05f, 0.01f, 0.05f) * h;
    visuals._scaleFull = glm::vec3(0.16f, 0.14f, 0.16f) * h;
    visuals._posEmpty = glm::vec3(0.0f, 0.0f, 0.0f);
    visuals._posFull = glm::vec3(0.0f, 0.09f, 0.0f) * h;
    // Empty from the start, for copies of the figure that never run the component.
    gold.transform().localScale = visuals._scaleEmpty;
    gold.transform().localPosition = visuals._posEmpty;
    return &visuals;
}

void BuildUnitLook(engine::GameObject& root, Character& character, const art::UnitFigure& figure,
                   const HealthBar& bar, const engine::Ref<ResourceBucketVisuals>& bucket,
                   const UnitStats& stats) {
    auto& look = root.AddComponent<art::UnitLook>();
    look.unit = &character;
    look.playerFlag = figure.playerFlag;
    look.opponentFlag = figure.opponentFlag;
    look.health = bar.health;
    look.healthFill = bar.fill;
    look.healthFillRenderer = bar.fillRenderer;
    look.bucket = bucket;
    look.maxLives = stats.lives;
    look.notFigure = {bar.health, root.transform().Find(Character::kSelectedObjectName)
                                      ? &root.transform().Find(Character::kSelectedObjectName)->gameObject()
                                      : nullptr,
                      root.transform().Find("Shadow") ? &root.transform().Find("Shadow")->gameObject() : nullptr};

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

// The figure's hand holds a melee weapon; shooters and beasts have no hand.
void BuildHand(const engine::Ref<engine::Transform>& hand, const UnitStats& stats) {
    if (!hand) return;
    auto& weapons = hand->gameObject().AddComponent<AddRandomMeleeWeaponTemplates>();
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

    // Arrows stick into units and taps pick them: a capsule around the figure.
    auto& body = root.AddComponent<engine::CapsuleCollider>();
    body.radius = agent.radius;
    body.height = stats.height;
    body.center = {0.0f, stats.height * 0.5f, 0.0f};

    BuildAnimator(root, character, entry.type);

    // Children go into the root's own scene: a template may be built into the inert preview
    // scene as well as into the active one.
    const art::UnitFigure figure =
        art::BuildUnitFigure(root, entry.type, stats, IsShooter(stats));
    character._renderers = figure.clothing;
    character._enemyMaterial = EnemyMaterial(stats, kind);
    const HealthBar bar = BuildHealthAndMark(root, stats);
    BuildContactShadow(root, stats);
    BuildDust(root, stats);
    BuildHand(figure.hand, stats);
    const engine::Ref<ResourceBucketVisuals> bucket =
        stats.goldCollector ? BuildGoldBucket(root, stats) : engine::Ref<ResourceBucketVisuals>();
    AddRangedShooter(root, character, entry);
    sound::AddUnitSounds(root, character, stats.stoppingDistance >= kShooterReach,
                         entry.type != UnitTypes::Archer);
    if (stats.stoppingDistance < kShooterReach) BuildMeleeStrikeFlag(root, character);
    BuildUnitLook(root, character, figure, bar, bucket, stats);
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

art::UnitFigure BuildUnitPortraitFigure(engine::GameObject& root, const UnitCatalogueEntry& entry) {
    art::UnitFigure figure = art::BuildUnitFigure(root, entry.type, entry.stats, IsShooter(entry.stats));
    if (figure.playerFlag) figure.playerFlag->SetActive(true);
    if (figure.opponentFlag) figure.opponentFlag->SetActive(false);
    return figure;
}

}  // namespace game
