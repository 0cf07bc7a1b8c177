/*
 * Drives the interstitial wrapper through its whole course: initialise, preload, wait about a
 * second of real time, show, close. Most cases use the simulated advertisement, which appears as a
 * panel in the scene; the last installs a backend of its own and checks what is passed on to it.
 * The wrapper is static, so its state is reset on both sides of each test. Calls made out of order
 * are expected to leave a log line and do nothing else.
 */
#include "kit/interstitial_network_a.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "tests/support/scene_test.h"

namespace kit {
namespace {

class InterstitialNetworkATest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Runs after the scene is set up, and the reset in TearDown runs before the scene is taken
        // down, so the wrapper is cleared while a scene exists.
        InterstitialNetworkA::ResetForTests();
    }
    void TearDown() override {
        InterstitialNetworkA::ResetForTests();
        SceneTest::TearDown();
    }

    static void InitializeAndPreload() {
        InterstitialNetworkA::InitializeSdk();
        InterstitialNetworkA::PreloadInterstitial();
    }
};

TEST_F(InterstitialNetworkATest, BecomesReadyAboutASecondOfRealTimeAfterPreloadEvenWhilePaused) {
    engine::Time::timeScale = 0.0f;   // an ad still loads while game time stands still
    InitializeAndPreload();
    StepSeconds(0.9f);
    EXPECT_FALSE(InterstitialNetworkA::IsInterstitialReady());
    // The total is now 1.05 seconds, which brackets the load time between 0.9 and 1.05.
    StepSeconds(0.15f);
    EXPECT_TRUE(InterstitialNetworkA::IsInterstitialReady());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
}

TEST_F(InterstitialNetworkATest, PreloadBeforeTheSdkIsInitialisedIsIgnored) {
    InterstitialNetworkA::PreloadInterstitial();
    // Two seconds is about twice the load time, so a request that was merely late would have
    // arrived.
    StepSeconds(2.0f);
    EXPECT_FALSE(InterstitialNetworkA::IsInterstitialReady());
    EXPECT_TRUE(log.Contains("InterstitialNetworkA: preload before the SDK is initialised"));
}

TEST_F(InterstitialNetworkATest, ShowBuildsAPanelOnTopThatTheCloseButtonRemoves) {
    // Gives the panel a canvas with a high sorting order to beat; in an empty scene it would be on
    // top in any case.
    engine::ui::CreateCanvas("Scene canvas", 500);
    InitializeAndPreload();
    StepSeconds(1.1f);
    InterstitialNetworkA::ShowInterstitial();

    engine::GameObject* panel = engine::GameObject::Find("Advertisement panel");
    ASSERT_NE(panel, nullptr);
    const auto canvases = engine::Canvas::RootCanvasesInDrawOrder();
    ASSERT_FALSE(canvases.empty());
    EXPECT_EQ(&canvases.back()->gameObject(), panel) << "the advertisement draws over the scene";
    EXPECT_FALSE(InterstitialNetworkA::IsInterstitialReady()) << "showing uses the advertisement up";

    engine::GameObject* close = engine::GameObject::Find("Close advertisement button");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->transform().parent(), &panel->transform());
    ASSERT_TRUE(close->GetComponent<engine::Button>()->Click());
    // The removal is looked for only after a frame has run, since a destroyed object may last
    // until the frame ends.
    Step();
    EXPECT_EQ(engine::GameObject::Find("Advertisement panel"), nullptr);
}

TEST_F(InterstitialNetworkATest, ShowWithNothingReadyShowsNothing) {
    InitializeAndPreload();
    StepSeconds(0.5f);
    InterstitialNetworkA::ShowInterstitial();
    EXPECT_EQ(engine::GameObject::Find("Advertisement panel"), nullptr);
    EXPECT_TRUE(log.Contains("InterstitialNetworkA: no interstitial ready"));
    // 0.5 + 0.6 = 1.1 seconds since the preload. Had the failed show restarted the load, only 0.6
    // would have passed and nothing would be ready.
    StepSeconds(0.6f);
    EXPECT_TRUE(InterstitialNetworkA::IsInterstitialReady()) << "the pending request still arrives";
}

