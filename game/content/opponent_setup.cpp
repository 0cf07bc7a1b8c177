/*
 * Adds two children to an opponent castle: a tagged spawn point and the spawner that uses it. The
 * settings come from the opponent table by castle index, with the endless rule applied when the
 * scene check allows it. The spawn point is created first because the spawner stores its address.
 */
#include "game/content/opponent_setup.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/battle/enemy_spawner.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/content/castle_table.h"
#include "game/content/opponent_table.h"

namespace game {

namespace {

constexpr const char* kGateName = "Gate position";
constexpr float kFacePlayerCastleYaw = 270.0f;   // degrees: forward (+z) turned to -x

}  // namespace

bool IsEndlessBattle(const engine::Scene& scene) {
    // Template previews are built into scenes that never become the active one.
    return &scene == engine::Scene::Active() && GameModel::LastPlayedZone() == kEndlessZone;
}

void AddEnemySpawner(engine::GameObject& castleRoot, int castleIndex) {
    engine::Scene& scene = castleRoot.scene();
    const OpponentSpec spec = OpponentTable::Shared().ForBattle(castleIndex, IsEndlessBattle(scene));
    // Stays open until the function returns, so it covers every assignment to the spawner below.
    engine::Scene::BuildScope settingsFirst(scene);   // the spawner wakes with its settings

    engine::GameObject& spawn = scene.CreateGameObject(kEnemySpawnPositionName, &castleRoot.transform());
    spawn.SetTag(EnemySpawner::kSpawnPositionTag);
    // The gate and the spawn point share the castle root as parent, so the local position carries
    // over unchanged.
    if (const engine::Transform* gate = castleRoot.transform().Find(kGateName)) {
        spawn.transform().localPosition = gate->localPosition;
    } else {
        const CastleTable& castles = CastleTable::Shared();
        const CastleLayout& layout = castles.LayoutFor(castles.enemy, castleIndex);
        // Without a gate child the position is worked out from the table: the gate distance is
        // taken off the castle's x, towards the player's side.
        spawn.transform().localPosition = {castles.enemyX - layout.gate, 0.0f, 0.0f};
        engine::Log("Opponent castle has no \"Gate position\", spawning at the table's gate = " +
                    std::to_string(castleIndex));
    }
    spawn.transform().SetLocalEulerAngles({0.0f, kFacePlayerCastleYaw, 0.0f});

    engine::GameObject& object = scene.CreateGameObject(kEnemySpawnerName, &castleRoot.transform());
    auto& spawner = object.AddComponent<EnemySpawner>();
    // The kind list is copied from a local spec, so the spawner does not depend on the table
    // afterwards.
    spawner._unitTypes = spec.unitTypes;
    spawner._spawnPos = &spawn;
    spawner._timerBuildAddMin = spec.timerBuildAddMin;
    spawner._timerBuildAddMax = spec.timerBuildAddMax;
    spawner._enemyIndex = spec.enemyIndex;
}

}  // namespace game
