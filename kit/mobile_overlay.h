// The on-screen control overlay for phones, found under the object name "Mobile": a deploy
// switch (taps on the ground put the chosen unit down), a move-selection switch (a tap sends the
// selected units to the pointed spot) and the camera-control switch. The flags are static: the
// battle's input reads them without holding the overlay, and they live for the whole run.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"

namespace kit {

class MobileOverlay final : public engine::Component {
public:
    static constexpr const char* kObjectName = "Mobile";

    static inline bool deployMode = false;         // taps on the ground deploy units
    static inline bool moveSelectionMode = false;  // a primary press moves the selected units
    static inline bool camEnabled = true;          // the overlay's camera control is on

    // The deploy mode this overlay starts with (applied when it wakes): the scene decides.
    bool initialDeployMode = false;

    // The game's selection mode: asked when deploy mode goes on, so that the two exclude each
    // other. Either may be empty (no selection mode in this scene).
    std::function<bool()> selectionModeOn;
    std::function<void()> selectCharacters;

    engine::Ref<engine::Button> deployButton;         // toggles deploy mode; tinted while on
    engine::Ref<engine::Button> moveSelectionButton;  // toggles move selection; tinted while on

    // Switches deploy mode over; switched on while the game's selection mode is on, it calls
    // selectCharacters (which switches selection mode off).
    void toggleDeployMode();
    void toggleMoveSelectionMode();

    // The overlay object of the active scene, or nullptr when it has none (or it is inactive).
    static MobileOverlay* Find();
    // Whether the camera may be panned: false only while a scene holds the overlay object and
    // its camera control is switched off (as during the game's box selection).
    static bool CameraControlOn();

protected:
    void Awake() override;  // applies initialDeployMode
    void Start() override;  // wires the buttons (the builder has filled them in)
    void Update() override; // keeps the buttons' tints in step with the flags

private:
    void Refresh();
};

// Builds the overlay under `canvas` (an interface object) and returns it. Object names: "Mobile"
// (the component), "Deploy mode button", "Move selection button".
MobileOverlay& BuildMobileOverlay(engine::Transform& canvas, bool initialDeployMode);

}  // namespace kit
