// The on-screen overlay's switches and how its deploy switch hands over from selection mode.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "kit/mobile_overlay.h"
#include "support/scene_test.h"

namespace kit {
namespace {

class MobileOverlayTest : public engine::testing::SceneTest {
protected:
    // The switches are static and outlive the scene, so a case would otherwise start with what the
    // previous one left switched.
    void SetUp() override {
        SceneTest::SetUp();
        MobileOverlay::deployMode = false;
        MobileOverlay::moveSelectionMode = false;
        MobileOverlay::camEnabled = true;
    }
};

TEST_F(MobileOverlayTest, DeploySwitchEndsSelectionModeOnlyWhenSwitchedOn) {
    // Switching deploy on while selecting calls the hook once. Switching deploy off leaves
    // selection alone, and with no selection running there is nothing to end.
    struct Case { bool deployBefore; bool selecting; int selectCalls; };
    for (auto [deployBefore, selecting, selectCalls] :
         {Case{false, true, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
        auto& overlay = scene().CreateGameObject(MobileOverlay::kObjectName).AddComponent<MobileOverlay>();
        bool selectionMode = selecting;
        int calls = 0;
        overlay.selectionModeOn = [&] { return selectionMode; };
        // The hook is a toggle, as in the game: one call too many would turn selection mode back
        // on, which is why the exact number of calls is checked.
        overlay.selectCharacters = [&] {
            ++calls;
            selectionMode = !selectionMode;
        };
        MobileOverlay::deployMode = deployBefore;
        overlay.toggleDeployMode();
        EXPECT_EQ(MobileOverlay::deployMode, !deployBefore);
        EXPECT_EQ(calls, selectCalls) << deployBefore << selecting;
        // Gives each case its own scene and overlay. The hooks hold references to locals of this
        // pass, so the overlay has to go before they do.
        TearDown();
        SetUp();
    }
}

// Both hooks stay unset here; each switch must still flip its flag without calling them.
TEST_F(MobileOverlayTest, SwitchesWorkWithoutTheGameHooks) {
    auto& overlay = scene().CreateGameObject(MobileOverlay::kObjectName).AddComponent<MobileOverlay>();
    overlay.toggleDeployMode();
    overlay.toggleMoveSelectionMode();
    EXPECT_TRUE(MobileOverlay::deployMode);
    EXPECT_TRUE(MobileOverlay::moveSelectionMode);
}

TEST_F(MobileOverlayTest, BuiltOverlayStartsInTheSceneDeployModeAndItsButtonsSwitch) {
    MobileOverlay::deployMode = true;  // left over from an earlier battle
    engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), "Canvas");
    MobileOverlay& overlay = BuildMobileOverlay(canvas.transform(), false);
    Step();
    // The false given to BuildMobileOverlay has replaced the left-over true by the end of the
    // first frame.
    EXPECT_FALSE(MobileOverlay::deployMode);
    EXPECT_EQ(MobileOverlay::Find(), &overlay);
    ASSERT_TRUE(overlay.deployButton);
    overlay.deployButton->onClick.Invoke();
    EXPECT_TRUE(MobileOverlay::deployMode);
    // The click flips the flag at once; the button's colour is checked only after the overlay has
    // had a frame to update it.
    Step();
    EXPECT_NE(overlay.deployButton->GetComponent<engine::Image>()->color, engine::Color::white);
    overlay.moveSelectionButton->onClick.Invoke();
    EXPECT_TRUE(MobileOverlay::moveSelectionMode);
}

TEST_F(MobileOverlayTest, FindWithoutOverlayIsNothing) {
    EXPECT_EQ(MobileOverlay::Find(), nullptr);
    // An object with the right name but without the component also gives null, and this case is
    // logged.
    scene().CreateGameObject(MobileOverlay::kObjectName);
    EXPECT_EQ(MobileOverlay::Find(), nullptr);
    EXPECT_TRUE(log.Contains("MobileOverlay: \"Mobile\" has no overlay component"));
}

}  // namespace
}  // namespace kit
