#include "kit/pause_menu.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace kit {

namespace {

constexpr int kLowestQuality = 0;
constexpr int kHighestQuality = 2;

// The menu of the active scene; a handle, so it reads as absent once that scene is gone.
engine::Ref<PauseMenu>& Current() {
    static engine::Ref<PauseMenu> current;
    return current;
}

}  // namespace

bool PauseMenu::IsOpen() {
    const engine::Ref<PauseMenu>& current = Current();
    return current && current->isOpen();
}

bool PauseMenu::isOpen() const {
    if (!_open) return false;
    return !panel || panel->activeInHierarchy();
}

void PauseMenu::Start() {
    Current() = this;
    // Only a loss during the battle opens the menu, not one from before it started.
    _focusLossesSeen = engine::Application::focusLosses();
    _wasFocused = engine::Application::isFocused;
    if (!pauseButton || !panel)
        engine::Log("PauseMenu is missing its pause button or panel: " + gameObject().name());
    ShowPanel(_open);
    if (loadingOverlay) loadingOverlay->SetActive(false);

    // Stored settings first, so the sliders show what is in effect.
    const float storedVolume =
        engine::PlayerPrefs::GetFloat(VOLUME_KEY, engine::AudioListener::volume());
    engine::AudioListener::SetVolume(storedVolume);  // logs and clamps a damaged value
    const int storedQuality =
        engine::PlayerPrefs::GetInt(QUALITY_KEY, engine::QualitySettings::level);
    if (storedQuality < kLowestQuality || storedQuality > kHighestQuality)
        engine::Log("PauseMenu stored quality out of range, clamped: " +
                    std::to_string(storedQuality));
    engine::QualitySettings::SetQualityLevel(storedQuality);

    engine::Ref<PauseMenu> self = this;
    if (pauseButton) pauseButton->onClick.AddListener(engine::Delegate::Of<&PauseMenu::Open>(this));
    if (resumeButton)
        resumeButton->onClick.AddListener(engine::Delegate::Of<&PauseMenu::Close>(this));
    if (backToMapButton)
        backToMapButton->onClick.AddListener(engine::Delegate::Of<&PauseMenu::BackToMap>(this));
    if (restartButton)
        restartButton->onClick.AddListener(engine::Delegate::Of<&PauseMenu::Restart>(this));
    if (volumeSlider) {
        volumeSlider->SetValueWithoutNotify(engine::AudioListener::volume());
        volumeSlider->onValueChanged.AddListener([self](float value) {
            if (self) self->SetVolume(value);
        });
    }
    if (qualitySlider) {
        qualitySlider->SetValueWithoutNotify(static_cast<float>(engine::QualitySettings::level));
        qualitySlider->onValueChanged.AddListener([self](float value) {
            if (self) self->SetQuality(static_cast<int>(std::lround(value)));
        });
    }
}

// The counter catches a loss and return within one frame; the flag catches a front end or
// test that writes isFocused directly.
bool PauseMenu::LostFocusSinceLastFrame() {
    const std::uint64_t losses = engine::Application::focusLosses();
    const bool focused = engine::Application::isFocused;
    const bool lost = losses != _focusLossesSeen || (_wasFocused && !focused);
    _focusLossesSeen = losses;
    _wasFocused = focused;
    return lost;
}

void PauseMenu::Update() {
    const bool lostFocus = LostFocusSinceLastFrame();
    if (_leaving) return;
    if (lostFocus) {
        // An Escape pressed in the same frame must not close the menu again at once.
        if (!isOpen()) Open();
        return;
    }
    if (engine::Input::GetKeyDown("escape")) Toggle();
}

void PauseMenu::ShowPanel(bool shown) {
    if (panel) panel->SetActive(shown);
}

void PauseMenu::Open() {
    if (_leaving) return;
    Current() = this;
    _open = true;
    ShowPanel(true);
    if (!multiplayer) engine::Time::timeScale = 0.0f;
}

void PauseMenu::Close() {
    if (_leaving) return;
    _open = false;
    ShowPanel(false);
    engine::Time::timeScale = 1.0f;
}

void PauseMenu::Toggle() {
    if (isOpen())
        Close();
    else
        Open();
}

