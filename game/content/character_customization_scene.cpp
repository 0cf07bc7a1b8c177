#include "game/content/character_customization_scene.h"

#include <cmath>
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
#include "engine/ui/ui_builder.h"
#include "game/battle/battle_types.h"
#include "game/content/player_roster.h"
#include "game/units/character.h"

namespace game {

namespace {

namespace ui = engine::ui;
using engine::Color;

constexpr float kCameraDistance = 15.0f;        // world units in front of the row
constexpr float kCameraHeight = 2.2f;           // world units
constexpr float kCameraFieldOfView = 45.0f;     // vertical, degrees
constexpr float kTurnDegreesPerSecond = 30.0f;  // the figures turn slowly on the spot
constexpr int kSlots = static_cast<int>(std::size(kPlayerRosterKinds));

// Turns a figure about its vertical axis in game time.
class GalleryTurntable final : public engine::Component {
protected:
    void Update() override { transform().Rotate({0.0f, kTurnDegreesPerSecond * engine::Time::deltaTime, 0.0f}); }
};

// Copies what a unit looks like: the shapes of the template and its visible children, with
// their poses and materials. Behaviour, navigation and the battle-only marks (health bar,
// selection ring) stay behind, so a figure here never walks, fights or counts as a unit.
void CopyLooks(const engine::GameObject& source, engine::GameObject& target) {
    if (const auto* shape = source.GetComponent<engine::MeshRenderer>())
        target.AddComponent<engine::MeshRenderer>(shape->mesh, shape->sharedMaterial());
    for (const engine::Transform* child : source.transform().children()) {
        const engine::GameObject& part = child->gameObject();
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
    const float halfHeight = kCameraDistance * std::tan(kCameraFieldOfView * 0.5f * 3.14159265f / 180.0f);
    halfWidthWorld = halfHeight * camera.aspect();

    engine::GameObject& sun = scene.CreateGameObject("Directional Light");
    sun.transform().SetLocalEulerAngles({40.0f, -25.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>();
    light.color = Color{1.0f, 0.96f, 0.9f, 1.0f};

    engine::GameObject& floor = scene.CreateGameObject("Gallery floor");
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
    ui::CreateText(canvas, "Gallery title", "Your army", ui::At({0.5f, 0.9f}, {800.0f, 80.0f}), 56,
                   engine::TextAnchor::MiddleCenter, Color::white);
    ui::CreateButton(canvas, "Back button", "Back", ui::At({0.08f, 0.9f}, {160.0f, 80.0f}),
                     [] { engine::SceneManager::LoadScene("Map"); });

    engine::GameObject& gallery = scene.CreateGameObject("Gallery");
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string kind(UnitTypeName(kPlayerRosterKinds[slot]));
        const float across = (slot + 0.5f) / kSlots;   // share of the screen width
        ui::CreateText(canvas, "Unit name " + std::to_string(slot), kind,
                       ui::At({across, 0.2f}, {1280.0f / kSlots, 40.0f}), 19,
                       engine::TextAnchor::MiddleCenter, Color::white);

        const std::string path = kPlayerUnitsPathPrefix + kind;
        const engine::PrefabRef unit = engine::Resources::Load(path);
        if (!unit) {
            engine::Log("Gallery has no unit template, leaving a gap: " + path);
            continue;
        }
        engine::GameObject& figure = scene.CreateGameObject(kind, &gallery.transform());
        // Under its label: the camera looks straight along +z, so shares of the screen width
        // map linearly onto world x at the row's depth.
        figure.transform().localPosition = {(across - 0.5f) * 2.0f * halfWidthWorld, 0.0f, 0.0f};
        figure.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});   // facing the camera
        CopyLooks(unit->Peek(), figure);
        figure.AddComponent<GalleryTurntable>();
    }
}

}  // namespace

void RegisterCharacterCustomizationScene() {
    engine::SceneManager::Register(kCharacterCustomizationSceneName, BuildCharacterCustomizationScene);
}

}  // namespace game
