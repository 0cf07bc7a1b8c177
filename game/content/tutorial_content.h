// The battle scene's tutorial content: the arrows, the castle icons, the text panel and the
// controller that shows them in the first mission.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

// Builds the widgets under `canvas` and the controller into `scene`. `gameUI` is hidden while
// the camera is panned and shown when the player is asked to train units; `unitActions` (the
// tactic buttons) is shown 26 s after the soldier step. Object names: "Tutorial",
// "Tutorial text panel", "Tutorial text", "Castle icons", "Arrow swipe right",
// "Arrow swipe left", "Arrow gold miner", "Arrow soldier", "Arrow attack".
void BuildTutorialContent(engine::Scene& scene, engine::GameObject& canvas,
                          engine::GameObject* gameUI, engine::GameObject* unitActions);

}  // namespace game
