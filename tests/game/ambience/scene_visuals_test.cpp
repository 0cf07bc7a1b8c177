/*
 * Follows the static Instance reference through one object's life: it is still empty right after
 * AddComponent, refers to the component after the first step, and is empty again one step after
 * the object is destroyed.
 */
#include "game/ambience/scene_visuals.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/scene_test.h"

namespace game {
namespace {

class SceneVisualsTest : public engine::testing::SceneTest {};

TEST_F(SceneVisualsTest, PublishesItselfWhenStartingAndIsGoneWithItsObject) {
    engine::GameObject& object = scene().CreateGameObject("Scene visuals");
    auto& visuals = object.AddComponent<SceneVisuals>();
    EXPECT_FALSE(SceneVisuals::Instance);
    Step();
    EXPECT_TRUE(SceneVisuals::Instance.Is(&visuals));
    engine::Destroy(object);
    Step();
    EXPECT_FALSE(SceneVisuals::Instance);
}

}  // namespace
}  // namespace game