void PauseMenu::BackToMap() {
    Leave(MAP_SCENE);
}

void PauseMenu::Restart() {
    Leave(GAME_SCENE);
}

void PauseMenu::Leave(const char* sceneName) {
    if (_leaving) return;  // a second press while the next scene loads changes nothing
    _leaving = true;
    if (onButtonSound) onButtonSound();
    if (loadingOverlay) loadingOverlay->SetActive(true);
    // The time scale is static and outlives the battle: the next scene must not start frozen.
    engine::Time::timeScale = 1.0f;
    engine::SceneManager::LoadScene(sceneName);
}

void PauseMenu::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        engine::Log("PauseMenu volume is not a number; keeping " +
                    std::to_string(engine::AudioListener::volume()));
        return;
    }
    engine::AudioListener::SetVolume(volume);
    engine::PlayerPrefs::SetFloat(VOLUME_KEY, engine::AudioListener::volume());
}

void PauseMenu::SetQuality(int level) {
    if (level < kLowestQuality || level > kHighestQuality)
        engine::Log("PauseMenu quality out of range, clamped: " + std::to_string(level));
    engine::QualitySettings::SetQualityLevel(level);
    engine::PlayerPrefs::SetInt(QUALITY_KEY, engine::QualitySettings::level);
}

PauseMenu& BuildPauseMenu(engine::Transform& canvas) {
    namespace ui = engine::ui;
    auto& root = ui::CreateObject(canvas.gameObject(), "Pause menu");
    auto& menu = root.AddComponent<PauseMenu>();

    menu.pauseButton = &ui::CreateButton(root, "Pause button", "II",
                                         ui::Layout{{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {90, 90}});

    auto& panel =
        ui::CreatePanel(root, "Pause panel", ui::Stretch(), engine::Color{0.0f, 0.0f, 0.0f, 0.7f});
    menu.panel = &panel.gameObject();
    auto& panelObject = panel.gameObject();
    ui::CreateText(panelObject, "Pause title", "Paused", ui::At({0.5f, 0.88f}, {600, 80}), 48,
                   engine::TextAnchor::MiddleCenter, engine::Color::white);
    menu.resumeButton =
        &ui::CreateButton(panelObject, "Resume button", "Resume", ui::At({0.5f, 0.72f}, {360, 80}));
    menu.backToMapButton = &ui::CreateButton(panelObject, "Back to map button", "Back to map",
                                             ui::At({0.5f, 0.60f}, {360, 80}));
    menu.restartButton = &ui::CreateButton(panelObject, "Restart button", "Restart",
                                           ui::At({0.5f, 0.48f}, {360, 80}));
    ui::CreateText(panelObject, "Volume label", "Volume", ui::At({0.5f, 0.36f}, {360, 50}), 28,
                   engine::TextAnchor::MiddleCenter, engine::Color::white);
    menu.volumeSlider =
        &ui::CreateSlider(panelObject, "Volume slider", ui::At({0.5f, 0.30f}, {360, 30}), 0.0f,
                          1.0f, engine::AudioListener::volume());
    ui::CreateText(panelObject, "Quality label", "Graphics quality",
                   ui::At({0.5f, 0.20f}, {360, 50}), 28, engine::TextAnchor::MiddleCenter,
                   engine::Color::white);
    auto& quality =
        ui::CreateSlider(panelObject, "Quality slider", ui::At({0.5f, 0.14f}, {360, 30}),
                         static_cast<float>(kLowestQuality), static_cast<float>(kHighestQuality),
                         static_cast<float>(engine::QualitySettings::level));
    quality.wholeNumbers = true;
    menu.qualitySlider = &quality;
    panelObject.SetActive(false);

    auto& overlay = ui::CreatePanel(root, "Loading overlay", ui::Stretch(),
                                    engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    ui::CreateText(overlay.gameObject(), "Loading text", "Loading...",
                   ui::At({0.5f, 0.5f}, {600, 80}), 40, engine::TextAnchor::MiddleCenter,
                   engine::Color::white);
    menu.loadingOverlay = &overlay.gameObject();
    overlay.gameObject().SetActive(false);
    return menu;
}

}  // namespace kit
