// The consent flow on a small map: the real privacy objects next to two stand-in advertising
// objects (inactive, network B's under a group), loaded and reloaded as the scene "Map".
#include "game/services/privacy_policy.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/platform_switches.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "game/battle/game_model.h"
#include "game/content/privacy_ui.h"
#include "game/services/fade_out_privacy.h"
#include "kit/interstitial_network_a.h"
#include "kit/interstitial_network_b.h"
#include "support/scene_test.h"

namespace game {
namespace {

using engine::PlatformSwitches;
using engine::PlayerPrefs;
using kit::InterstitialNetworkA;
using kit::InterstitialNetworkB;
using GDPR = kit::NetworkBGDPRDataUseConsent;

// Each test loads "Map" through the scene manager and then moves time forward in steps, because
// the policy works in stages: creation, Start, and a late start that shows the dialog. Results are
// read from the scene objects, the stored preferences, the platform switches and what the two
// networks recorded.
class PrivacyPolicyTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        PlatformSwitches::ResetForTests();
        InterstitialNetworkA::ResetForTests();
        InterstitialNetworkB::ResetForTests();
        engine::Application::isEditor = false;
        // Instance and the switches above are static and outlive a scene, so leftovers from an
        // earlier test must be cleared before the map is built.
        PrivacyPolicy::Instance = nullptr;
        // The builder runs at every load and reads adsActiveInScene at that moment, so a test has
        // to set the flag before loading.
        engine::SceneManager::Register("Map", [this](engine::Scene& scene) {
            engine::GameObject& group = scene.CreateGameObject("Advertising");
            scene.CreateGameObject(kInterstitialIntegrationObjectName, &group.transform()).SetActive(adsActiveInScene);
            scene.CreateGameObject(kNetworkBObjectName, &group.transform()).SetActive(adsActiveInScene);
            BuildPrivacyObjects(scene);
        });
        // An empty scene is enough as the target when agreeing to the policy starts a battle.
        engine::SceneManager::Register("Game", [](engine::Scene&) {});
    }

    void TearDown() override {
        // One test switches the editor flag on; it is put back here so that it cannot leak into
        // others.
        engine::Application::isEditor = false;
        SceneTest::TearDown();
    }

    // Loads the map without stepping: only the build (and with it creation) has run.
    void LoadMap() { ASSERT_TRUE(engine::SceneManager::LoadNow("Map")); }
    // Loads the map and runs it past its late start.
    PrivacyPolicy& OpenMap() {
        LoadMap();
        // The late start falls between 0.15 and 0.25 seconds after the load, so this step is
        // enough to pass it.
        StepSeconds(0.25f);
        EXPECT_TRUE(PrivacyPolicy::Instance);
        return *PrivacyPolicy::Instance;
    }

