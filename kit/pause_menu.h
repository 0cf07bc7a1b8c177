// The battle's pause and settings menu: a pause button opens a panel that freezes game time
// (unless `multiplayer` is on) and offers resume, back to the map, restart, the global volume
// and the graphics quality. Escape toggles it too, and it opens by itself when the app loses
// focus or goes to the background, so the battle is waiting when the player comes back. The
// settings are kept in the preference store and applied when the menu starts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace kit {

class PauseMenu final : public engine::Component {
public:
    static constexpr const char* VOLUME_KEY = "PAUSE_MENU_VOLUME";    // float 0 .. 1
    static constexpr const char* QUALITY_KEY = "PAUSE_MENU_QUALITY";  // int 0 low .. 2 high
    static constexpr const char* FPS_KEY = "PAUSE_MENU_SHOW_FPS";     // int 1: the frame-rate readout shows
    static constexpr const char* MAP_SCENE = "Map";
    static constexpr const char* GAME_SCENE = "Game";

    // Whether the menu of the active scene is showing its panel (the battle hides its
    // minimap meanwhile). False when the scene has no menu.
    static bool IsOpen();

    bool multiplayer = false;  // on: opening the menu doesn't stop game time
    // Runs when a button that leaves the battle is pressed (the game plays its click here).
    std::function<void()> onButtonSound;

    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::GameObject> panel;  // hidden while the menu is closed
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> backToMapButton;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Slider> volumeSlider;        // 0 .. 1
    engine::Ref<engine::Slider> qualitySlider;       // whole numbers 0 .. 2
    engine::Ref<engine::GameObject> loadingOverlay;  // shown while the next scene loads
    engine::Ref<engine::Toggle> fpsToggle;            // switches the frame-rate readout
    engine::Ref<engine::GameObject> fpsReadout;       // the readout (a kit::HUDFPS and its text)

    bool isOpen() const;
    void Open();   // shows the panel; time scale 0 unless multiplayer
    void Close();  // hides the panel; time scale 1
    void Toggle();
    void BackToMap();              // click, loading overlay, scene "Map" at the end of the frame
    void Restart();                // click, loading overlay, scene "Game" at the end of the frame
    void SetVolume(float volume);  // the global volume, stored
    void SetQuality(int level);    // the graphics quality, stored
    void ShowFps(bool shown);      // the frame-rate readout, stored

protected:
    // Applies the stored settings and wires the widgets (the builder has filled them in).
    void Start() override;
    // Opens the menu when the app lost focus since the last frame (it stays open on return);
    // otherwise Escape toggles it.
    void Update() override;

private:
    void Leave(const char* sceneName);
    void ShowPanel(bool shown);

    bool LostFocusSinceLastFrame();

    bool _open = false;
    bool _leaving = false;
    std::uint64_t _focusLossesSeen = 0;
    bool _wasFocused = true;
};

// Builds the menu under `canvas` (an interface object) and returns it. Object names:
// "Pause menu" (the component), "Pause button", "Pause panel", "Resume button",
// "Back to map button", "Restart button", "Volume slider", "Quality slider",
// "Loading overlay".
PauseMenu& BuildPauseMenu(engine::Transform& canvas);

}  // namespace kit
