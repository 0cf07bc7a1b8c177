#include "game/content/battle_navigation.h"

#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"

namespace game {

void BattleNavigation::Start() {
    // A battlefield without walkable ground is logged by the mesh itself; units then stand.
    scene().System<engine::NavMesh>().Build();
}

}  // namespace game