    // The search must include inactive objects, because dialogs and advertising objects are often
    // hidden when a test asks for them.
    static engine::GameObject& Object(const std::string& name) {
        auto* object = engine::Scene::Active()->FindIncludingInactive(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Looks at the whole parent chain, so an active object under a hidden parent counts as not
    // shown.
    static bool Shown(const std::string& name) { return Object(name).activeInHierarchy(); }
    static engine::Toggle& ToggleNamed(const std::string& name) { return *Object(name).GetComponent<engine::Toggle>(); }
    // Returns whether the click was taken; a button that is not interactable gives false.
    static bool Press(const std::string& name) { return Object(name).GetComponent<engine::Button>()->Click(); }
    static float AcceptAlpha() { return Object(kAcceptPolicyButtonName).GetComponent<engine::CanvasGroup>()->alpha; }
    static bool AdsShown() { return Shown(kInterstitialIntegrationObjectName) && Shown(kNetworkBObjectName); }

    bool adsActiveInScene = false;
};

TEST_F(PrivacyPolicyTest, FreshInstallKeepsReportingOffAndAsksForConsent) {
    // No time passes here, so the switches checked next were set during creation.
    LoadMap();
    EXPECT_FALSE(PlatformSwitches::analyticsEnabled) << "off from creation, before anything starts";
    EXPECT_FALSE(PlatformSwitches::analyticsInitializeOnStartup);
    EXPECT_FALSE(PlatformSwitches::performanceReportingEnabled);
    EXPECT_FALSE(PlatformSwitches::deviceStatsEnabled);
    EXPECT_TRUE(PlatformSwitches::limitUserTracking);

    // Brackets the late start: the dialog is still hidden at 0.15 s and visible at 0.25 s.
    StepSeconds(0.15f);
    EXPECT_FALSE(Shown(kStartPolicyName));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown(kStartPolicyName));
    EXPECT_FALSE(Shown(kInterstitialIntegrationObjectName));
    EXPECT_FALSE(Shown(kNetworkBObjectName));
    EXPECT_EQ(InterstitialNetworkA::Recorded().hasUserConsent, "false");
    EXPECT_EQ(InterstitialNetworkA::Recorded().isAgeRestrictedUser, "true");
    EXPECT_FALSE(InterstitialNetworkB::Recorded().restrictDataCollection) << "its object never ran";
    EXPECT_TRUE(log.Contains("GameModel.FirstMissionPressed =False"));

    // The accept button waits for the check box; the arrows follow it both ways.
    for (bool checked : {false, true, false}) {
        // The list ends on false, so the box is clear again when the loop is done.
        ToggleNamed(kStartPolicyToggleName).SetIsOn(checked);
        EXPECT_EQ(Object(kAcceptPolicyButtonName).GetComponent<engine::Button>()->interactable, checked);
        EXPECT_FLOAT_EQ(AcceptAlpha(), checked ? 1.0f : 0.3f);
        EXPECT_EQ(Shown("Start policy arrow A"), !checked);
        EXPECT_EQ(Shown("Start policy arrow B"), checked);
    }
    // With the box clear the press is refused and no agreement is stored.
    EXPECT_FALSE(Press(kAcceptPolicyButtonName));
    EXPECT_EQ(PrivacyPolicy::AgreedStartPolicy(), 0);
}

TEST_F(PrivacyPolicyTest, AcceptingStartsTheAdvertisingAtOnceWithTrackingLimited) {
    OpenMap();
    ToggleNamed(kStartPolicyToggleName).SetIsOn(true);
    EXPECT_TRUE(Press(kAcceptPolicyButtonName));

    EXPECT_EQ(PlayerPrefs::GetInt("AGREED_START_POLICY"), 1);
    // Nothing steps time between the press and these checks, so the whole switch-on has to happen
    // inside the click.
    EXPECT_TRUE(AdsShown()) << "in the frame of the press";
    // The object was built under the "Advertising" group, so accepting must also detach it.
    EXPECT_EQ(Object(kNetworkBObjectName).transform().parent(), nullptr) << "network B is a root object";
    EXPECT_TRUE(PlatformSwitches::analyticsEnabled);
    EXPECT_TRUE(PlatformSwitches::analyticsInitializeOnStartup);
    EXPECT_TRUE(PlatformSwitches::deviceStatsEnabled);
    // Performance reporting stays off while the other reporting switches go on.
    EXPECT_FALSE(PlatformSwitches::performanceReportingEnabled);
    EXPECT_TRUE(PlatformSwitches::limitUserTracking);
    EXPECT_TRUE(ToggleNamed(kOptOutToggleName).isOn());
    // The opt-out toggle is still on after accepting, which limits tracking and maps to the
    // non-behavioral consent.
    EXPECT_EQ(InterstitialNetworkB::Recorded().gdprDataUseConsent, GDPR::NonBehavioral);
    EXPECT_FALSE(Shown(kStartPolicyName));
}

// The stored number is compared with zero, so 2 and -1 count as agreement just like 1.
TEST_F(PrivacyPolicyTest, AnyStoredAgreementButZeroSkipsTheDialogOnTheNextLoad) {
    struct Case { int stored; bool accepted; };
    for (auto [stored, accepted] : {Case{1, true}, Case{2, true}, Case{-1, true}, Case{0, false}}) {
        PlayerPrefs::SetInt("AGREED_START_POLICY", stored);
        // Each load turns the opt-out back on: the stored 0 becomes 1 again and tracking is
        // limited, whether or not the dialog shows.
        PlayerPrefs::SetInt("OPT_OUT_TOGGLE", 0);   // switched off during the last visit
        OpenMap();
        EXPECT_EQ(Shown(kStartPolicyName), !accepted) << stored;
        EXPECT_EQ(AdsShown(), accepted) << stored;
        // Creation switches analytics off at every load and the accept press switches it on. No
        // press happens here, so it stays off even with a stored agreement.
        EXPECT_FALSE(PlatformSwitches::analyticsEnabled) << "only the accepting load runs it; " << stored;
        EXPECT_TRUE(ToggleNamed(kOptOutToggleName).isOn()) << stored;
        EXPECT_EQ(PlayerPrefs::GetInt("OPT_OUT_TOGGLE"), 1) << stored;
        EXPECT_TRUE(PlatformSwitches::limitUserTracking) << stored;
    }
}

TEST_F(PrivacyPolicyTest, OptOutToggleSwitchesPersonalisedTracking) {
    PlayerPrefs::SetInt("AGREED_START_POLICY", 1);
    OpenMap();
    ASSERT_TRUE(AdsShown());

    struct Case { bool optOut; int stored; bool limited; GDPR consent; };
    // The toggle is on after loading, so switching it off first makes both cases a real change.
    for (auto c : {Case{false, 0, false, GDPR::Behavioral}, Case{true, 1, true, GDPR::NonBehavioral}}) {
        ToggleNamed(kOptOutToggleName).SetIsOn(c.optOut);
        EXPECT_EQ(PlayerPrefs::GetInt("OPT_OUT_TOGGLE"), c.stored);
        EXPECT_EQ(PlatformSwitches::limitUserTracking, c.limited);
        EXPECT_EQ(InterstitialNetworkB::Recorded().gdprDataUseConsent, c.consent);
    }
}

TEST_F(PrivacyPolicyTest, TrackingIsLeftAloneInTheEditor) {
    PlayerPrefs::SetInt("AGREED_START_POLICY", 1);
    // Set before the load, so that neither the opening of the map nor the toggle below touches the
    // tracking settings. The preference is still written.
    engine::Application::isEditor = true;
    OpenMap();
    ToggleNamed(kOptOutToggleName).SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("OPT_OUT_TOGGLE"), 0);
    EXPECT_TRUE(PlatformSwitches::limitUserTracking) << "still as creation left it";
    EXPECT_FALSE(InterstitialNetworkB::Recorded().gdprDataUseConsent);
}

