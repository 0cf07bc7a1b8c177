/*
 * Loads the map scene again and again and checks when a full-screen advertisement is attempted,
 * which network shows it and how the networks are set up. The fake backends share one Networks
 * struct with the fixture, so a test sets readiness there before a load and reads the shown counts
 * afterwards. OpenMap rebuilds the scene and runs one frame, and ReturnFromBattle raises the
 * static ReturnedFromGame flag before doing the same. The integration's flag and counter are
 * static and outlive each scene, which lets a run of returns be counted and is why SetUp has to
 * reset them.
 */
#include "game/services/interstitial_integration.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/platform_switches.h"
#include "engine/platform/screen.h"
#include "game/content/ads_objects.h"
#include "game/services/service_settings.h"
#include "kit/interstitial_network_a.h"
#include "kit/interstitial_network_b.h"
#include "tests/support/scene_test.h"

namespace game {
namespace {

// Networks whose readiness the test sets; they count what they are asked to show.
struct Networks {
    // Both start false, so a test that sets neither one exercises the case where nothing is
    // cached.
    bool aReady = false;
    bool bReady = false;
    int aShown = 0;
    int bShown = 0;
};

// Keeps a reference to the fixture's Networks while the network class owns the backend itself, so
// the struct has to stay alive for as long as the backend can be called.
class FakeA final : public kit::InterstitialNetworkA::Backend {
public:
    explicit FakeA(Networks& n) : _n(n) {}
    void InitializeSdk() override {}
    void SetSdkKey(const std::string&) override {}
    void SetHasUserConsent(const std::string&) override {}
    void SetIsAgeRestrictedUser(const std::string&) override {}
    void PreloadInterstitial() override {}
    // Readiness is read at the moment of the question, so a test can change it between two map
    // loads.
    bool IsInterstitialReady() override { return _n.aReady; }
    void ShowInterstitial() override { ++_n.aShown; }
private:
    Networks& _n;
};

class FakeB final : public kit::InterstitialNetworkB::Backend {
public:
    explicit FakeB(Networks& n) : _n(n) {}
    void SetRestrictDataCollection(bool) override {}
    void SetPIDataUseConsent(kit::NetworkBPIDataUseConsent) override {}
    void SetGDPRDataUseConsent(kit::NetworkBGDPRDataUseConsent) override {}
    void StartWithAppId(const std::string&, const std::string&) override {}
    void CacheInterstitial(const std::string&) override {}
    // Ready only for the default location: a question about another location looks like an empty
    // cache, so asking with the wrong one fails the network B test.
    bool HasInterstitial(const std::string& location) override {
        return _n.bReady && location == kit::InterstitialNetworkB::kDefaultLocation;
    }
    void ShowInterstitial(const std::string&) override { ++_n.bShown; }
private:
    Networks& _n;
};

// The two accounts differ in each field, so a test can tell from any recorded value which one was
// drawn.
constexpr const char* kAccounts = R"({
  "accounts": [
    {"NAME": "First account", "networkBAppId": "aaaaaaaaaaaaaaaaaaaaaaaa",
     "networkBAppSignature": "1111111111111111111111111111111111111111",
     "networkASdkKey": "A-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    {"NAME": "Second account", "networkBAppId": "bbbbbbbbbbbbbbbbbbbbbbbb",
     "networkBAppSignature": "2222222222222222222222222222222222222222",
     "networkASdkKey": "B-bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}
  ],
  "reviewStoreLink": "https://play.example/stonefront"
})";

// A map scene holding only the advertising objects, activated as the consent flow does once
// the player has agreed (`agreed`).
class InterstitialIntegrationTest : public engine::testing::SceneTest {
protected:
    // Both networks and the integration keep static state between tests of one process, so all
    // three are reset before the scene is registered.
    void SetUp() override {
        SceneTest::SetUp();
        InterstitialIntegration::ResetForTests();
        kit::InterstitialNetworkA::ResetForTests();
        kit::InterstitialNetworkB::ResetForTests();
        engine::PlatformSwitches::limitUserTracking = false;
        ServiceSettings::LoadText(kAccounts, "test accounts");
        // The builder captures the fixture and reads `agreed` at each load, so a test can give
        // consent between two loads without registering the scene again.
        engine::SceneManager::Register("Map", [this](engine::Scene& scene) {
            AdsObjects objects = BuildAdsObjects(scene);
            if (agreed) {
                objects.interstitialIntegration.SetActive(true);
                objects.networkB.SetActive(true);
            }
        });
    }
    // One test turns the editor switch on, and it is static, so it is put back here. The networks
    // are reset while the fixture's counters still exist.
    void TearDown() override {
        engine::Application::isEditor = false;
        kit::InterstitialNetworkA::ResetForTests();
        kit::InterstitialNetworkB::ResetForTests();
        SceneTest::TearDown();
    }