TEST_F(InterstitialNetworkATest, RecordsWhatItWasGivenAndMapsBadFlagsToTheSafeValue) {
    struct Case { std::string given; std::string consent; std::string restricted; bool logged; };
    // Only the exact lower-case words count. Anything else, such as "True" or an empty text,
    // becomes the more cautious answer, which differs by flag: no consent, but age restricted.
    for (const auto& c : {Case{"true", "true", "true", false}, Case{"false", "false", "false", false},
                          Case{"True", "false", "true", true}, Case{"", "false", "true", true}}) {
        log.Clear();
        InterstitialNetworkA::SetHasUserConsent(c.given);
        InterstitialNetworkA::SetIsAgeRestrictedUser(c.given);
        EXPECT_EQ(InterstitialNetworkA::Recorded().hasUserConsent, c.consent) << "given '" << c.given << "'";
        EXPECT_EQ(InterstitialNetworkA::Recorded().isAgeRestrictedUser, c.restricted) << "given '" << c.given << "'";
        // Both setters get the same bad text and log one line each, hence 2.
        EXPECT_EQ(log.Count("expects true or false"), c.logged ? 2 : 0) << "given '" << c.given << "'";
    }
    InterstitialNetworkA::SetSdkKey("key-1");
    EXPECT_EQ(InterstitialNetworkA::Recorded().sdkKey, "key-1");
    EXPECT_FALSE(log.Contains("key-1")) << "the key is a credential";
}

TEST_F(InterstitialNetworkATest, FailNextCallThrowsOnceAndRecordsNothing) {
    InterstitialNetworkA::SetHasUserConsent("true");
    InterstitialNetworkA::FailNextCallForTests();
    EXPECT_THROW(InterstitialNetworkA::SetHasUserConsent("false"), std::runtime_error);
    // The value set before the failure is still there, so the throw comes before anything is
    // recorded.
    EXPECT_EQ(InterstitialNetworkA::Recorded().hasUserConsent, "true");
    // The same call now succeeds, which shows that the failure was used up by the first one.
    InterstitialNetworkA::SetHasUserConsent("false");
    EXPECT_EQ(InterstitialNetworkA::Recorded().hasUserConsent, "false");
}

TEST_F(InterstitialNetworkATest, CallsReachAnInstalledBackend) {
    // Writes each call with its argument into a list owned by the test. The test gives the backend
    // away to SetBackend, so it reads the calls through that list and not through the object.
    struct Fake final : InterstitialNetworkA::Backend {
        std::vector<std::string>* calls;
        explicit Fake(std::vector<std::string>* c) : calls(c) {}
        void InitializeSdk() override { calls->push_back("init"); }
        void SetSdkKey(const std::string& k) override { calls->push_back("key " + k); }
        void SetHasUserConsent(const std::string& v) override { calls->push_back("consent " + v); }
        void SetIsAgeRestrictedUser(const std::string& v) override { calls->push_back("age " + v); }
        void PreloadInterstitial() override { calls->push_back("preload"); }
        // Ready at once with no preload or waiting, so a true answer in the test must come from
        // this backend and not from the simulated load.
        bool IsInterstitialReady() override { return true; }
        void ShowInterstitial() override { calls->push_back("show"); }
    };
    std::vector<std::string> calls;
    InterstitialNetworkA::SetBackend(std::make_unique<Fake>(&calls));
    InterstitialNetworkA::InitializeSdk();
    InterstitialNetworkA::SetSdkKey("k");
    // Bad text is mapped before it is passed on: "yes" reaches the backend as "consent false".
    InterstitialNetworkA::SetHasUserConsent("yes");
    InterstitialNetworkA::SetIsAgeRestrictedUser("true");
    InterstitialNetworkA::PreloadInterstitial();
    EXPECT_TRUE(InterstitialNetworkA::IsInterstitialReady());
    InterstitialNetworkA::ShowInterstitial();
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "key k", "consent false", "age true", "preload", "show"}));
    // The record is kept even when a backend is installed.
    EXPECT_EQ(InterstitialNetworkA::Recorded().initializeCalls, 1);
    EXPECT_EQ(InterstitialNetworkA::Recorded().preloadCalls, 1);
    EXPECT_EQ(InterstitialNetworkA::Recorded().showCalls, 1);
}

}  // namespace
}  // namespace kit
