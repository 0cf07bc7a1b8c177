// Every button of a scene clicks: those there when the scene starts, those made later, and
// those added later to objects that were already there, each hooked once.
#include "game/content/sound/button_clicks.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "support/scene_test.h"

namespace game::sound {
namespace {

class ButtonClicksTest : public engine::testing::SceneTest {
protected:
    void WaitForSearch() { StepSeconds(ButtonClicks::kRescanSeconds + 0.1f); }
    bool ClickSounds(engine::Button& button) {
        clicks->click->Stop();
        button.Click();
        return clicks->click->isPlaying();
    }
    ButtonClicks* clicks = nullptr;
};

TEST_F(ButtonClicksTest, ButtonsMadeBeforeAndAfterClickOnce) {
    engine::GameObject& early = scene().CreateGameObject("early");
    auto& earlyButton = early.AddComponent<engine::Button>();
    engine::GameObject& plain = scene().CreateGameObject("plain");
    clicks = &AddButtonClicks(scene(), 0.5f);
    Step();
    EXPECT_EQ(clicks->hookedCount(), 1);
    EXPECT_TRUE(ClickSounds(earlyButton));

    engine::GameObject& late = scene().CreateGameObject("late");
    auto& lateButton = late.AddComponent<engine::Button>();
    auto& addedButton = plain.AddComponent<engine::Button>();   // an old object gains a button
    auto& secondButton = early.AddComponent<engine::Button>();  // not its object's first
    EXPECT_FALSE(ClickSounds(lateButton)) << "not hooked before the next search";
    WaitForSearch();
    EXPECT_EQ(clicks->hookedCount(), 3);
    EXPECT_TRUE(ClickSounds(lateButton));
    EXPECT_TRUE(ClickSounds(addedButton));
    EXPECT_FALSE(ClickSounds(secondButton));

    WaitForSearch();   // nothing new: nothing hooked twice
    EXPECT_EQ(clicks->hookedCount(), 3);
    EXPECT_EQ(earlyButton.onClick.Count(), 1);
}

}  // namespace
}  // namespace game::sound
