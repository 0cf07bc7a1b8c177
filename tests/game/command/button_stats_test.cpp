// A unit button's companion hides the button's "Stats" child when it starts.
#include "game/command/button_stats.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/scene_test.h"

namespace game {
namespace {

class ButtonStatsTest : public engine::testing::SceneTest {};

TEST_F(ButtonStatsTest, HidesTheButtonsStatsChildWhenItStarts) {
    engine::GameObject& button = scene().CreateGameObject("3");
    auto& stats = button.AddComponent<buttonStats>();
    engine::GameObject& panel = scene().CreateGameObject("Stats", &button.transform());
    EXPECT_TRUE(panel.activeSelf()) << "shown until the companion starts";
    Step();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(stats.stats.Is(&panel));
}

TEST_F(ButtonStatsTest, AButtonWithoutStatsIsLoggedOnce) {
    engine::GameObject& button = scene().CreateGameObject("3");
    auto& stats = button.AddComponent<buttonStats>();
    // A grandchild named "Stats" is not the button's child.
    engine::GameObject& group = scene().CreateGameObject("Group", &button.transform());
    engine::GameObject& deep = scene().CreateGameObject("Stats", &group.transform());
    StepFrames(3);
    EXPECT_EQ(log.Count("buttonStats: no child named Stats under 3"), 1);
    EXPECT_FALSE(stats.stats);
    EXPECT_TRUE(deep.activeSelf());
}

}  // namespace
}  // namespace game
