#include "game/content/content.h"

#include "game/content/game_scene.h"
#include "game/content/smoke_scene.h"
#include "game/content/unit_catalogue_templates.h"

namespace game {

void RegisterContent() {
    RegisterSmokeScene();
    RegisterUnitTemplates();
    RegisterGameScene();
}

const char* FirstSceneName() { return "Smoke"; }

}  // namespace game