// The reload shows the start dialog only if the first mission was not pressed. With it pressed,
// the advertising runs even though the stored agreement is 0.
TEST_F(PrivacyPolicyTest, OptOut2021WithdrawsTheAgreementAndReloadsTheMap) {
    struct Case { bool missionPressed; bool dialogAfter; };
    for (auto [missionPressed, dialogAfter] : {Case{true, false}, Case{false, true}}) {
        PlayerPrefs::SetInt("AGREED_START_POLICY", 1);
        PlayerPrefs::SetInt("AGREED_POLICY", 1);
        GameModel::SetFirstMissionPressed(missionPressed);
        OpenMap();
        // Taken after the map is open, so the count rises only through the reload that the opt-out
        // causes.
        const int loads = engine::SceneManager::LoadCount();

        EXPECT_TRUE(Press(kPrivacyBannerName));
        EXPECT_TRUE(Press("Open opt-out dialog button"));
        EXPECT_TRUE(Shown("Opt-out dialog"));
        // Confirming must set the time scale back to 1 itself, as checked below.
        engine::Time::timeScale = 0.0f;   // opened from a paused state
        EXPECT_TRUE(Press("Confirm opt-out button"));
        EXPECT_EQ(PlayerPrefs::GetInt("AGREED_START_POLICY"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("AGREED_POLICY"), 0);
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        EXPECT_TRUE(Shown("Privacy fade"));

        // The steps add up to 1.45, 1.55 and 1.65 s: no text yet, then the goodbye text with the
        // old map still loaded, then the new map.
        StepSeconds(1.45f);
        EXPECT_FALSE(Shown("Goodbye text"));
        StepSeconds(0.1f);
        EXPECT_TRUE(Shown("Goodbye text"));
        EXPECT_EQ(engine::SceneManager::LoadCount(), loads) << "missionPressed " << missionPressed;
        StepSeconds(0.1f);
        EXPECT_EQ(engine::SceneManager::LoadCount(), loads + 1) << "reloaded at 1.6 s";

        // Carries the newly loaded map past its own late start before the dialog is checked.
        StepSeconds(0.25f);
        EXPECT_EQ(Shown(kStartPolicyName), dialogAfter) << "missionPressed " << missionPressed;
        EXPECT_EQ(AdsShown(), !dialogAfter) << "missionPressed " << missionPressed;
        EXPECT_FALSE(Shown("Privacy fade"));
        EXPECT_FALSE(Shown("Goodbye text"));
    }
}

// Stricter than the start dialog: 2 and -1 skip that dialog but do not get the opt-out button,
// which needs exactly 1.
TEST_F(PrivacyPolicyTest, PrivacyScreenOffersTheOptOutOnlyToAnExactAgreement) {
    for (int stored : {0, 1, 2, -1}) {
        PlayerPrefs::SetInt("AGREED_START_POLICY", stored);
        // Every pass loads the map again, so the reference is good for this pass only.
        PrivacyPolicy& policy = OpenMap();
        EXPECT_FALSE(policy.IsUIActive());
        // With 0 stored the start dialog is already open, so a policy counts as active although
        // the privacy screen itself is closed.
        EXPECT_EQ(policy.IsPolicyActive(), stored == 0) << "the start dialog counts; " << stored;

        policy.ActivatePolicyGUI();
        EXPECT_TRUE(log.Contains("AgreedStartPolicy = " + std::to_string(stored)));
        EXPECT_EQ(Shown("Open opt-out dialog button"), stored == 1) << stored;
        EXPECT_TRUE(policy.IsUIActive());
        EXPECT_TRUE(policy.IsPolicyActive());
        EXPECT_TRUE(Shown("Privacy main text"));
        EXPECT_FALSE(Shown("Privacy links page"));
        EXPECT_FALSE(Shown(kPrivacyBannerName));

        // Closing the screen brings the banner back; hiding the banner is a separate call.
        policy.ClosePolicyGUI();
        EXPECT_FALSE(policy.IsUIActive());
        EXPECT_TRUE(Shown(kPrivacyBannerName));
        policy.ClosePolicyBannerGUI();
        EXPECT_FALSE(Shown(kPrivacyBannerName));
    }
}

TEST_F(PrivacyPolicyTest, FailingReportingStepDoesNotStopTheNextOne) {
    adsActiveInScene = true;   // so that the network B step has work to do
    LoadMap();
    StepSeconds(0.1f);         // past Start, which talks to network B itself
    // The failure hits the next call, whichever it is. Set before Start, it would be used up there
    // and never reach step B.
    InterstitialNetworkB::FailNextCallForTests();
    StepSeconds(0.15f);
    EXPECT_TRUE(log.Contains("PR - B"));
    EXPECT_EQ(InterstitialNetworkA::Recorded().hasUserConsent, "false") << "step C ran after B failed";
    EXPECT_EQ(InterstitialNetworkA::Recorded().isAgeRestrictedUser, "true");
    EXPECT_TRUE(Shown(kStartPolicyName)) << "and the dialog still shows";

    // The log still holds "PR - B" from the first half, which would break the check that B did not
    // fail this time. The resets clear what both networks recorded.
    log.Clear();
    InterstitialNetworkA::ResetForTests();
    InterstitialNetworkB::ResetForTests();
    LoadMap();
    StepSeconds(0.1f);
    InterstitialNetworkA::FailNextCallForTests();
    StepSeconds(0.15f);
    EXPECT_TRUE(log.Contains("PR - C"));
    EXPECT_FALSE(log.Contains("PR - B"));
    // The value was recorded although C failed, so B had done its work by then.
    EXPECT_EQ(InterstitialNetworkB::Recorded().restrictDataCollection, true) << "step B ran before C";
    EXPECT_TRUE(Shown(kStartPolicyName));
}

// The network error is logged and contained: the click still counts, the dialog closes and the
// advertising starts.
TEST_F(PrivacyPolicyTest, FailingNetworkDoesNotKeepTheAcceptedDialogOpen) {
    OpenMap();
    ToggleNamed(kStartPolicyToggleName).SetIsOn(true);
    InterstitialNetworkB::FailNextCallForTests();   // the tracking switch after the objects start
    EXPECT_TRUE(Press(kAcceptPolicyButtonName));
    EXPECT_TRUE(log.Contains("PrivacyPolicy SetTracking: network B failed"));
    EXPECT_FALSE(Shown(kStartPolicyName));
    EXPECT_TRUE(AdsShown());
}

TEST_F(PrivacyPolicyTest, LinkButtonsOpenThePartnerPages) {
    std::vector<std::string> opened;
    // The opener keeps a reference to the local list, so it has to be removed before the test
    // ends.
    engine::Application::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    OpenMap();
    Press(kPrivacyBannerName);
    Press("Partner links button");
    EXPECT_TRUE(Shown("Privacy links page"));
    EXPECT_FALSE(Shown("Privacy main text"));
    for (const char* button : {"Publisher privacy button", "Google privacy button", "Network B privacy button",
                               "Vungle privacy button", "Network A privacy button", "Flurry privacy button",
                               "Engine ads privacy button"})
        EXPECT_TRUE(Press(button)) << button;
    engine::Application::SetUrlOpener({});
    // The comparison includes order, so each address must come from the button at the same place
    // in the list above.
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://www.kestrow.example/index.php/privacy-policy/",
                          "https://www.google.com/policies/privacy/",
                          "https://help.network-b.example/?s=privacy+policy",
                          "https://vungle.com/privacy/",
                          "https://www.network-a.example/privacy",
                          "https://developer.yahoo.com/flurry/end-user-opt-out/",
                          "https://ads.engine-maker.example/legal/privacy-policy",
                      }));
    Press("Privacy links back button");
    EXPECT_TRUE(Shown("Privacy main text"));
}

