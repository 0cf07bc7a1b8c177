// The map's cross-promotion button "More apps button": a pressable picture with its
// MoreAppsButton, the built-in apps' generated pictures and store links, and the catalogue
// address from the services' settings.
#pragma once

#include <memory>

#include "engine/ui/ui_builder.h"
#include "game/services/more_apps_settings.h"

namespace engine {
class GameObject;
class Sprite;
}

namespace game {

// Builds the button under `canvas` (an interface object) and returns its object.
engine::GameObject& CreateMoreAppsButton(engine::GameObject& canvas, const engine::ui::Layout& layout);

// A built-in app's picture: a badge in the app's two colours with its emblem (generated).
std::shared_ptr<engine::Sprite> MoreAppsBuiltInPicture(const MoreAppsBuiltInApp& app);

}  // namespace game
