// Everything the game registers at start-up: scenes, templates, clips and tables. The game
// executable, the tools and the end-to-end tests call it once before the first scene loads.
#pragma once

namespace game {

void RegisterContent();

// The scene the game opens with when no --scene is given.
const char* FirstSceneName();

}  // namespace game
