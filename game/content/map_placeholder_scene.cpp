/*
 * Builds a minimal "Map" scene: a camera with a plain background, a title, a line about the last
 * battle and a button that loads "Game". The battle's outcome arrives through the static
 * GameModel::LocationInfo, which is read once while the scene is built, so the line changes only
 * when the scene is built again.
 */
#include "game/content/map_placeholder_scene.h"

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_info.h"

namespace game {
namespace {

// Before any location has been set the pointer is null, and this must be tested first because both
// the name and the completed flag are read through it.
std::string StatusText() {
    if (!GameModel::LocationInfo) return "No battle played yet";
    const std::string& name = GameModel::LocationInfo->UniquePrefsName();
    return GameModel::LocationInfo->IsCompleted() ? "Location " + name + " completed"
                                                  : "Location " + name + " not completed";
}

void BuildMapPlaceholderScene(engine::Scene& scene) {
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.12f, 0.22f, 0.14f, 1.0f};
    cameraObject.AddComponent<engine::AudioListener>();
    // The button below depends on an event system in the scene to receive presses.
    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

    engine::GameObject& canvas = engine::ui::CreateCanvas(scene, "Canvas");
    engine::ui::CreateText(canvas, "Map title", "Stonefront", engine::ui::At({0.5f, 0.8f}, {600.0f, 90.0f}),
                           64, engine::TextAnchor::MiddleCenter, engine::Color::white);
    engine::ui::CreateText(canvas, "Map status", StatusText(),
                           engine::ui::At({0.5f, 0.6f}, {800.0f, 60.0f}), 36,
                           engine::TextAnchor::MiddleCenter, engine::Color::white);
    engine::ui::CreateButton(canvas, "Play button", "Play", engine::ui::At({0.5f, 0.35f}, {320.0f, 110.0f}),
                             [] { engine::SceneManager::LoadScene("Game"); });
}

}  // namespace

// Takes the scene name "Map", the same one RegisterMapScene uses, so the two are alternatives for
// one name. The builder itself runs when the scene is loaded, not here.
void RegisterMapPlaceholderScene() { engine::SceneManager::Register("Map", BuildMapPlaceholderScene); }

}  // namespace game