TEST_F(PrivacyPolicyTest, AgreePolicyStoresTheOldFlagAndStartsABattle) {
    PrivacyPolicy& policy = OpenMap();
    policy.AgreePolicy();
    EXPECT_EQ(PrivacyPolicy::AgreedPolicy(), 1);
    // AgreePolicy only requests the scene; the change takes effect in the next step.
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    PrivacyPolicy::AgreePolicyReset();
    // The default of -1 tells a stored 0 from a deleted key.
    EXPECT_EQ(PlayerPrefs::GetInt("AGREED_POLICY", -1), 0);
}

TEST_F(PrivacyPolicyTest, FadeOverlayTurnsOpaqueOverOneSecondEachTimeItShows) {
    OpenMap();
    auto& group = *Object("Privacy fade").GetComponent<engine::CanvasGroup>();
    // The second showing starts from an alpha of 1, which proves that activation itself sets it
    // back to 0, before any step.
    for (int showing = 0; showing < 2; ++showing) {
        Object("Privacy fade").SetActive(true);
        EXPECT_FLOAT_EQ(group.alpha, 0.0f);
        StepSeconds(0.5f);
        EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
        // Now at 1.1 s, past the end of the fade, so alpha must stop at exactly 1.
        StepSeconds(0.6f);
        EXPECT_FLOAT_EQ(group.alpha, 1.0f);
        Object("Privacy fade").SetActive(false);
    }
}

// Clears five references after loading and then calls the methods that use them; each must skip
// the missing part and carry on.
TEST_F(PrivacyPolicyTest, MissingOptionalPartsAreSkipped) {
    PrivacyPolicy& policy = OpenMap();
    policy._uiBanner = nullptr;
    policy._startPolicy = nullptr;
    policy._optOutToggle = nullptr;
    policy._startPolicyArrowA = nullptr;
    policy._acceptStartPolicyButton = nullptr;
    log.Clear();
    policy.ActivatePolicyGUI();
    policy.ClosePolicyGUI();
    policy.ClosePolicyBannerGUI();
    policy.OnToggleTrackingOptOut();
    policy.UpdateStartPolicyUI();
    policy.OnClickAcceptStartPolicy();
    EXPECT_FALSE(log.Contains("PrivacyPolicy has no")) << "only required parts are reported";
    // No agreement was stored before, so the advertising can be running only because the accept
    // call went through without its dialog, button and toggle.
    EXPECT_TRUE(AdsShown());
}

}  // namespace
}  // namespace game
