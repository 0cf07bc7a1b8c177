/*
 * Loads a small battle scene, clicks the pause menu's buttons and runs single frames, checking
 * game time, scene changes and stored settings. Clicks on Pause and Resume act at once, while
 * Escape, a lost focus and a requested scene load take effect in the next Step. The scene builder
 * copies `multiplayer` into the menu, so a case sets it before calling LoadBattle. Time scale,
 * focus, volume and quality are static engine state that outlives a scene, which is why many cases
 * check them after a reload.
 */
#include "kit/pause_menu.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"
#include "tests/support/scene_test.h"

namespace kit {
namespace {

// A "Game" scene that holds only a canvas with the menu, and an empty "Map".
class PauseMenuTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Focus is static and the base fixture does not reset it, while some cases end with it
        // lost.
        engine::Application::SetFocus(true);
        // The builder captures this fixture; the base TearDown clears the registry before the
        // fixture is destroyed. It runs on each load of "Game", so a restart gets a new menu with
        // the same settings.
        engine::SceneManager::Register("Game", [this](engine::Scene&) {
            auto& canvas = engine::ui::CreateCanvas("Canvas");
            PauseMenu& menu = BuildPauseMenu(canvas.transform());
            menu.multiplayer = multiplayer;
            menu.onButtonSound = [this] { ++buttonSounds; };
        });
        engine::SceneManager::Register(
            "Map", [](engine::Scene&) { engine::GameObject::Create("Map marker"); });
    }

    // LoadNow swaps the scene immediately, and the Step gives the new menu its first frame. A
    // failed load ends only this helper, not the case that called it.
    void LoadBattle() {
        ASSERT_TRUE(engine::SceneManager::LoadNow("Game"));
        Step();
    }
    // Find sees active objects only, so anything on the pause panel can be reached only while the
    // menu is open. The exception fails the case with the missing name instead of dereferencing
    // null.
    engine::GameObject& Named(const std::string& name) {
        engine::GameObject* found = engine::GameObject::Find(name);
        if (!found) throw std::runtime_error("no active object named " + name);
        return *found;
    }
    void Click(const std::string& name) {
        EXPECT_TRUE(Named(name).GetComponent<engine::Button>()->Click()) << name;
    }
    engine::Slider& SliderNamed(const std::string& name) {
        return *Named(name).GetComponent<engine::Slider>();
    }
    // One frame with the key down and one with it up, so a second call starts from a released key
    // and counts as a new press.
    void PressEscape() {
        engine::Input::SetKey("escape", true);
        Step();
        engine::Input::SetKey("escape", false);
        Step();
    }

    bool multiplayer = false;
    int buttonSounds = 0;
};

