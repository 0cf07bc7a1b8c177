/*
 * Switches the static deploy and move-selection flags from two on-screen buttons and tints each
 * button by its flag. The builder creates the object, fills in the button handles and sets the
 * starting deploy mode; Start then connects the buttons to the toggles. Since the flags are
 * static, code elsewhere can change them, and the refresh on each update brings the tints back in
 * line.
 */
#include "kit/mobile_overlay.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"

namespace kit {

namespace {

const engine::Color kOnTint{0.45f, 0.9f, 0.45f, 1.0f};
const engine::Color kOffTint = engine::Color::white;

void Tint(const engine::Ref<engine::Button>& button, bool on) {
    // A scene may leave a button out; the overlay then works without it.
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color = on ? kOnTint : kOffTint;
}

}  // namespace

MobileOverlay* MobileOverlay::Find() {
    engine::GameObject* object = engine::GameObject::Find(kObjectName);
    if (!object) return nullptr;
    auto* overlay = object->GetComponent<MobileOverlay>();
    if (!overlay) engine::Log("MobileOverlay: \"Mobile\" has no overlay component");
    return overlay;
}

bool MobileOverlay::CameraControlOn() {
    // With no overlay object in the scene the flag is ignored, so a value left false by an earlier
    // scene cannot lock the camera.
    return camEnabled || engine::GameObject::Find(kObjectName) == nullptr;
}

void MobileOverlay::Awake() {
    deployMode = initialDeployMode;
}

void MobileOverlay::Start() {
    // The listeners hold a handle instead of a bare pointer, so a click after the overlay is gone
    // does nothing.
    const engine::Ref<MobileOverlay> self(this);
    if (deployButton)
        deployButton->onClick.AddListener([self] {
            if (self) self->toggleDeployMode();
        });
    if (moveSelectionButton)
        moveSelectionButton->onClick.AddListener([self] {
            if (self) self->toggleMoveSelectionMode();
        });
    Refresh();
}

void MobileOverlay::Update() {
    Refresh();
}

void MobileOverlay::Refresh() {
    Tint(deployButton, deployMode);
    Tint(moveSelectionButton, moveSelectionMode);
}

void MobileOverlay::toggleDeployMode() {
    // The flag flips before the callbacks run, so selectCharacters already sees deploy mode on.
    // Switching off calls neither of them.
    deployMode = !deployMode;
    // Deploying and selecting exclude each other: deploy mode wins when it is switched on.
    if (deployMode && selectionModeOn && selectionModeOn() && selectCharacters) selectCharacters();
    Refresh();
}

void MobileOverlay::toggleMoveSelectionMode() {
    moveSelectionMode = !moveSelectionMode;
    Refresh();
}

MobileOverlay& BuildMobileOverlay(engine::Transform& canvas, bool initialDeployMode) {
    namespace ui = engine::ui;
    // A row of two buttons near the top left corner of the screen.
    engine::GameObject& root = ui::CreateObject(
        canvas.gameObject(), MobileOverlay::kObjectName,
        ui::Layout{{0, 1}, {0, 1}, {0, 1}, {20, -250}, {330, 52}});
    auto& overlay = root.AddComponent<MobileOverlay>();
    overlay.initialDeployMode = initialDeployMode;
    // Each button spans half of the 330 wide row, less 10, and is moved 5 outwards: two buttons of
    // 155 with a gap of 20.
    overlay.deployButton = &ui::CreateButton(root, "Deploy mode button", "Deploy",
                                             ui::Layout{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {-5, 0}, {-10, 0}});
    overlay.moveSelectionButton = &ui::CreateButton(
        root, "Move selection button", "Move", ui::Layout{{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-10, 0}});
    // Awake ran while the settings were still empty: apply the scene's deploy mode now.
    MobileOverlay::deployMode = initialDeployMode;
    return overlay;
}

}  // namespace kit
