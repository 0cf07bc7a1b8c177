/*
 * Routes the game's advertisement calls through a static facade to one replaceable backend, and
 * supplies a local backend that imitates loading by a timer. The backend, the record of calls and
 * the armed test failure share one static state. A facade call first passes Enter, which may
 * throw, then updates the record where it keeps one, and last calls the backend. With the local
 * backend the order is initialise, preload, wait until ready, show; each show needs a new preload.
 */
#include "kit/interstitial_network_a.h"

#include <stdexcept>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_builder.h"

namespace kit {

namespace {

// Our own stand-in for the network: an advertisement "arrives" a moment after it is asked
// for, in real time (a paused game still loads ads), and showing it uses it up.
class LocalNetworkA final : public InterstitialNetworkA::Backend {
public:
    static constexpr float kFillSeconds = 1.0f;   // unscaled seconds from preload to ready

    void InitializeSdk() override { _initialized = true; }
    void SetSdkKey(const std::string& sdkKey) override {
        if (sdkKey.empty()) engine::Log("InterstitialNetworkA: empty SDK key");
    }
    void SetHasUserConsent(const std::string&) override {}
    void SetIsAgeRestrictedUser(const std::string&) override {}

    void PreloadInterstitial() override {
        if (!_initialized) {
            engine::Log("InterstitialNetworkA: preload before the SDK is initialised, ignored");
            return;
        }
        // The request stays set once the advertisement is ready, so a repeated preload changes
        // nothing until a show has used it up.
        if (!_requested) {   // a request already under way keeps its time
            _requested = true;
            _requestedAt = engine::Time::unscaledTime;
        }
    }

    bool IsInterstitialReady() override {
        // Readiness is worked out from the clock at each call, with no update step: a preload at
        // 10.0 s is ready from 11.0 s on. Without a request it is false however much time has
        // passed.
        return _requested && engine::Time::unscaledTime - _requestedAt >= kFillSeconds;
    }

