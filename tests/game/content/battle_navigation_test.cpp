// The battle's navigation mesh is baked once the battle manager has laid the ground.
#include "game/content/battle_navigation.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Lays a 200 x 40 field when it starts, as the battle manager creates the scenery.
class GroundLayer final : public engine::Component {
protected:
    void Start() override {
        engine::GameObject& ground = scene().CreateGameObject("Ground");
        ground.transform().localScale = {200.0f, 1.0f, 40.0f};
        ground.AddComponent<engine::NavMeshWalkable>();
    }
};

class BattleNavigationTest : public engine::testing::SceneTest {};

TEST_F(BattleNavigationTest, BakesTheGroundLaidByAnEarlierStart) {
    scene().CreateGameObject("Manager").AddComponent<GroundLayer>();
    scene().CreateGameObject("Battle navigation").AddComponent<BattleNavigation>();
    Step();
    auto* mesh = scene().FindSystem<engine::NavMesh>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->built());
    EXPECT_GT(mesh->polygonCount(), 0);
    EXPECT_TRUE(mesh->SamplePosition({50.0f, 0.5f, 0.0f}, 2.0f).has_value());
}

TEST_F(BattleNavigationTest, WithoutGroundTheBakeIsLoggedAndTheBattleGoesOn) {
    scene().CreateGameObject("Battle navigation").AddComponent<BattleNavigation>();
    Step();
    Step();
    EXPECT_TRUE(log.Contains("NavMesh.Build: no walkable ground"));
    EXPECT_EQ(scene().System<engine::NavMesh>().polygonCount(), 0);
}

}  // namespace
}  // namespace game
