/*
 * Builds the two closing scenes in code and registers their builders by scene name. Each builder
 * sets up a stage of camera, event system, canvas and two texts, then adds a fade overlay and
 * gives it, with the next scene's name, to an OutroScene component. The first scene also gets a
 * row of stars and leads to the second, which leads to "Map". The overlay has to be the last thing
 * put on the canvas, because later children draw over earlier ones.
 */
#include "game/content/outro_scenes.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/campaign/after_progress_stars.h"
#include "game/campaign/outro_scene.h"

namespace game {

namespace {

namespace ui = engine::ui;
using engine::Color;

constexpr float kFadeSeconds = 1.5f;          // black overlay from clear to opaque
constexpr glm::vec2 kStarSize{56.0f, 56.0f};  // canvas units
constexpr float kStarSpacing = 14.0f;         // canvas units between two slots
const Color kStarOffColor{0.35f, 0.35f, 0.4f, 0.6f};
const Color kStarOnColor{1.0f, 0.82f, 0.2f, 1.0f};

// Raises the overlay's opacity from clear to opaque in game time each time it is shown.
class OutroFade final : public engine::Component {
public:
    engine::Ref<engine::Image> image;

protected:
    // Resets the opacity and writes it to the image at once, so a second showing starts clear
    // again instead of at the black the last one ended with.
    void OnEnable() override {
        _alpha = 0.0f;
        Apply();
    }
    void Update() override {
        // Adds the share of the fade this frame covers: a frame of 0.3 s adds 0.3 / 1.5 = 0.2. The
        // cap holds the overlay at fully opaque once 1.5 s have passed.
        _alpha = std::min(1.0f, _alpha + engine::Time::deltaTime / kFadeSeconds);
        Apply();
    }

private:
    void Apply() {
        // Touches the alpha alone; the black itself comes from the panel's colour set in
        // BuildFade.
        if (image) image->color.a = _alpha;
    }
    float _alpha = 0.0f;
};

engine::GameObject& BuildStage(engine::Scene& scene, const std::string& title, const std::string& text) {
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // The same colour as the Backdrop panel below, so change both together.
    camera.backgroundColor = {0.05f, 0.06f, 0.12f, 1.0f};
    cameraObject.AddComponent<engine::AudioListener>();
    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

    engine::GameObject& canvas = ui::CreateCanvas(scene, "Canvas");
    // The backdrop is the camera's own colour: the outro shows nothing of a world behind it.
    ui::CreatePanel(canvas, "Backdrop", ui::Stretch(), Color{0.05f, 0.06f, 0.12f, 1.0f}).raycastTarget = false;
    ui::CreateText(canvas, "Outro title", title, ui::At({0.5f, 0.72f}, {1000.0f, 100.0f}), 64,
                   engine::TextAnchor::MiddleCenter, Color{1.0f, 0.85f, 0.3f, 1.0f});
    ui::CreateText(canvas, "Outro text", text, ui::At({0.5f, 0.55f}, {1000.0f, 120.0f}), 34,
                   engine::TextAnchor::MiddleCenter, Color::white);
    return canvas;
}

// Full-screen black, above everything else on the canvas; OutroScene hides it at the start.
engine::GameObject& BuildFade(engine::GameObject& canvas) {
    engine::Image& overlay = ui::CreatePanel(canvas, "Fade", ui::Stretch(), Color{0.0f, 0.0f, 0.0f, 0.0f});
    overlay.gameObject().AddComponent<OutroFade>().image = &overlay;
    return overlay.gameObject();
}

void BuildProgressStars(engine::GameObject& canvas) {
    // Ten slots and the nine gaps between them: 10 * 56 + 9 * 14 = 686 canvas units.
    const float rowWidth = kOutroProgressStarSlots * kStarSize.x + (kOutroProgressStarSlots - 1) * kStarSpacing;
    engine::GameObject& row = ui::CreateObject(canvas, "Progress stars", ui::At({0.5f, 0.32f}, {rowWidth, kStarSize.y}));
    auto& stars = row.AddComponent<AfterProgressStars>();
    stars._starOn = engine::Sprite::Create("Star on", kStarSize, kStarOnColor);
    const auto starOff = engine::Sprite::Create("Star off", kStarSize, kStarOffColor);
    for (int i = 0; i < kOutroProgressStarSlots; ++i) {
        // Centre of slot i, measured from the row's left edge: 28 for slot 0, 98 for slot 1 and
        // 658 for slot 9, whose right edge then meets the row's end at 686.
        const float x = i * (kStarSize.x + kStarSpacing) + kStarSize.x * 0.5f;
        engine::Image& slot = ui::CreateImage(row, "Star " + std::to_string(i),
                                              ui::Layout{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {x, 0}, kStarSize},
                                              kStarOffColor);
        // One "off" sprite is shared by all the slots, so they must not be recoloured through it.
        slot.sprite = starOff;
        slot.raycastTarget = false;
        // Appended from left to right, so an index in this list is also the star's place in the
        // row.
        stars._stars.emplace_back(&slot);
    }
}

void AddTimer(engine::Scene& scene, engine::GameObject& fade, const std::string& nextSceneName) {
    // The timer sits on an object of its own, so hiding the fade does not switch it off.
    auto& timer = scene.CreateGameObject("Outro").AddComponent<OutroScene>();
    timer._fade = &fade;
    timer._nextSceneName = nextSceneName;
}

void BuildFirstOutro(engine::Scene& scene) {
    engine::GameObject& canvas =
        BuildStage(scene, "The endless war is won", "Every castle of Infinityland has fallen before your army.");
    BuildProgressStars(canvas);
    AddTimer(scene, BuildFade(canvas), kOutroSecondSceneName);
}

void BuildSecondOutro(engine::Scene& scene) {
    engine::GameObject& canvas = BuildStage(scene, "Thank you for playing", "Stonefront");
    AddTimer(scene, BuildFade(canvas), "Map");
}

}  // namespace

void RegisterOutroScenes() {
    // Registers the functions, not finished scenes, so this has to run before either scene is
    // asked for by name.
    engine::SceneManager::Register(kOutroFirstSceneName, BuildFirstOutro);
    engine::SceneManager::Register(kOutroSecondSceneName, BuildSecondOutro);
}

}  // namespace game
