/*
 * Runs the battle's pause menu and builds its interface. The builder creates the widgets and
 * stores handles to them in the component; Start then applies the stored volume, quality and
 * frame-rate choice and connects the controls. Escape, the pause button or a loss of focus opens
 * the menu, which stops time outside multiplayer, and closing it sets time running again. Going
 * back to the map or restarting share one exit path that latches a leaving flag, after which
 * opening, closing and further exits are ignored.
 */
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
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_theme.h"
#include "kit/hud_fps.h"

namespace kit {

namespace {

// These bounds serve both the range checks and the ends of the quality slider, so the two stay in
// agreement.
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
    // The flag alone is not enough: if the panel or one of its parents was hidden from outside,
    // the menu counts as closed. Without a panel the flag decides.
    return !panel || panel->activeInHierarchy();
}

void PauseMenu::Start() {
    // Registers this menu for the static IsOpen; Open does the same, so it also works for a menu
    // opened before Start.
    Current() = this;
    // Only a loss during the battle opens the menu, not one from before it started.
    _focusLossesSeen = engine::Application::focusLosses();
    _wasFocused = engine::Application::isFocused;
    if (!pauseButton || !panel)
        engine::Log("PauseMenu is missing its pause button or panel: " + gameObject().name());
    // Follows the flag instead of simply hiding the panel, so a menu opened before Start stays
    // visible.
    ShowPanel(_open);
    if (loadingOverlay) loadingOverlay->SetActive(false);

    // Stored settings first, so the sliders show what is in effect.
    const float storedVolume =
        engine::PlayerPrefs::GetFloat(VOLUME_KEY, engine::AudioListener::volume());
    engine::AudioListener::SetVolume(storedVolume);  // logs and clamps a damaged value
    // With nothing stored, the level in effect is the default and so is kept.
    const int storedQuality =
        engine::PlayerPrefs::GetInt(QUALITY_KEY, engine::QualitySettings::level);
    if (storedQuality < kLowestQuality || storedQuality > kHighestQuality)
        engine::Log("PauseMenu stored quality out of range, clamped: " +
                    std::to_string(storedQuality));
    engine::QualitySettings::SetQualityLevel(storedQuality);

    // The slider and toggle listeners capture this handle and check it, so a change reported after
    // the menu is gone is ignored.
    engine::Ref<PauseMenu> self = this;
    if (pauseButton) pauseButton->onClick.AddListener(engine::Delegate::Of<&PauseMenu::Open>(this));
    if (resumeButton)
        resumeButton->onClick.AddListener(engine::Delegate::Of<&PauseMenu::Close>(this));
    if (backToMapButton)
        backToMapButton->onClick.AddListener(engine::Delegate::Of<&PauseMenu::BackToMap>(this));
    if (restartButton)
        restartButton->onClick.AddListener(engine::Delegate::Of<&PauseMenu::Restart>(this));
    if (volumeSlider) {
        // Set silently from the listener's own volume, so the slider shows what is in effect and
        // filling it in does not count as a change by the player.
        volumeSlider->SetValueWithoutNotify(engine::AudioListener::volume());
        volumeSlider->onValueChanged.AddListener([self](float value) {
            if (self) self->SetVolume(value);
        });
    }
    if (qualitySlider) {
        qualitySlider->SetValueWithoutNotify(static_cast<float>(engine::QualitySettings::level));
        qualitySlider->onValueChanged.AddListener([self](float value) {
            // Rounds instead of truncating: a slider value of 1.9999 means level 2, while a plain
            // cast would give 1.
            if (self) self->SetQuality(static_cast<int>(std::lround(value)));
        });
    }
    // Only a stored 1 turns the readout on; a missing entry or another number leaves it off.
    const bool showFps = engine::PlayerPrefs::GetInt(FPS_KEY, 0) == 1;
    if (fpsReadout) fpsReadout->SetActive(showFps);
    if (fpsToggle) {
        fpsToggle->SetIsOnWithoutNotify(showFps);
        fpsToggle->onValueChanged.AddListener([self](bool on) {
            if (self) self->ShowFps(on);
        });
    }
}

// The toggle's listener ends here, so the choice is stored at once and Start finds it in the next
// battle.
void PauseMenu::ShowFps(bool shown) {
    if (fpsReadout) fpsReadout->SetActive(shown);
    engine::PlayerPrefs::SetInt(FPS_KEY, shown ? 1 : 0);
}

// The counter catches a loss and return within one frame; the flag catches a front end or
// test that writes isFocused directly.
bool PauseMenu::LostFocusSinceLastFrame() {
    const std::uint64_t losses = engine::Application::focusLosses();
    const bool focused = engine::Application::isFocused;
    // If the counter goes from 3 to 4 while the focus is already back, that is a loss; so is the
    // flag going from true to false with the counter unchanged. Staying unfocused is not a new
    // loss.
    const bool lost = losses != _focusLossesSeen || (_wasFocused && !focused);
    // Both baselines move on with every call, so each loss is reported once. A second call in the
    // same frame would find nothing.
    _focusLossesSeen = losses;
    _wasFocused = focused;
    return lost;
}

void PauseMenu::Update() {
    // Asked before the leaving check, so the baselines are kept up to date on every update.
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
    // In multiplayer the panel opens while the battle goes on behind it.
    if (!multiplayer) engine::Time::timeScale = 0.0f;
}

void PauseMenu::Close() {
    if (_leaving) return;
    _open = false;
    ShowPanel(false);
    // Time returns to normal speed whatever it was before the menu opened, and in multiplayer as
    // well.
    engine::Time::timeScale = 1.0f;
}

void PauseMenu::Toggle() {
    // Asks isOpen, not the raw flag, so a menu whose panel was hidden from outside is opened again
    // by one press instead of needing two.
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
    // Latched before the sound callback and the load, so a call that comes back in from either of
    // them is refused. Nothing here clears it: the menu is finished once it starts to leave.
    _leaving = true;
    if (onButtonSound) onButtonSound();
    if (loadingOverlay) loadingOverlay->SetActive(true);
    // The time scale is static and outlives the battle: the next scene must not start frozen.
    engine::Time::timeScale = 1.0f;
    engine::SceneManager::LoadScene(sceneName);
}

void PauseMenu::SetVolume(float volume) {
    // Catches infinities as well as NaN; neither the listener nor the stored setting is touched.
    if (!std::isfinite(volume)) {
        engine::Log("PauseMenu volume is not a number; keeping " +
                    std::to_string(engine::AudioListener::volume()));
        return;
    }
    engine::AudioListener::SetVolume(volume);
    // Stores the volume read back from the listener, not the argument, so the setting matches what
    // is in effect.
    engine::PlayerPrefs::SetFloat(VOLUME_KEY, engine::AudioListener::volume());
}

void PauseMenu::SetQuality(int level) {
    // The slider already stays within 0 to 2, so this line concerns other callers.
    if (level < kLowestQuality || level > kHighestQuality)
        engine::Log("PauseMenu quality out of range, clamped: " + std::to_string(level));
    engine::QualitySettings::SetQualityLevel(level);
    // Reads the level back for the same reason as the volume: what is stored is the level in
    // effect.
    engine::PlayerPrefs::SetInt(QUALITY_KEY, engine::QualitySettings::level);
}

PauseMenu& BuildPauseMenu(engine::Transform& canvas) {
    namespace ui = engine::ui;
    namespace theme = engine::ui::theme;
    auto& root = ui::CreateObject(canvas.gameObject(), "Pause menu");
    // Start reads the handles assigned below, so they must all be filled in before it runs. It
    // skips a control that is missing.
    auto& menu = root.AddComponent<PauseMenu>();

    // The pause button in the top right corner, clear of the display cut-out.
    auto& pause = ui::CreateButton(root, "Pause button", "II",
                                   ui::Layout{{1, 1}, {1, 1}, {1, 1}, {-theme::kGrid, -theme::kGrid},
                                              {theme::kTarget, theme::kTarget}});
    if (engine::Transform* label = pause.transform().Find("Text")) {
        if (auto* rect = label->GetComponent<engine::RectTransform>()) {
            // Moves the "II" label into the upper 65% of the button, which leaves the lower part
            // for the caption.
            rect->SetAnchors({0.0f, 0.35f}, {1.0f, 1.0f});
            // With no extra size and no offset the label fills exactly the area between its
            // anchors.
            rect->sizeDelta = rect->anchoredPosition = {0.0f, 0.0f};
        }
    }
    ui::CreateText(pause.gameObject(), "Caption", "Pause", ui::Layout{{0, 0}, {1, 0.4f}, {0.5f, 0.5f}, {0, 4}, {0, 0}},
                   theme::kCaptionSize, engine::TextAnchor::MiddleCenter, theme::kButtonText);
    pause.gameObject().AddComponent<engine::SafeArea>();
    menu.pauseButton = &pause;

    // The frame-rate readout, when the player wants it: bottom right, above the unit buttons.
    auto& readout = ui::CreatePanel(root, "Frame rate", ui::Layout{{1, 0}, {1, 0}, {1, 0}, {-theme::kGrid, 142}, {170, 44}},
                                    theme::kPlate);
    // The readout lets touches through to whatever lies beneath it.
    readout.raycastTarget = false;
    auto& meter = readout.gameObject().AddComponent<HUDFPS>();
    meter.text = &ui::CreateText(readout.gameObject(), "Frame rate text", "", ui::Stretch(6.0f), theme::kBodySize,
                                 engine::TextAnchor::MiddleCenter, theme::kText);
    readout.gameObject().AddComponent<engine::SafeArea>();
    // Hidden until Start has read the player's choice.
    readout.gameObject().SetActive(false);
    menu.fpsReadout = &readout.gameObject();

    // A modal: the scrim dims the battle and takes every touch; the card holds the menu.
    auto& panel = ui::CreatePanel(root, "Pause panel", ui::Stretch(), theme::kScrim);
    menu.panel = &panel.gameObject();
    auto& card = ui::CreatePanel(panel.gameObject(), "Pause card", ui::At({0.5f, 0.5f}, {880, 470}), theme::kPanel);
    auto& cardObject = card.gameObject();
    ui::CreateText(cardObject, "Pause title", "Paused", ui::Layout{{0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-40, 64}},
                   theme::kTitleSize, engine::TextAnchor::MiddleCenter, theme::kText);

    // Left column: where to go; right column: the settings.
    const glm::vec2 buttonSize{340, theme::kTarget};
    // x is a fraction of the card's width and y the distance down from its top edge. On the 880
    // wide card, 0.25 centres the buttons at 220, from 50 to 390, and 0.73 centres the settings at
    // about 642, from 452 to 832, so the columns do not touch.
    auto column = [](float x, float y) { return ui::Layout{{x, 1}, {x, 1}, {0.5f, 1}, {0, -y}, {0, 0}}; };
    // Fills in the size that column leaves at zero.
    auto place = [&](ui::Layout layout, glm::vec2 size) {
        layout.sizeDelta = size;
        return layout;
    };
    menu.resumeButton = &ui::CreateButton(cardObject, "Resume button", "Resume", place(column(0.25f, 110), buttonSize), {},
                                          theme::kPrimary);
    // The rows are 88 apart, which puts the three buttons at 110, 198 and 286 below the card's
    // top.
    menu.backToMapButton =
        &ui::CreateButton(cardObject, "Back to map button", "Back to map", place(column(0.25f, 110 + 88), buttonSize));
    menu.restartButton =
        &ui::CreateButton(cardObject, "Restart button", "Restart", place(column(0.25f, 110 + 176), buttonSize));

    const glm::vec2 labelSize{380, 36}, sliderSize{380, theme::kTarget};
    ui::CreateText(cardObject, "Volume label", "Volume", place(column(0.73f, 96), labelSize), theme::kBodySize,
                   engine::TextAnchor::MiddleLeft, theme::kText);
    // The volume at build time is only a first value; Start replaces it once the stored setting is
    // applied.
    menu.volumeSlider = &ui::CreateSlider(cardObject, "Volume slider", place(column(0.73f, 134), sliderSize), 0.0f,
                                          1.0f, engine::AudioListener::volume());
    ui::CreateText(cardObject, "Quality label", "Graphics quality", place(column(0.73f, 222), labelSize),
                   theme::kBodySize, engine::TextAnchor::MiddleLeft, theme::kText);
    auto& quality = ui::CreateSlider(cardObject, "Quality slider", place(column(0.73f, 260), sliderSize),
                                     static_cast<float>(kLowestQuality), static_cast<float>(kHighestQuality),
                                     static_cast<float>(engine::QualitySettings::level));
    // Makes the slider stop at 0, 1 and 2, so each position is a quality level.
    quality.wholeNumbers = true;
    menu.qualitySlider = &quality;
    menu.fpsToggle = &ui::CreateToggle(cardObject, "Frame rate toggle", "Show frame rate",
                                       place(column(0.73f, 360), {380, theme::kTarget}), false);
    // Built closed, like the flag; Start shows the panel again if the menu was opened in between.
    panel.gameObject().SetActive(false);

    auto& overlay = ui::CreatePanel(root, "Loading overlay", ui::Stretch(), theme::kBackground);
    ui::CreateText(overlay.gameObject(), "Loading text", "Loading...",
                   ui::At({0.5f, 0.5f}, {600, 80}), 40, engine::TextAnchor::MiddleCenter,
                   theme::kText);
    // Leave switches this full-screen cover on just before it asks for the next scene.
    menu.loadingOverlay = &overlay.gameObject();
    overlay.gameObject().SetActive(false);
    return menu;
}

}  // namespace kit