TEST_F(PauseMenuTest, PauseButtonFreezesGameTimeAndResumeRestoresIt) {
    LoadBattle();
    EXPECT_FALSE(PauseMenu::IsOpen());
    Click("Pause button");
    EXPECT_TRUE(PauseMenu::IsOpen());
    EXPECT_TRUE(Named("Pause panel").activeSelf());
    const float gameTime = engine::Time::time;
    StepFrames(30);
    // Frames go on running, but thirty of them add nothing to game time while the scale is 0.
    EXPECT_FLOAT_EQ(engine::Time::time, gameTime);

    Click("Resume button");
    EXPECT_FALSE(PauseMenu::IsOpen());
    // Closing deactivates the panel, so Find no longer sees it.
    EXPECT_EQ(engine::GameObject::Find("Pause panel"), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    // Pausing and resuming do not use the sound hook; the buttons that leave the battle do.
    EXPECT_EQ(buttonSounds, 0);
}

TEST_F(PauseMenuTest, MultiplayerMenuLeavesGameTimeRunning) {
    multiplayer = true;
    LoadBattle();
    Click("Pause button");
    EXPECT_TRUE(PauseMenu::IsOpen());
    // In multiplayer the menu opens over a battle that keeps running.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PauseMenuTest, EscapeTogglesTheMenu) {
    LoadBattle();
    PressEscape();
    EXPECT_TRUE(PauseMenu::IsOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    PressEscape();
    EXPECT_FALSE(PauseMenu::IsOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PauseMenuTest, LosingFocusOpensTheMenuAndItStaysOpenOnReturn) {
    LoadBattle();
    engine::Application::SetFocus(false);
    Step();
    EXPECT_TRUE(PauseMenu::IsOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    const float gameTime = engine::Time::time;
    // Ten frames without focus and ten with it again: neither the absence nor the return may let
    // time move.
    StepFrames(10);
    engine::Application::SetFocus(true);
    StepFrames(10);
    EXPECT_TRUE(PauseMenu::IsOpen());  // the player resumes when ready
    EXPECT_FLOAT_EQ(engine::Time::time, gameTime);
    Click("Resume button");
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PauseMenuTest, FocusLossesThatOpenTheMenu) {
    // Each row loses focus in a way that one simple check would miss. The functions capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* name;
        void (*loseFocus)();
    };
    for (auto [name, loseFocus] : {
             Case{"away and back within one frame",
                  [] {
                      // By the time Step runs the flag is true again, so looking at the flag alone
                      // would not show that focus was lost.
                      engine::Application::SetFocus(false);
                      engine::Application::SetFocus(true);
                  }},
             Case{"focus flag written directly",
                  [] { engine::Application::isFocused = false; }},
             Case{"with Escape pressed in the same frame",
                  [] {
                      // Focus loss opens the menu and Escape toggles it; handling both in turn
                      // would open and close it within one frame. It has to end up open.
                      engine::Application::SetFocus(false);
                      engine::Input::SetKey("escape", true);
                  }},
         }) {
        // The previous row may have left focus lost, and the new battle must start with it.
        engine::Application::SetFocus(true);
        LoadBattle();
        loseFocus();
        Step();
        // Released before the next LoadBattle, whose Step would otherwise see Escape held.
        engine::Input::SetKey("escape", false);
        EXPECT_TRUE(PauseMenu::IsOpen()) << name;
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f) << name;
        Click("Resume button");
    }
}

// Losing focus opens the menu but does not toggle it, unlike Escape.
TEST_F(PauseMenuTest, LosingFocusLeavesAnOpenMenuOpen) {
    LoadBattle();
    Click("Pause button");
    engine::Application::SetFocus(false);
    Step();
    EXPECT_TRUE(PauseMenu::IsOpen());
}

// The loss happened before this menu existed, so the new menu must not react to it in its first
// frames.
TEST_F(PauseMenuTest, FocusLostBeforeTheBattleDoesNotOpenTheMenu) {
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(true);
    LoadBattle();
    StepFrames(3);
    EXPECT_FALSE(PauseMenu::IsOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

// The load is already pending when focus goes. If the menu reacted by stopping time, "Map" would
// start frozen with no menu in it to resume.
TEST_F(PauseMenuTest, FocusLostWhileLeavingDoesNotFreezeTheNextScene) {
    LoadBattle();
    Click("Pause button");
    Click("Back to map button");
    engine::Application::SetFocus(false);
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Map");
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PauseMenuTest, MultiplayerMenuOpensOnFocusLossWithoutStoppingTime) {
    multiplayer = true;
    LoadBattle();
    engine::Application::SetFocus(false);
    Step();
    EXPECT_TRUE(PauseMenu::IsOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(PauseMenuTest, LeaveButtonsClickShowTheOverlayAndLoadAtTheEndOfTheFrame) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (auto [button, sceneName] :
         {Case{"Back to map button", "Map"}, Case{"Restart button", "Game"}}) {
        LoadBattle();
        // The counter belongs to the fixture and would carry the first button's sound into the
        // second pass.
        buttonSounds = 0;
        Click("Pause button");
        Click(button);
        EXPECT_EQ(buttonSounds, 1) << button;
        // The overlay shows right after the click, while the old scene is still active and the
        // load only pending.
        EXPECT_TRUE(Named("Loading overlay").activeSelf()) << button;
        EXPECT_TRUE(engine::SceneManager::LoadPending()) << button;
        Click(button);  // a second press while loading changes nothing
        EXPECT_EQ(buttonSounds, 1) << button;

        // Read after LoadBattle and both presses, so the one extra load counted below is the one
        // the Step performs.
        const int loadsBefore = engine::SceneManager::LoadCount();
        Step();
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), sceneName) << button;
        EXPECT_EQ(engine::SceneManager::LoadCount(), loadsBefore + 1) << button;
        // The next scene must not start with the battle's frozen time.
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << button;
        EXPECT_FALSE(PauseMenu::IsOpen()) << button;
    }
}

TEST_F(PauseMenuTest, VolumeSliderSetsAndStoresTheGlobalVolume) {
    LoadBattle();
    Click("Pause button");
    SliderNamed("Volume slider").SetValue(0.3f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
    // The default of -1 is no valid volume, so a value that was never stored cannot pass.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(PauseMenu::VOLUME_KEY, -1.0f), 0.3f);

    // A later battle applies and shows the stored value.
    engine::AudioListener::SetVolume(1.0f);
    // The live volume was just set to 1 while the store still holds 0.3, so reading 0.3 after the
    // load proves that it came from the store.
    LoadBattle();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
    Click("Pause button");
    EXPECT_FLOAT_EQ(SliderNamed("Volume slider").value(), 0.3f);
}

TEST_F(PauseMenuTest, QualitySliderSetsAndStoresTheLevel) {
    LoadBattle();
    Click("Pause button");
    SliderNamed("Quality slider").SetValue(0.8f);  // whole numbers: 1
    EXPECT_EQ(engine::QualitySettings::level, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PauseMenu::QUALITY_KEY, -1), 1);

    // Written straight to the engine, not through the slider, so the store keeps 1 and the next
    // battle has to bring it back.
    engine::QualitySettings::level = 2;
    LoadBattle();
    EXPECT_EQ(engine::QualitySettings::level, 1);
}

TEST_F(PauseMenuTest, DamagedStoredSettingsAreClampedWithALogLine) {
    // Stored before the battle loads, because the menu applies its settings then. Volume 5 becomes
    // 1 and quality 9 becomes 2, the highest level.
    engine::PlayerPrefs::SetFloat(PauseMenu::VOLUME_KEY, 5.0f);
    engine::PlayerPrefs::SetInt(PauseMenu::QUALITY_KEY, 9);
    LoadBattle();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(engine::QualitySettings::level, 2);
    EXPECT_TRUE(log.Contains("AudioListener volume outside 0 .. 1, clamped"));
    EXPECT_TRUE(log.Contains("PauseMenu stored quality out of range, clamped: 9"));
}

TEST_F(PauseMenuTest, NoMenuReadsAsClosed) {
    EXPECT_FALSE(PauseMenu::IsOpen());
    LoadBattle();
    Click("Pause button");
    // The scene is replaced while its menu is open; IsOpen must not go on reporting a menu that is
    // gone.
    ASSERT_TRUE(engine::SceneManager::LoadNow("Map"));
    EXPECT_FALSE(PauseMenu::IsOpen());
}

}  // namespace
}  // namespace kit
