/*
 * Runs the registration functions of the scenes and shared templates one after another, and names
 * the scene to open first.
 */
#include "game/content/content.h"

#include "game/content/character_customization_scene.h"
#include "game/content/game_scene.h"
#include "game/content/gold_templates.h"
#include "game/content/map_scene.h"
#include "game/content/outro_scenes.h"
#include "game/content/ranged_templates.h"
#include "game/content/smoke_scene.h"
#include "game/content/unit_catalogue_templates.h"

namespace game {

void RegisterContent() {
    RegisterSmokeScene();
    RegisterUnitTemplates();
    RegisterGoldTemplates();
    RegisterRangedTemplates();
    // Also registers the effect, background, castle and roster templates, in that order, so they
    // have no call of their own here.
    RegisterGameScene();
    RegisterMapScene();
    RegisterOutroScenes();
    RegisterCharacterCustomizationScene();
}

const char* FirstSceneName() { return "Map"; }

}  // namespace game
