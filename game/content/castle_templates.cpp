#include "game/content/opponent_setup.h"
#include "game/content/castle_templates.h"

#include <algorithm>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/castle.h"
#include "game/battle/castle_visuals.h"
#include "game/content/sound/sound_cues.h"
#include "game/battle/enemy_castle_visuals.h"
#include "game/battle/player_castle_visuals.h"
#include "game/content/art/castle_art.h"
#include "game/content/art/material_cache.h"
#include "game/content/effect_templates.h"
#include "game/units/remove_close_gold.h"

namespace game {

namespace {

constexpr float kGroundReachMargin = 0.5f;  // world units
// No nugget may lie inside a castle: a gold field scattered near one is cleared this far
// around the castle's middle (the widest layout reaches about 10 units from it).
constexpr float kCastleGoldClearance = 14.0f;
// The mission's picture stands beside the opponent's gate, behind the lane.
constexpr float kMissionSignX = 14.0f;   // castle-local, towards the middle
constexpr float kMissionSignZ = 14.0f;   // behind the lane, away from the camera

engine::Transform& Anchor(engine::GameObject& root, const char* name, float x) {
    engine::GameObject& anchor = root.scene().CreateGameObject(name, &root.transform());
    anchor.transform().localPosition = {x, 0.0f, 0.0f};
    return anchor.transform();
}

}  // namespace

void BuildCastleTemplate(engine::GameObject& root, const CastleTable& table, CastleSideKind side,
                         int index) {
    const bool enemy = side == CastleSideKind::Enemy;
    const CastleSide& sideSpec = enemy ? table.enemy : table.player;
    const CastleLayout& layout = table.LayoutFor(sideSpec, index);
    const glm::vec3 colour = table.ColorFor(sideSpec, index);

    // Castle-local x points to the middle of the field: the opponent's castle is mirrored.
    const float baseX = enemy ? table.enemyX : table.playerX;
    const float towardsMiddle = enemy ? -1.0f : 1.0f;
    auto worldX = [&](float localX) { return baseX + towardsMiddle * localX; };

    auto stone = art::SharedMaterial(enemy ? "Enemy castle" : "Player castle",
                                     {colour.r, colour.g, colour.b, 1.0f});
    const engine::PrefabRef debris = engine::Resources::Load(kCastleDebrisPath);

    auto& order = root.AddComponent<CastleVisuals>();
    for (const CastlePieceSpec& spec : layout.pieces) {
        engine::GameObject& piece = root.scene().CreateGameObject(spec.name, &root.transform());
        piece.SetTag(enemy ? Castle::kEnemyCastleTag : Castle::kPlayerCastleTag);
        piece.transform().localPosition = {worldX(spec.position.x), spec.position.y,
                                           towardsMiddle * spec.position.z};
        piece.transform().localScale = spec.scale;
        if (enemy) piece.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        piece.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, stone);
        art::DressCastlePiece(piece, stone->color, enemy);
        piece.AddComponent<engine::BoxCollider>();  // the unit cube, scaled: arrows stick in it

        auto& castle = piece.AddComponent<Castle>();
        piece.AddComponent<art::CastleHitFlash>().piece = &castle;
        castle.lives = spec.lives;
        // Attackers measure from the ground to the piece's middle: a piece high up a wall
        // must still be in reach of a unit standing beneath it.
        castle.size = std::max(spec.size, spec.position.y + kGroundReachMargin);
        castle._victoryOnDestroy = spec.key;
        castle.HasPriority = spec.priority;
        piece.AddComponent<sound::CastlePieceSounds>();
        if (spec.fracture) castle.fracture = debris;
        order.CastleDestructionOrder.emplace_back(&piece);
    }

    engine::Transform& clearing = Anchor(root, "Gold clearing", worldX(0.0f));
    clearing.gameObject().AddComponent<RemoveCloseGold>()._goldDist = kCastleGoldClearance;

    if (enemy) {
        art::BuildMissionSign(root, {worldX(kMissionSignX), 0.0f, kMissionSignZ});
        auto& anchors = root.AddComponent<EnemyCastleVisuals>();
        anchors.DefensePosOpponent = &Anchor(root, "Defense position", worldX(layout.defense));
        anchors.GatePosEnemy = &Anchor(root, "Gate position", worldX(layout.gate));
        anchors.CameraMaxX = &Anchor(root, "Camera max x", worldX(layout.camera));
        AddEnemySpawner(root, index);
    } else {
        auto& anchors = root.AddComponent<PlayerCastleVisuals>();
        anchors.DefensePosPlayer = &Anchor(root, "Defense position", worldX(layout.defense));
        anchors.GatePosPlayer = &Anchor(root, "Gate position", worldX(layout.gate));
        anchors.CameraMinX = &Anchor(root, "Camera min x", worldX(layout.camera));
    }
}

void RegisterCastleTemplates() {
    const CastleTable& table = CastleTable::Shared();
    for (int i = 0; i < table.player.count; ++i) {
        engine::Resources::Register(kPlayerCastlePathPrefix + std::to_string(i),
                                    [&table, i](engine::GameObject& root) {
                                        BuildCastleTemplate(root, table, CastleSideKind::Player, i);
                                    });
    }
    for (int i = 0; i < table.enemy.count; ++i) {
        engine::Resources::Register(kEnemyCastlePathPrefix + std::to_string(i),
                                    [&table, i](engine::GameObject& root) {
                                        BuildCastleTemplate(root, table, CastleSideKind::Enemy, i);
                                    });
    }
}

}  // namespace game
