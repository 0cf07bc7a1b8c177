/*
 * Exercises the second interstitial wrapper, whose advertisements are cached separately for each
 * named placement. The usual course is start, request a placement, wait about a second of real
 * time, then show it, which uses up that placement's advertisement. Other cases check the recorded
 * consent settings and credentials, and a failure that can be armed for one call. The wrapper's
 * state is static, so it is reset before and after each test.
 */
#include "kit/interstitial_network_b.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "tests/support/scene_test.h"

namespace kit {
namespace {

class InterstitialNetworkBTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        InterstitialNetworkB::ResetForTests();
    }
    void TearDown() override {
        InterstitialNetworkB::ResetForTests();
        SceneTest::TearDown();
    }
};

constexpr const char* kDefault = InterstitialNetworkB::kDefaultLocation;

TEST_F(InterstitialNetworkBTest, CachesPerPlacementAboutASecondOfRealTimeAfterTheRequest) {
    InterstitialNetworkB::StartWithAppId("id", "signature");
    // Game time stands still from here on, so the wait below can only be counted in real time.
    engine::Time::timeScale = 0.0f;
    InterstitialNetworkB::CacheInterstitial(kDefault);
    StepSeconds(0.9f);
    EXPECT_FALSE(InterstitialNetworkB::HasInterstitial(kDefault));
    StepSeconds(0.15f);
    EXPECT_TRUE(InterstitialNetworkB::HasInterstitial(kDefault));
    EXPECT_FALSE(InterstitialNetworkB::HasInterstitial("Level Complete")) << "another placement was never asked for";
}

TEST_F(InterstitialNetworkBTest, CacheRequestBeforeTheSdkIsStartedIsIgnored) {
    InterstitialNetworkB::CacheInterstitial(kDefault);
    // Well beyond the load time of about a second, so the request was dropped and not just
    // delayed.
    StepSeconds(2.0f);
    EXPECT_FALSE(InterstitialNetworkB::HasInterstitial(kDefault));
    EXPECT_TRUE(log.Contains("InterstitialNetworkB: cache request before the SDK is started"));
}

TEST_F(InterstitialNetworkBTest, ShowUsesUpThePlacementsAdvertisementAndTheButtonClosesIt) {
    InterstitialNetworkB::StartWithAppId("id", "signature");
    InterstitialNetworkB::CacheInterstitial(kDefault);
    // A second placement is cached so that the show below can be seen to use up only its own.
    InterstitialNetworkB::CacheInterstitial("Other");
    StepSeconds(1.1f);
    InterstitialNetworkB::ShowInterstitial(kDefault);

    ASSERT_NE(engine::GameObject::Find("Advertisement panel"), nullptr);
    EXPECT_FALSE(InterstitialNetworkB::HasInterstitial(kDefault));
    EXPECT_TRUE(InterstitialNetworkB::HasInterstitial("Other"));
    EXPECT_EQ(InterstitialNetworkB::Recorded().lastShownLocation, kDefault);

    engine::GameObject::Find("Close advertisement button")->GetComponent<engine::Button>()->Click();
    // The click asks for the removal; the panel is looked for after a frame has run.
    Step();
    EXPECT_EQ(engine::GameObject::Find("Advertisement panel"), nullptr);
}

TEST_F(InterstitialNetworkBTest, ShowWithNothingCachedShowsNothing) {
    InterstitialNetworkB::StartWithAppId("id", "signature");
    InterstitialNetworkB::ShowInterstitial(kDefault);
    EXPECT_EQ(engine::GameObject::Find("Advertisement panel"), nullptr);
    // The line names the placement asked for; the default location's text is "Default".
    EXPECT_TRUE(log.Contains("InterstitialNetworkB: no interstitial cached for Default"));
}

TEST_F(InterstitialNetworkBTest, RecordsConsentAndCredentialsWithoutLoggingThem) {
    // These settings are optional values that start empty, so "never told" stays distinct from an
    // explicit false.
    EXPECT_FALSE(InterstitialNetworkB::Recorded().restrictDataCollection.has_value());
    EXPECT_FALSE(InterstitialNetworkB::Recorded().gdprDataUseConsent.has_value());
    InterstitialNetworkB::SetRestrictDataCollection(true);
    InterstitialNetworkB::SetPIDataUseConsent(NetworkBPIDataUseConsent::NonBehavioral);
    InterstitialNetworkB::SetGDPRDataUseConsent(NetworkBGDPRDataUseConsent::Behavioral);
    InterstitialNetworkB::Initialize("0123456789abcdef01234567", "secret-signature");

    // The settings were made before Initialize, so this also checks that starting does not clear
    // them.
    const NetworkBRecord& r = InterstitialNetworkB::Recorded();
    EXPECT_EQ(r.restrictDataCollection, true);
    EXPECT_EQ(r.piDataUseConsent, NetworkBPIDataUseConsent::NonBehavioral);
    EXPECT_EQ(r.gdprDataUseConsent, NetworkBGDPRDataUseConsent::Behavioral);
    EXPECT_EQ(r.appId, "0123456789abcdef01234567");
    EXPECT_EQ(r.appSignature, "secret-signature");
    // Initialize counts as a start, just as a start through StartWithAppId would be expected to
    // leave the id and signature on record.
    EXPECT_EQ(r.startCalls, 1);
    // Searches each captured line and not one known message, so a credential added to another log
    // line would also fail here.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("0123456789abcdef01234567"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-signature"), std::string::npos) << line;
    }
}

TEST_F(InterstitialNetworkBTest, FailNextCallThrowsOnceAndRecordsNothing) {
    InterstitialNetworkB::FailNextCallForTests();
    EXPECT_THROW(InterstitialNetworkB::SetRestrictDataCollection(true), std::runtime_error);
    // Still empty, so the throw came before the setting was stored.
    EXPECT_FALSE(InterstitialNetworkB::Recorded().restrictDataCollection.has_value());
    // A different setter goes through, so the armed failure was spent on the first call.
    InterstitialNetworkB::SetGDPRDataUseConsent(NetworkBGDPRDataUseConsent::NonBehavioral);
    EXPECT_EQ(InterstitialNetworkB::Recorded().gdprDataUseConsent, NetworkBGDPRDataUseConsent::NonBehavioral);
}

}  // namespace
}  // namespace kit
