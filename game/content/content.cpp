#include "game/content/content.h"

#include "game/content/smoke_scene.h"

namespace game {

void RegisterContent() {
    RegisterSmokeScene();
}

const char* FirstSceneName() { return "Smoke"; }

}  // namespace game
