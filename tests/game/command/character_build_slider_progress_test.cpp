// A unit button's progress slider follows the build of the unit in production while shown.
#include "game/command/character_build_slider_progress.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_info.h"
#include "game/command/character_manager.h"
#include "support/scene_test.h"

namespace game {
namespace {

namespace ui = engine::ui;

// Builds a lone slider with its progress component on a canvas and advances scene time to see when
// the value moves. SetUp starts a game with gold to spend; a test that needs production then calls
// StartBuilding, which creates the manager, lets it start and buys its only unit. The component
// gets its slider by hand but no manager, so it has to find the running production itself.
class SliderProgressTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameModel::CurrentLocationIndex = 1;
        GameModel::LocationInfo =
            std::make_shared<LocationInfo>("test", 0, 0, 0, 0, "", 1, 100, false);
        GameModel::StartGame();
        engine::GameObject& canvas = ui::CreateCanvas(scene(), "Canvas");
        slider = &ui::CreateSlider(canvas, "Progress", ui::Stretch());
        progress = &slider->gameObject().AddComponent<CharacterBuildSliderProgress>();
        progress->_slider = slider;
    }

    // A production queue building a unit that takes two seconds.
    CharacterManager& StartBuilding() {
        auto& manager =
            scene().CreateGameObject("Character manager").AddComponent<CharacterManager>();
        Troop troop;
        troop.troopCosts = 10;
        troop.buildTime = 2.0f;
        manager.troops.push_back(troop);
        // The manager starts on this step, so the purchase below reaches a running queue.
        Step();
        manager.selectUnit(0);
        return manager;
    }

    engine::Slider* slider = nullptr;
    CharacterBuildSliderProgress* progress = nullptr;
};

TEST_F(SliderProgressTest, RisesFromZeroToOneOverTheBuild) {
    CharacterManager& manager = StartBuilding();
    StepSeconds(0.5f);
    // 0.5 s of a 2 s build is 0.25. The tolerance of 0.02 equals 0.04 s of building and absorbs
    // frame rounding.
    EXPECT_NEAR(slider->value(), 0.25f, 0.02f);
    EXPECT_NEAR(slider->value(), manager.CurrentBuildProgress(), 0.01f);
    StepSeconds(1.0f);
    EXPECT_NEAR(slider->value(), 0.75f, 0.02f);
}

TEST_F(SliderProgressTest, AHiddenSliderKeepsItsValue) {
    StartBuilding();
    StepSeconds(0.5f);
    const float shown = slider->value();
    slider->gameObject().SetActive(false);
    StepSeconds(1.0f);
    // A slider that still followed the build would stand at 1.5 / 2 = 0.75 by now.
    EXPECT_EQ(slider->value(), shown);
}

TEST_F(SliderProgressTest, WithoutAProductionQueueTheSliderStaysPut) {
    // A value between the ends exposes a reset to 0 as well as a jump to 1.
    slider->SetValue(0.4f);
    StepFrames(5);
    EXPECT_EQ(slider->value(), 0.4f);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace game
