// The outro timer: hides the overlay, shows it later, then loads the next scene, in game time.
#include "game/campaign/outro_scene.h"

#include <limits>
#include <string>

#include "support/scene_test.h"

namespace game {
namespace {

// Scenes registered here are empty, so a load shows only in the active scene's name. Until then
// the base fixture's scene, "Test", stays active.
class OutroSceneTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (const char* name : {"Outro1", "Map", "Credits"})
            engine::SceneManager::Register(name, [](engine::Scene&) {});
    }

    // An outro scene's timer with its overlay (or none), both still to start.
    OutroScene& Build(bool withFade = true) {
        // The component's Start runs in the first Step, not here, so a test can still overwrite
        // the delays and the scene name after Build returns.
        OutroScene& outro = scene().CreateGameObject("Outro").AddComponent<OutroScene>();
        if (withFade) {
            fade = &scene().CreateGameObject("Fade");
            outro._fade = fade;
        }
        return outro;
    }

    bool FadeShown() const { return fade && fade->activeSelf(); }
    static std::string Active() { return engine::SceneManager::ActiveSceneName(); }

    engine::GameObject* fade = nullptr;   // lives in the test's own scene, never unloaded
};

TEST_F(OutroSceneTest, DefaultsShowTheOverlayAtTwoAndAHalfSecondsAndLoadOutro1AtSeven) {
    // The waits close in on both default times: hidden at about 2.4 s, shown by 2.55 s, still in
    // "Test" at about 6.85 s and loaded at about 7 s.
    OutroScene& outro = Build();
    EXPECT_EQ(outro._nextSceneName, "Outro1");
    Step();
    EXPECT_FALSE(FadeShown());   // hidden as the scene starts
    StepSeconds(2.4f);
    EXPECT_FALSE(FadeShown());
    StepSeconds(0.15f);
    EXPECT_TRUE(FadeShown());
    StepSeconds(4.3f);
    EXPECT_EQ(Active(), "Test");
    StepSeconds(0.15f);
    EXPECT_EQ(Active(), "Outro1");
}

TEST_F(OutroSceneTest, WithoutOverlayTheNextSceneStillLoads) {
    OutroScene& outro = Build(false);
    outro._nextSceneName = "Map";
    StepSeconds(7.1f);
    EXPECT_EQ(Active(), "Map");
    // A scene without an overlay is a valid set-up, so not even a warning may be logged.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(OutroSceneTest, NextSceneTimeCountsFromTheStartNotFromTheFade) {
    struct Case { float fadeAt, nextAt; bool fadeShownBeforeLoad; };
    // If the load were timed from the fade, the cases would end at 4.0, 2.5 and 0.5 s instead of
    // 1.0, 1.5 and 0.5 s. In the first one the load comes before the fade, so the overlay is not
    // seen at all.
    for (auto [fadeAt, nextAt, shown] : {Case{3.0f, 1.0f, false}, Case{1.0f, 1.5f, true}, Case{0.0f, 0.5f, true}}) {
        OutroScene& outro = Build();
        outro._startFadeTime = fadeAt;
        outro._startNextSceneTime = nextAt;
        outro._nextSceneName = "Credits";
        Step();
        bool shownBeforeLoad = false;
        // The limit of 10 s ends the loop when the scene never loads, and the check after it then
        // fails.
        while (Active() != "Credits" && engine::Time::time < 10.0f) {
            shownBeforeLoad = shownBeforeLoad || FadeShown();
            Step();
        }
        EXPECT_EQ(Active(), "Credits") << fadeAt << " / " << nextAt;
        EXPECT_NEAR(engine::Time::time, nextAt + kDt, 2 * kDt) << fadeAt << " / " << nextAt;
        EXPECT_EQ(shownBeforeLoad, shown) << fadeAt << " / " << nextAt;
        // The loaded scene goes first, then the fixture is rebuilt, because the next case compares
        // the absolute game time with its delay and needs a fresh clock and a new overlay.
        engine::SceneManager::UnloadActive();
        engine::Scene::SetActive(nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(OutroSceneTest, TimersStandStillWhileGameTimeIsFrozen) {
    Build();
    Step();
    engine::Time::timeScale = 0.0f;
    // Ten seconds of frames would pass both default times, 2.5 and 7, if the timers ran on real
    // time.
    StepSeconds(10.0f);
    EXPECT_FALSE(FadeShown());
    EXPECT_EQ(Active(), "Test");
    engine::Time::timeScale = 1.0f;
    StepSeconds(7.1f);
    EXPECT_EQ(Active(), "Outro1");
}

TEST_F(OutroSceneTest, UnknownNextSceneGoesBackToTheMap) {
    for (const char* name : {"Outro9", ""}) {
        OutroScene& outro = Build(false);
        outro._nextSceneName = name;
        outro._startNextSceneTime = 0.5f;
        StepSeconds(0.6f);
        EXPECT_EQ(Active(), "Map") << '"' << name << '"';
        EXPECT_EQ(log.Count("OutroScene has no scene named \"" + std::string(name) + "\", loading Map"), 1);
        engine::SceneManager::UnloadActive();
        TearDown();
        SetUp();
    }
}

TEST_F(OutroSceneTest, BadDelaysAreLoggedAndCountAsZero) {
    OutroScene& outro = Build();
    outro._startFadeTime = -1.0f;
    // NaN makes every ordered comparison false, so a plain "less than 0" test would let it
    // through; it has to be caught as well as the negative delay.
    outro._startNextSceneTime = std::numeric_limits<float>::quiet_NaN();
    outro._nextSceneName = "Map";
    Step();   // Start: both calls due at once
    Step();
    EXPECT_EQ(Active(), "Map");
    EXPECT_TRUE(log.Contains("OutroScene._startFadeTime must be 0 or more seconds, using 0 instead of -1"));
    EXPECT_TRUE(log.Contains("OutroScene._startNextSceneTime must be 0 or more seconds"));
}

}  // namespace
}  // namespace game
