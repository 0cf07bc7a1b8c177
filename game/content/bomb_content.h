// The battle scene's battlefield-input content: the bomb button and its aiming light, the
// selection button, the move marker, the drag rectangle and the on-screen "Mobile" overlay.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

class CharacterManager;

// Builds the world objects into `scene` and the widgets under `canvas`; wires the buttons to
// `production`. Object names: "Bomb button", "Bomb range", "Character selection button",
// "target", "Selection box", "Mobile" (with "Deploy mode button", "Move selection button").
void BuildBattlefieldInputContent(engine::Scene& scene, engine::GameObject& canvas,
                                  CharacterManager& production);

}  // namespace game
