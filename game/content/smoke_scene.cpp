/*
 * Registers a builder under the scene name "Smoke". When the builder runs, it creates a camera, an
 * event system and a canvas with a label and a button, then adds a SmokeCounter that refers to
 * both widgets. The counter hooks itself to the button in Start; from then on each click raises
 * its count and rewrites the label.
 */
#include "game/content/smoke_scene.h"

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace game {

namespace {

// Counts the taps on the scene's button into its label.
class SmokeCounter final : public engine::Component {
public:
    engine::Ref<engine::Button> _countButton;
    engine::Ref<engine::Text> _counterText;

protected:
    void Start() override {  // the scene is fully built: both widgets exist
        engine::Log("Smoke scene started");
        // The two references are tested separately: without a button nothing is counted, but the
        // label still shows the starting count.
        if (_countButton)
            _countButton->onClick.AddListener(engine::Delegate::Of<&SmokeCounter::OnCount>(this));
        ShowTaps();
    }

private:
    void OnCount() {
        ++_taps;
        ShowTaps();
    }
    void ShowTaps() {
        // The whole text is rebuilt from _taps, so the label cannot drift from the count: after
        // three clicks it reads "Taps: 3".
        if (_counterText) _counterText->text = "Taps: " + std::to_string(_taps);
    }

    int _taps = 0;
};

void BuildSmokeScene(engine::Scene& scene) {
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().localPosition = {0.0f, 1.0f, -10.0f};
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.15f, 0.2f, 0.3f, 1.0f};
    cameraObject.AddComponent<engine::AudioListener>();

    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

    engine::GameObject& canvas = engine::ui::CreateCanvas(scene, "Canvas");
    auto& counterText = engine::ui::CreateText(
        canvas, "Counter text", "Taps: 0", engine::ui::At({0.5f, 0.65f}, {480.0f, 90.0f}), 48,
        engine::TextAnchor::MiddleCenter, engine::Color::white);
    auto& countButton = engine::ui::CreateButton(canvas, "Count button", "Count",
                                                 engine::ui::At({0.5f, 0.4f}, {320.0f, 110.0f}));

    // Start reads both references, so they have to be set before it runs. If _countButton were
    // still empty then, no listener would be added later.
    auto& counter = scene.CreateGameObject("Smoke").AddComponent<SmokeCounter>();
    counter._countButton = &countButton;
    counter._counterText = &counterText;
}

}  // namespace

void RegisterSmokeScene() {
    engine::SceneManager::Register("Smoke", BuildSmokeScene);
}

}  // namespace game