    // Call this before the first OpenMap, so that the first load's preloads and readiness
    // questions already reach the fakes.
    void UseFakeNetworks() {
        kit::InterstitialNetworkA::SetBackend(std::make_unique<FakeA>(networks));
        kit::InterstitialNetworkB::SetBackend(std::make_unique<FakeB>(networks));
    }
    void OpenMap() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(engine::SceneManager::LoadNow("Map"));
        Step();
    }
    // Back from a battle, as the battle manager leaves it.
    void ReturnFromBattle() {
        // The flag goes up before the load because the map's objects look at it as they start. It
        // stays up until an active integration consumes it.
        InterstitialIntegration::ReturnedFromGame = true;
        OpenMap();
    }
    // The log gathers over map loads, so this means an attempt since the last log.Clear(), not
    // necessarily in the latest load.
    bool Attempted() const { return log.Contains("ADS ShowInterstialGameOverSurvival"); }

    bool agreed = true;
    Networks networks;
};

TEST_F(InterstitialIntegrationTest, EverySecondReturnAttemptsAnAdvertisement) {
    UseFakeNetworks();
    networks.aReady = true;
    OpenMap();
    // The OpenMap before the loop had no flag and does not count. Returns 1 and 3 are skipped and
    // 2 and 4 attempt, which gives the two advertisements expected at the end.
    for (int ret = 1; ret <= 4; ++ret) {
        log.Clear();
        ReturnFromBattle();
        const bool even = ret % 2 == 0;
        EXPECT_EQ(log.Contains("ADS Don't display Interstitial"), !even) << "return " << ret;
        EXPECT_EQ(Attempted(), even) << "return " << ret;
        // If the flag stayed up, a later map load that did not follow a battle would count as a
        // return too.
        EXPECT_FALSE(InterstitialIntegration::ReturnedFromGame) << "consumed on return " << ret;
    }
    EXPECT_EQ(networks.aShown, 2);
}

TEST_F(InterstitialIntegrationTest, NetworkAIsPreferredWhenBothAreReady) {
    UseFakeNetworks();
    networks.aReady = networks.bReady = true;
    OpenMap();
    ReturnFromBattle();
    // Taken after the skipped first return, so the difference below covers the second return
    // alone.
    const int preloadsBefore = kit::InterstitialNetworkA::Recorded().preloadCalls;
    ReturnFromBattle();
    EXPECT_EQ(networks.aShown, 1);
    EXPECT_EQ(networks.bShown, 0);
    EXPECT_TRUE(log.Contains("ADS hasCachedNetworkB = True"));
    EXPECT_TRUE(log.Contains("ADS hasCachedNetworkA = True"));
    EXPECT_TRUE(log.Contains("ADS Show First account network A interstitial"));
    EXPECT_EQ(kit::InterstitialNetworkA::Recorded().preloadCalls, preloadsBefore + 2)
        << "the map load's preload and the one after showing";
}

TEST_F(InterstitialIntegrationTest, OnlyNetworkBReadyShowsNetworkB) {
    UseFakeNetworks();
    networks.bReady = true;
    OpenMap();
    ReturnFromBattle();
    // Unlike network A, network B is not asked to cache again after showing, so the second return
    // adds one call where network A adds two.
    const int cachesBefore = kit::InterstitialNetworkB::Recorded().cacheCalls;
    ReturnFromBattle();
    EXPECT_EQ(networks.aShown, 0);
    EXPECT_EQ(networks.bShown, 1);
    EXPECT_EQ(kit::InterstitialNetworkB::Recorded().lastShownLocation, kit::InterstitialNetworkB::kDefaultLocation);
    EXPECT_TRUE(log.Contains("ADS Show First account network B interstitial"));
    EXPECT_EQ(kit::InterstitialNetworkB::Recorded().cacheCalls, cachesBefore + 1) << "only the map load caches";
}