    void ShowInterstitial() override {
        if (!IsInterstitialReady()) {
            engine::Log("InterstitialNetworkA: no interstitial ready");
            return;
        }
        // Clearing the request uses up the advertisement, even when the panel then finds no active
        // scene; the next one needs another preload and its full wait.
        _requested = false;
        ShowLocalAdvertisementPanel("Network A");
    }

private:
    bool _initialized = false;
    bool _requested = false;
    float _requestedAt = 0.0f;
};

struct State {
    std::unique_ptr<InterstitialNetworkA::Backend> backend = std::make_unique<LocalNetworkA>();
    InterstitialNetworkARecord record;
    bool failNext = false;
};

State& Shared() {
    static State state;
    return state;
}

// Every network call passes here first, so a failure armed by a test hits exactly one call.
InterstitialNetworkA::Backend& Enter(const char* call) {
    // The flag is cleared before the throw, so the call after the failed one goes through. Callers
    // fetch the backend here before they touch the record, which keeps a failed call out of the
    // counts and the stored values.
    State& s = Shared();
    if (s.failNext) {
        s.failNext = false;
        throw std::runtime_error(std::string("InterstitialNetworkA.") + call + " failed");
    }
    return *s.backend;
}

// The comparison is exact, so "True", "1" and an empty text all take the fallback. Callers record
// and forward the returned value: SetHasUserConsent("yes") leaves "false" in the record, not
// "yes".
std::string CheckedFlag(const char* call, const std::string& text, const char* safeValue) {
    if (text == "true" || text == "false") return text;
    engine::Log(std::string("InterstitialNetworkA.") + call + " expects true or false, using " +
                safeValue + ": " + text);
    return safeValue;
}

}  // namespace

void InterstitialNetworkA::SetBackend(std::unique_ptr<Backend> backend) {
    // The record and an armed failure survive the swap, and the previous backend is destroyed. A
    // fresh local one starts uninitialised, so it ignores preloads until InitializeSdk is called
    // again.
    Shared().backend = backend ? std::move(backend) : std::make_unique<LocalNetworkA>();
}

void InterstitialNetworkA::InitializeSdk() {
    Backend& backend = Enter("InitializeSdk");
    ++Shared().record.initializeCalls;
    backend.InitializeSdk();
}

void InterstitialNetworkA::SetSdkKey(const std::string& sdkKey) {
    Backend& backend = Enter("SetSdkKey");
    Shared().record.sdkKey = sdkKey;   // never logged: it is an account credential
    backend.SetSdkKey(sdkKey);
}

void InterstitialNetworkA::SetHasUserConsent(const std::string& trueOrFalse) {
    Backend& backend = Enter("SetHasUserConsent");
    const std::string value = CheckedFlag("SetHasUserConsent", trueOrFalse, "false");
    Shared().record.hasUserConsent = value;
    backend.SetHasUserConsent(value);
}

void InterstitialNetworkA::SetIsAgeRestrictedUser(const std::string& trueOrFalse) {
    Backend& backend = Enter("SetIsAgeRestrictedUser");
    const std::string value = CheckedFlag("SetIsAgeRestrictedUser", trueOrFalse, "true");
    Shared().record.isAgeRestrictedUser = value;
    backend.SetIsAgeRestrictedUser(value);
}

void InterstitialNetworkA::PreloadInterstitial() {
    Backend& backend = Enter("PreloadInterstitial");
    ++Shared().record.preloadCalls;
    backend.PreloadInterstitial();
}

bool InterstitialNetworkA::IsInterstitialReady() {
    // Goes through Enter like the other network calls, so an armed failure can be spent on a mere
    // readiness query. Queries are not counted in the record.
    return Enter("IsInterstitialReady").IsInterstitialReady();
}

void InterstitialNetworkA::ShowInterstitial() {
    Backend& backend = Enter("ShowInterstitial");
    // Counts requests, not advertisements shown: the count rises before the backend decides
    // whether one is ready.
    ++Shared().record.showCalls;
    backend.ShowInterstitial();
}

const InterstitialNetworkARecord& InterstitialNetworkA::Recorded() { return Shared().record; }

void InterstitialNetworkA::FailNextCallForTests() { Shared().failNext = true; }

// Assigns over the one static state, which also disarms a pending failure and destroys an
// installed backend. A reference obtained from Recorded() stays valid and then reads the cleared
// values.
void InterstitialNetworkA::ResetForTests() { Shared() = State{}; }

bool ShowLocalAdvertisementPanel(const std::string& networkLabel) {
    engine::Scene* scene = engine::Scene::Active();
    if (!scene) {
        engine::Log("Advertisement panel not shown, no active scene: " + networkLabel);
        return false;
    }
    namespace ui = engine::ui;
    constexpr int kOnTopOfEverything = 30000;   // sorting order above every scene canvas
    engine::GameObject& canvas = ui::CreateCanvas(*scene, "Advertisement panel", kOnTopOfEverything);
    // The backdrop catches every press, so nothing under the advertisement can be tapped.
    ui::CreatePanel(canvas, "Advertisement backdrop", ui::Stretch(), engine::Color{0.05f, 0.05f, 0.08f, 0.97f});
    ui::CreateText(canvas, "Advertisement text", "Advertisement\n" + networkLabel,
                   ui::At({0.5f, 0.55f}, {900.0f, 240.0f}), 56, engine::TextAnchor::MiddleCenter,
                   engine::Color::white);
    // The button's handler runs long after this function has returned, so it captures this Ref by
    // value and tests it before destroying the canvas.
    engine::Ref<engine::GameObject> panel = canvas;
    ui::CreateButton(canvas, "Close advertisement button", "X", ui::At({1.0f, 1.0f}, {90.0f, 90.0f}, {-70.0f, -70.0f}),
                     [panel] {
                         if (panel) engine::Destroy(*panel);   // gone at the end of the frame
                     })
        .gameObject().AddComponent<engine::SafeArea>();   // clear of a phone's camera hole
    return true;
}

}  // namespace kit
