/*
 * Routes every call of the static facade through one process-wide state, which holds the installed
 * backend, the record of what was asked and a one-shot test failure. A network call first passes
 * the failure check, then updates the record, then goes on to the backend; the availability query
 * alone records nothing. The local backend expects a start, then a cache request, then one
 * unscaled second of waiting before an advertisement can be shown, and showing it uses it up.
 */
#include "kit/interstitial_network_b.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "kit/interstitial_network_a.h"

namespace kit {

namespace {

// Our own stand-in for the network: an advertisement for a placement "arrives" a moment after
// it is asked for, in real time, and stays cached until it is shown.
class LocalNetworkB final : public InterstitialNetworkB::Backend {
public:
    static constexpr float kFillSeconds = 1.0f;   // unscaled seconds from cache request to ready

    void SetRestrictDataCollection(bool) override {}
    void SetPIDataUseConsent(NetworkBPIDataUseConsent) override {}
    void SetGDPRDataUseConsent(NetworkBGDPRDataUseConsent) override {}

    void StartWithAppId(const std::string& appId, const std::string& appSignature) override {
        // Empty credentials only cost a log line; the start still counts, so caching works
        // afterwards.
        if (appId.empty() || appSignature.empty())
            engine::Log("InterstitialNetworkB: started without an app id or signature");
        _started = true;
    }

    void CacheInterstitial(const std::string& location) override {
        if (!_started) {
            engine::Log("InterstitialNetworkB: cache request before the SDK is started, ignored: " + location);
            return;
        }
        // An entry that is already ready is left alone too, so asking again never restarts the
        // wait.
        _requestedAt.try_emplace(location, engine::Time::unscaledTime);   // a pending request keeps its time
    }

    bool HasInterstitial(const std::string& location) override {
        auto it = _requestedAt.find(location);
        // A request made at 5.0 is still pending at 5.9 and ready from 6.0 on. Unscaled time lets
        // it fill while the game is paused.
        return it != _requestedAt.end() && engine::Time::unscaledTime - it->second >= kFillSeconds;
    }

    void ShowInterstitial(const std::string& location) override {
        if (!HasInterstitial(location)) {
            engine::Log("InterstitialNetworkB: no interstitial cached for " + location);
            return;
        }
        // Each request pays for one showing: with the entry gone, the location needs a new cache
        // request and a new wait.
        _requestedAt.erase(location);
        ShowLocalAdvertisementPanel("Network B");
    }

private:
    bool _started = false;
    std::map<std::string, float> _requestedAt;   // placement -> unscaled time of the request
};

struct State {
    std::unique_ptr<InterstitialNetworkB::Backend> backend = std::make_unique<LocalNetworkB>();
    NetworkBRecord record;
    bool failNext = false;
};

State& Shared() {
    // Built on first use, so callers do not depend on the order in which static objects are
    // initialized.
    static State state;
    return state;
}

// Every network call passes here first, so a failure armed by a test hits exactly one call.
InterstitialNetworkB::Backend& Enter(const char* call) {
    State& s = Shared();
    if (s.failNext) {
        // Disarmed before the throw, so the call after the failing one goes through.
        s.failNext = false;
        throw std::runtime_error(std::string("InterstitialNetworkB.") + call + " failed");
    }
    return *s.backend;
}

}  // namespace

void InterstitialNetworkB::SetBackend(std::unique_ptr<Backend> backend) {
    // The previous backend is destroyed here, while the record and an armed failure stay as they
    // were.
    Shared().backend = backend ? std::move(backend) : std::make_unique<LocalNetworkB>();
}

void InterstitialNetworkB::SetRestrictDataCollection(bool restrict) {
    // Enter comes before the record is touched, here and in the calls below, so an armed failure
    // leaves the record unchanged.
    Backend& backend = Enter("SetRestrictDataCollection");
    Shared().record.restrictDataCollection = restrict;
    backend.SetRestrictDataCollection(restrict);
}

void InterstitialNetworkB::SetPIDataUseConsent(NetworkBPIDataUseConsent consent) {
    Backend& backend = Enter("SetPIDataUseConsent");
    Shared().record.piDataUseConsent = consent;
    backend.SetPIDataUseConsent(consent);
}

void InterstitialNetworkB::SetGDPRDataUseConsent(NetworkBGDPRDataUseConsent consent) {
    Backend& backend = Enter("SetGDPRDataUseConsent");
    Shared().record.gdprDataUseConsent = consent;
    backend.SetGDPRDataUseConsent(consent);
}

void InterstitialNetworkB::StartWithAppId(const std::string& appId, const std::string& appSignature) {
    Backend& backend = Enter("StartWithAppId");
    NetworkBRecord& record = Shared().record;
    record.appId = appId;
    record.appSignature = appSignature;
    ++record.startCalls;
    backend.StartWithAppId(appId, appSignature);
}

void InterstitialNetworkB::CacheInterstitial(const std::string& location) {
    Backend& backend = Enter("CacheInterstitial");
    ++Shared().record.cacheCalls;
    backend.CacheInterstitial(location);
}

bool InterstitialNetworkB::HasInterstitial(const std::string& location) {
    return Enter("HasInterstitial").HasInterstitial(location);
}

void InterstitialNetworkB::ShowInterstitial(const std::string& location) {
    Backend& backend = Enter("ShowInterstitial");
    NetworkBRecord& record = Shared().record;
    // Counts requests, not advertisements seen: it goes up even when the backend has nothing
    // cached to show.
    ++record.showCalls;
    record.lastShownLocation = location;
    backend.ShowInterstitial(location);
}

const NetworkBRecord& InterstitialNetworkB::Recorded() { return Shared().record; }

void InterstitialNetworkB::FailNextCallForTests() { Shared().failNext = true; }

// Replacing the whole state also disarms a pending failure. References from Recorded stay valid
// and read the emptied record.
void InterstitialNetworkB::ResetForTests() { Shared() = State{}; }

}  // namespace kit