TEST_F(InterstitialIntegrationTest, NeitherReadyShowsNothingAndTheNextReturnIsSkippedAgain) {
    UseFakeNetworks();
    OpenMap();
    ReturnFromBattle();
    ReturnFromBattle();
    EXPECT_TRUE(Attempted());
    EXPECT_TRUE(log.Contains("ADS hasCachedNetworkB = False"));
    EXPECT_TRUE(log.Contains("ADS hasCachedNetworkA = False"));
    EXPECT_EQ(networks.aShown + networks.bShown, 0);
    log.Clear();
    // The failed attempt has already used up its turn. Network A is ready now, yet this third
    // return is an odd one and is skipped.
    networks.aReady = true;
    ReturnFromBattle();
    EXPECT_TRUE(log.Contains("ADS Don't display Interstitial"));
    EXPECT_EQ(networks.aShown, 0);
}

TEST_F(InterstitialIntegrationTest, TheMapAtAppStartPreparesButCountsNothing) {
    UseFakeNetworks();
    networks.aReady = true;
    OpenMap();
    EXPECT_TRUE(log.Contains("ADS ReturnedFromGame = False"));
    EXPECT_FALSE(log.Contains("ADS Don't display Interstitial"));
    EXPECT_EQ(InterstitialIntegration::adCounter(), 0);
    EXPECT_EQ(kit::InterstitialNetworkA::Recorded().preloadCalls, 1);
    EXPECT_EQ(kit::InterstitialNetworkB::Recorded().cacheCalls, 1);
}

TEST_F(InterstitialIntegrationTest, WithoutConsentNothingStartsAndTheFirstStartAfterAgreeingCountsOneReturn) {
    UseFakeNetworks();
    agreed = false;
    ReturnFromBattle();
    ReturnFromBattle();
    EXPECT_FALSE(InterstitialIntegration::inited());
    EXPECT_EQ(kit::InterstitialNetworkA::Recorded().initializeCalls, 0);
    EXPECT_EQ(kit::InterstitialNetworkB::Recorded().startCalls, 0);
    // With the objects left inactive nothing consumes the flag, so it is still up after two
    // returns.
    EXPECT_TRUE(InterstitialIntegration::ReturnedFromGame);
    EXPECT_FALSE(log.Contains("ADS"));

    agreed = true;
    // A plain map load is enough here because the flag is still raised. It is a flag and not a
    // count, so the two earlier returns become one and the counter ends at 1.
    OpenMap();
    EXPECT_TRUE(InterstitialIntegration::inited());
    EXPECT_TRUE(log.Contains("ADS ReturnedFromGame = True"));
    EXPECT_TRUE(log.Contains("ADS Don't display Interstitial"));
    EXPECT_EQ(InterstitialIntegration::adCounter(), 1);
    EXPECT_FALSE(InterstitialIntegration::ReturnedFromGame);
}

