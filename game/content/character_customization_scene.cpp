/*
 * Builds a gallery scene with a slowly turning figure for each player roster kind, standing in a
 * row above cards that show its name, price and stats. BuildStage comes first because it measures
 * how much of the world the camera sees across the row, and the loop over the slots needs that
 * width to put each figure over its card. The figures are copies of the unit templates' shapes
 * alone, made by CopyLooks, and take no part in play. Registration hands the builder to the scene
 * manager under the scene's name.
 */
#include "game/content/character_customization_scene.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "engine/ui/ui_theme.h"
#include "game/content/unit_catalogue_data.h"
#include "game/battle/battle_types.h"
#include "game/content/player_roster.h"
#include "game/units/character.h"

namespace game {

namespace {

namespace ui = engine::ui;
namespace theme = engine::ui::theme;
using engine::Color;

constexpr float kCameraDistance = 15.0f;        // world units in front of the row
constexpr float kCameraHeight = 2.2f;           // world units
constexpr float kCameraFieldOfView = 45.0f;     // vertical, degrees
constexpr float kTurnDegreesPerSecond = 30.0f;  // the figures turn slowly on the spot
constexpr int kSlots = static_cast<int>(std::size(kPlayerRosterKinds));

// Text beyond 15 characters would be cut off, not written past the buffer.
std::string Tenths(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// Turns a figure about its vertical axis in game time.
class GalleryTurntable final : public engine::Component {
protected:
    // Scaled by the frame's time, so the speed does not depend on the frame rate; a full turn
    // takes 360 / 30 = 12 seconds.
    void Update() override { transform().Rotate({0.0f, kTurnDegreesPerSecond * engine::Time::deltaTime, 0.0f}); }
};

// Copies what a unit looks like: the shapes of the template and its visible children, with
// their poses and materials. Behaviour, navigation and the battle-only marks (health bar,
// selection ring) stay behind, so a figure here never walks, fights or counts as a unit.
void CopyLooks(const engine::GameObject& source, engine::GameObject& target) {
    // The top object's own pose is not copied, only those of the parts below it, so the caller
    // places and turns the figure itself.
    if (const auto* shape = source.GetComponent<engine::MeshRenderer>())
        target.AddComponent<engine::MeshRenderer>(shape->mesh, shape->sharedMaterial());
    for (const engine::Transform* child : source.transform().children()) {
        const engine::GameObject& part = child->gameObject();
        // Skipping a part skips everything below it as well, since the recursion never enters it.
        if (!part.activeSelf() || part.name() == Character::kHealthName ||
            part.name() == Character::kSelectedObjectName)
            continue;
        engine::GameObject& copy = target.scene().CreateGameObject(part.name(), &target.transform());
        copy.transform().localPosition = child->localPosition;
        copy.transform().localRotation = child->localRotation;
        copy.transform().localScale = child->localScale;
        CopyLooks(part, copy);
    }
}

void BuildStage(engine::Scene& scene, float& halfWidthWorld) {
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().localPosition = {0.0f, kCameraHeight, -kCameraDistance};
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = kCameraFieldOfView;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.16f, 0.2f, 0.28f, 1.0f};
    cameraObject.AddComponent<engine::AudioListener>();
    // Half the height seen at the row's depth, from the half angle in radians: 15 * tan(22.5
    // degrees) is about 6.21 world units. On a 16:9 screen the half width is then about 11.05.
    const float halfHeight = kCameraDistance * std::tan(kCameraFieldOfView * 0.5f * 3.14159265f / 180.0f);
    halfWidthWorld = halfHeight * camera.aspect();

    engine::GameObject& sun = scene.CreateGameObject("Directional Light");
    sun.transform().SetLocalEulerAngles({40.0f, -25.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>();
    light.color = Color{1.0f, 0.96f, 0.9f, 1.0f};

    engine::GameObject& floor = scene.CreateGameObject("Gallery floor");
    // The box is 0.1 thick and centred 0.05 below zero, so its top is at height 0, where the
    // figures stand. At the row, its width reaches 2 units past the view on each side.
    floor.transform().localPosition = {0.0f, -0.05f, 0.0f};
    floor.transform().localScale = {2.0f * halfWidthWorld + 4.0f, 0.1f, 6.0f};
    floor.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box,
                                             engine::Material::Create("Gallery floor", {0.3f, 0.34f, 0.3f, 1.0f}));

    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
}

void BuildCharacterCustomizationScene(engine::Scene& scene) {
    float halfWidthWorld = 1.0f;
    BuildStage(scene, halfWidthWorld);

    engine::GameObject& canvas = ui::CreateCanvas(scene, "Canvas");
    engine::GameObject& safe = ui::CreateObject(canvas, "Gallery layout");
    safe.AddComponent<engine::SafeArea>();
    auto& titlePlate = ui::CreatePanel(safe, "Gallery title plate", ui::At({0.5f, 1.0f}, {520.0f, 80.0f}, {0.0f, -52.0f}),
                                       theme::kPlate);
    titlePlate.raycastTarget = false;
    ui::CreateText(titlePlate.gameObject(), "Gallery title", "Your army", ui::Stretch(4.0f), theme::kTitleSize,
                   engine::TextAnchor::MiddleCenter, theme::kText);
    ui::CreateButton(safe, "Back button", "Back",
                     ui::Layout{{0, 1}, {0, 1}, {0, 1}, {theme::kGrid, -theme::kGrid}, {160.0f, theme::kTarget}},
                     [] { engine::SceneManager::LoadScene("Map"); });

    engine::GameObject& gallery = scene.CreateGameObject("Gallery");
    const UnitCatalogue& catalogue = UnitCatalogue::Shared();
    for (int slot = 0; slot < kSlots; ++slot) {
        const UnitTypes type = kPlayerRosterKinds[slot];
        const std::string kind(UnitTypeName(type));
        const UnitCatalogueEntry& entry = catalogue.Entry(type);
        // The middle of the slot: with five slots, slot 0 lies at 0.1 and slot 4 at 0.9. Card and
        // figure both take their place from the slot number, which keeps them in line.
        const float across = (slot + 0.5f) / kSlots;   // share of the screen width
        // A card under the figure: the player's name for the unit, its price and its strengths.
        auto& card = ui::CreatePanel(safe, "Unit card " + std::to_string(slot),
                                     ui::Layout{{across, 0.04f}, {across, 0.04f}, {0.5f, 0.0f}, {0, 0}, {0, 196}},
                                     theme::kPlate);
        card.raycastTarget = false;
        auto* cardRect = card.gameObject().GetComponent<engine::RectTransform>();
        // Replaces the point anchors given above with a span, so the card gets its width from the
        // anchors although its size has width 0. It leaves 0.04 of a slot free on each side: with
        // five slots, slot 0 runs from 0.008 to 0.192.
        cardRect->anchorMin.x = (slot + 0.04f) / kSlots;
        cardRect->anchorMax.x = (slot + 0.96f) / kSlots;
        ui::CreateText(card.gameObject(), "Unit name " + std::to_string(slot), UnitButtonLabel::DisplayName(kind),
                       ui::Layout{{0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-8, 34}}, 22, engine::TextAnchor::MiddleCenter,
                       theme::kAccent);
        auto& coin = ui::CreateImage(card.gameObject(), "Price coin", ui::Layout{{0.5f, 1}, {0.5f, 1}, {1, 0.5f}, {-18, -62}, {22, 22}});
        coin.sprite = engine::ui::skin::Coin();
        coin.raycastTarget = false;
        ui::CreateText(card.gameObject(), "Unit price " + std::to_string(slot), std::to_string(entry.troopCosts),
                       ui::Layout{{0.5f, 1}, {0.5f, 1}, {0, 0.5f}, {-14, -62}, {60, 30}}, 20, engine::TextAnchor::MiddleLeft,
                       theme::kText);
        // Lives and damage are rounded to whole numbers, halves away from zero, so 12.5 shows as
        // 13; speed keeps one decimal.
        const std::string lines = "Lives " + std::to_string(std::lround(entry.stats.lives)) + "\nDamage " +
                                  std::to_string(std::lround(entry.stats.damage)) + "\nSpeed " +
                                  Tenths(entry.stats.speed);
        ui::CreateText(card.gameObject(), "Unit stats " + std::to_string(slot), lines,
                       ui::Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-8, 104}}, 18, engine::TextAnchor::MiddleCenter,
                       theme::kMutedText);

        const std::string path = kPlayerUnitsPathPrefix + kind;
        const engine::PrefabRef unit = engine::Resources::Load(path);
        // The card is already made by now, so a kind without a template keeps its card with no
        // figure above it, and the later slots keep their places.
        if (!unit) {
            engine::Log("Gallery has no unit template, leaving a gap: " + path);
            continue;
        }
        // With five slots on a 16:9 screen, slot 0 stands at (0.1 - 0.5) * 2 * 11.05, about x =
        // -8.84.
        engine::GameObject& figure = scene.CreateGameObject(kind, &gallery.transform());
        // Under its label: the camera looks straight along +z, so shares of the screen width
        // map linearly onto world x at the row's depth.
        figure.transform().localPosition = {(across - 0.5f) * 2.0f * halfWidthWorld, 0.0f, 0.0f};
        figure.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});   // facing the camera
        CopyLooks(unit->Peek(), figure);
        // Turning the top object is enough: the copied parts are its children and follow.
        figure.AddComponent<GalleryTurntable>();
    }
}

}  // namespace

// Has to run before the scene is loaded by this name. The unit templates must be registered by the
// time the scene is built, or the slots stay without figures.
void RegisterCharacterCustomizationScene() {
    engine::SceneManager::Register(kCharacterCustomizationSceneName, BuildCharacterCustomizationScene);
}

}  // namespace game
