#include "game/content/unit_catalogue_templates.h"

#include <string>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/units_registry.h"
#include "game/units/character.h"

namespace game {

namespace {

constexpr float kHealthBarAboveHead = 0.4f;   // world units above the figure's top
constexpr float kHeadShare = 0.25f;            // of the figure's height
constexpr float kBodyWidthShare = 0.35f;       // of the figure's height

// A coloured figure of primitives: a capsule body with a sphere head, feet at the origin.
// Primitives have the platform's sizes: a capsule 1 wide and 2 high, a sphere 1 across.
void BuildFigure(engine::GameObject& root, const UnitStats& stats, const std::string& kind) {
    engine::Scene& scene = root.scene();
    auto material = engine::Material::Create(kind, engine::Color(stats.color.r, stats.color.g, stats.color.b));
    const float head = stats.height * kHeadShare;
    const float bodyHeight = stats.height - head;
    const float width = stats.height * kBodyWidthShare;

    engine::GameObject& body = scene.CreateGameObject("Body", &root.transform());
    body.transform().localPosition = {0.0f, bodyHeight * 0.5f, 0.0f};
    body.transform().localScale = {width, bodyHeight * 0.5f, width};
    body.AddComponent<engine::MeshRenderer>(engine::MeshKind::Capsule, material);

    engine::GameObject& headObject = scene.CreateGameObject("Head", &root.transform());
    headObject.transform().localPosition = {0.0f, bodyHeight + head * 0.5f, 0.0f};
    headObject.transform().localScale = glm::vec3(head);
    headObject.AddComponent<engine::MeshRenderer>(engine::MeshKind::Sphere, material);
}

}  // namespace

void BuildUnitTemplate(engine::GameObject& root, const UnitCatalogueEntry& entry) {
    const UnitStats& stats = entry.stats;
    root.SetTag("Enemy");

    Character& character = root.AddComponent<Character>();
    character.lives = stats.lives;
    character.damage = stats.damage;
    character.minAttackDistance = stats.minAttackDistance;
    character.attackCastleTag = "Enemy Castle";   // the opponent's units switch to "Player Castle"
    character._goldCollector = stats.goldCollector;

    // Children go into the root's own scene: a template may be built into the inert preview
    // scene as well as into the active one.
    engine::Scene& scene = root.scene();
    BuildFigure(root, stats, root.name());
    engine::GameObject& health = scene.CreateGameObject("Health", &root.transform());
    health.transform().localPosition = {0.0f, stats.height + kHealthBarAboveHead, 0.0f};
    scene.CreateGameObject("Healthbar", &health.transform());
    scene.CreateGameObject("selected object", &root.transform());
}

void RegisterUnitTemplates() {
    const UnitCatalogue& catalogue = UnitCatalogue::Shared();
    for (int value = 0; value < kUnitTypesCount; ++value) {
        const auto type = static_cast<UnitTypes>(value);
        const UnitCatalogueEntry entry = catalogue.Entry(type);
        engine::Resources::Register(UnitsRegistry::kTemplatePathPrefix + std::string(UnitTypeName(type)),
                                    [entry](engine::GameObject& root) { BuildUnitTemplate(root, entry); });
    }
}

}  // namespace game