TEST_F(InterstitialIntegrationTest, InitialisesOncePerRunNonPersonalisedWithTheDrawnAccount) {
    struct Case { float r; const char* name; const char* appId; };
    // A draw above 0.3 picks the first account, and 0.3 or below picks the second: 0.31 and 1.0
    // give the first, 0.3 itself and 0.0 the second.
    for (auto [r, name, appId] : {Case{0.31f, "First account", "aaaaaaaaaaaaaaaaaaaaaaaa"},
                                  Case{1.0f, "First account", "aaaaaaaaaaaaaaaaaaaaaaaa"},
                                  Case{0.3f, "Second account", "bbbbbbbbbbbbbbbbbbbbbbbb"},
                                  Case{0.0f, "Second account", "bbbbbbbbbbbbbbbbbbbbbbbb"}}) {
        // Initialisation happens once per run, so each case resets the static state to act as a
        // fresh run. Without this only the first draw would be used.
        InterstitialIntegration::ResetForTests();
        kit::InterstitialNetworkA::ResetForTests();
        kit::InterstitialNetworkB::ResetForTests();
        engine::PlatformSwitches::limitUserTracking = false;
        log.Clear();
        // Queued before the map opens, because the account is drawn during the first load.
        engine::Random::QueueFloat(r);
        OpenMap();
        OpenMap();   // a later map load of the same run does not initialise again

        EXPECT_EQ(InterstitialIntegration::NAME, name) << "r " << r;
        EXPECT_EQ(InterstitialIntegration::NETWORK_B_APP_ID, appId) << "r " << r;
        EXPECT_EQ(log.Count("ADS inited "), 1) << "r " << r;
        EXPECT_TRUE(log.Contains(std::string("ADS inited ") + name)) << "r " << r;
        const auto& a = kit::InterstitialNetworkA::Recorded();
        const auto& b = kit::InterstitialNetworkB::Recorded();
        // Both calls belong to one initialisation: the second map load adds none, as the single
        // "ADS inited" line shows.
        EXPECT_EQ(a.initializeCalls, 2) << "initialised twice, as the network wants";
        EXPECT_EQ(a.sdkKey, InterstitialIntegration::NETWORK_A_SDK_KEY);
        EXPECT_EQ(a.hasUserConsent, "false");
        EXPECT_EQ(a.isAgeRestrictedUser, "true");
        EXPECT_EQ(b.restrictDataCollection, true);
        EXPECT_EQ(b.piDataUseConsent, kit::NetworkBPIDataUseConsent::NonBehavioral);
        EXPECT_EQ(b.startCalls, 1);
        EXPECT_EQ(b.appId, appId);
        EXPECT_EQ(b.appSignature, InterstitialIntegration::NETWORK_B_APP_SIGNATURE);
        EXPECT_TRUE(engine::PlatformSwitches::limitUserTracking);
        // Stops the test if the key is not the expected one, before it serves as the text to
        // search for below.
        ASSERT_EQ(InterstitialIntegration::NETWORK_A_SDK_KEY.size(), 86u) << "r " << r;
        // The account's name may be logged, but its key, app id and signature must not appear in a
        // line of the log.
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find(InterstitialIntegration::NETWORK_A_SDK_KEY), std::string::npos) << line;
            EXPECT_EQ(line.find(InterstitialIntegration::NETWORK_B_APP_ID), std::string::npos) << line;
            EXPECT_EQ(line.find(InterstitialIntegration::NETWORK_B_APP_SIGNATURE), std::string::npos) << line;
        }
    }
}

TEST_F(InterstitialIntegrationTest, InsideTheEditorNothingShowsButPacingAndPreloadingGoOn) {
    UseFakeNetworks();
    engine::Application::isEditor = true;
    networks.aReady = true;
    OpenMap();
    ReturnFromBattle();
    const int preloadsBefore = kit::InterstitialNetworkA::Recorded().preloadCalls;
    ReturnFromBattle();
    EXPECT_TRUE(Attempted());
    EXPECT_EQ(networks.aShown, 0);
    // The counter went to 1 on the first return and back to 0 on the second, just as outside the
    // editor; only the showing itself is left out.
    EXPECT_EQ(InterstitialIntegration::adCounter(), 0);
    EXPECT_EQ(kit::InterstitialNetworkA::Recorded().preloadCalls, preloadsBefore + 2);
}

TEST_F(InterstitialIntegrationTest, WithTheLocalNetworksTheSecondReturnShowsNetworkAsPanel) {
    OpenMap();
    StepSeconds(2.0f);   // the battle: the map's requests arrive meanwhile
    ReturnFromBattle();
    // The second wait lets requests made by this map load arrive before the return that attempts
    // to show.
    StepSeconds(2.0f);
    ReturnFromBattle();
    EXPECT_EQ(kit::InterstitialNetworkA::Recorded().showCalls, 1);
    EXPECT_EQ(kit::InterstitialNetworkB::Recorded().showCalls, 0);
    ASSERT_NE(engine::GameObject::Find("Advertisement panel"), nullptr);
    // Both networks had something to show, and only the one that was shown uses up its
    // advertisement.
    EXPECT_TRUE(kit::InterstitialNetworkB::HasInterstitial(kit::InterstitialNetworkB::kDefaultLocation))
        << "network B's advertisement stays cached";
}

}  // namespace
}  // namespace game
