/*
 * Sets up two advertisement networks once per run, asks both for an interstitial on each start,
 * and shows one after every second battle. Start drives it all: set-up comes first because the
 * requests go to the networks it starts, and the pacing step runs only when the return flag is
 * set. The set-up flag, the counter and the chosen account are static, so the instance of the next
 * map load carries on where the last one stopped.
 */
#include "game/services/interstitial_integration.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/platform_switches.h"
#include "engine/platform/screen.h"
#include "game/services/service_settings.h"
#include "kit/interstitial_network_a.h"
#include "kit/interstitial_network_b.h"

namespace game {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void InterstitialIntegration::Start() {
    if (!_inited) InitializeNetworks();
    kit::InterstitialNetworkB::CacheInterstitial(kit::InterstitialNetworkB::kDefaultLocation);
    kit::InterstitialNetworkA::PreloadInterstitial();
    engine::Log(std::string("ADS ReturnedFromGame = ") + TrueFalse(ReturnedFromGame));
    if (ReturnedFromGame) {
        ShowInterstial();
        // Needed for the call that only counts: ShowInterstial returns early there without
        // clearing the flag, and the next map load would count the same battle again.
        ReturnedFromGame = false;
    }
}

void InterstitialIntegration::InitializeNetworks() {
    kit::InterstitialNetworkA::InitializeSdk();

    const float r = engine::Random::value();
    const auto& accounts = ServiceSettings::Shared().accounts;
    // A draw of 0.8 takes accounts[0], a draw of 0.25 or exactly 0.3 takes accounts[1].
    const AdAccount& account = r > kSecondAccountDrawAtMost ? accounts[0] : accounts[1];
    NETWORK_B_APP_ID = account.networkBAppId;
    NETWORK_B_APP_SIGNATURE = account.networkBAppSignature;
    NAME = account.NAME;
    NETWORK_A_SDK_KEY = account.networkASdkKey;

    // Non-personalised mode: nothing the networks get may be used to profile the player.
    engine::PlatformSwitches::limitUserTracking = true;
    // The restrictions for network B are set before StartWithAppId, so that it starts with them in
    // force.
    kit::InterstitialNetworkB::SetRestrictDataCollection(true);
    kit::InterstitialNetworkB::SetPIDataUseConsent(kit::NetworkBPIDataUseConsent::NonBehavioral);
    kit::InterstitialNetworkA::SetHasUserConsent("false");
    kit::InterstitialNetworkA::SetIsAgeRestrictedUser("true");

    kit::InterstitialNetworkB::StartWithAppId(NETWORK_B_APP_ID, NETWORK_B_APP_SIGNATURE);
    _inited = true;

    kit::InterstitialNetworkA::InitializeSdk();
    kit::InterstitialNetworkA::SetSdkKey(NETWORK_A_SDK_KEY);
    engine::Log("ADS inited " + NAME);
}

void InterstitialIntegration::ShowInterstial() {
    ++_adCounter;
    if (_adCounter < kReturnsPerAttempt) {
        engine::Log("ADS Don't display Interstitial");
        return;
    }
    // From 0, the first return counts to 1 and stops above; the second reaches 2, resets and
    // attempts. The reset comes before the readiness checks, so an attempt with neither network
    // ready still uses up its turn.
    _adCounter = 0;
    ReturnedFromGame = false;
    engine::Log("ADS ShowInterstialGameOverSurvival");

    const bool networkBReady = kit::InterstitialNetworkB::HasInterstitial(kit::InterstitialNetworkB::kDefaultLocation);
    const bool networkAReady = kit::InterstitialNetworkA::IsInterstitialReady();
    engine::Log(std::string("ADS hasCachedNetworkB = ") + TrueFalse(networkBReady));
    engine::Log(std::string("ADS hasCachedNetworkA = ") + TrueFalse(networkAReady));
    if (networkAReady)
        ShowInterstitialNetworkA();
    else if (networkBReady)
        ShowInterstitialNetworkB1();
}

void InterstitialIntegration::ShowInterstitialNetworkA() {
    engine::Log("ADS Show " + NAME + " network A interstitial");
    if (!engine::Application::isEditor) kit::InterstitialNetworkA::ShowInterstitial();
    // Asks for the next interstitial at once, in the editor too, where nothing was shown.
    kit::InterstitialNetworkA::PreloadInterstitial();
}

void InterstitialIntegration::CacheInterstitialNetworkB() {
    kit::InterstitialNetworkB::CacheInterstitial(kit::InterstitialNetworkB::kDefaultLocation);
}

// The next one is not cached here: the next map load asks for it.
void InterstitialIntegration::ShowInterstitialNetworkB1() {
    engine::Log("ADS Show " + NAME + " network B interstitial");
    if (!engine::Application::isEditor)
        kit::InterstitialNetworkB::ShowInterstitial(kit::InterstitialNetworkB::kDefaultLocation);
}

void InterstitialIntegration::ResetForTests() {
    ReturnedFromGame = false;
    NAME.clear();
    NETWORK_A_SDK_KEY.clear();
    NETWORK_B_APP_ID.clear();
    NETWORK_B_APP_SIGNATURE.clear();
    _inited = false;
    _adCounter = 0;
}

}  // namespace game
