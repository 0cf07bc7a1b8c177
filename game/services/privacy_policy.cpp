/*
 * Ties the player's saved consent answers to the analytics switches, the two advertising networks
 * and the consent screens. Awake turns analytics off, Start saves the opt-out, and LateStart
 * shortly afterwards either enables the advertising objects or opens the start dialog. Accepting
 * that dialog stores the answer and enables both the objects and analytics. Personalised tracking
 * follows the saved OptOut value, which RefreshToggleTracking applies to the toggle and to
 * SetTracking. The final opt-out clears both agreements and loads the map scene again.
 */
#include "game/services/privacy_policy.h"

#include <exception>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/platform_switches.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "game/battle/game_model.h"
#include "game/services/service_settings.h"
#include "kit/interstitial_network_a.h"
#include "kit/interstitial_network_b.h"

namespace game {
namespace {

using engine::PlatformSwitches;
using kit::InterstitialNetworkA;
using kit::InterstitialNetworkB;

constexpr float kLateStartSeconds = 0.2f;
// Must stay below kReloadSeconds: both timers start together in OptOut2021Final, so the text has
// 1.6 - 1.5 = 0.1 seconds before the reload begins.
constexpr float kShowGoodbyeSeconds = 1.5f;
constexpr float kReloadSeconds = 1.6f;   // the goodbye text shows for a moment first
constexpr float kDimmedButtonAlpha = 0.3f;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Shows or hides a scene reference. A missing optional one is skipped quietly; a missing
// required one is a broken scene and says so.
void Show(const engine::Ref<engine::GameObject>& object, bool shown, const char* field, bool required = true) {
    if (object) {
        object->SetActive(shown);
    } else if (required) {
        engine::Log(std::string("PrivacyPolicy has no ") + field);
    }
}

// One step of switching reporting off: an error in it is reported and the next step runs.
void Guarded(const char* failureLine, const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        // Catches exceptions not derived from std::exception as well, so the line names the failed
        // step but not the cause.
        engine::Log(failureLine);
    }
}

}  // namespace

// The answers are integers in the player preferences and read as 0 when nothing was saved, so a
// new player counts as not having agreed.
int PrivacyPolicy::AgreedStartPolicy() { return engine::PlayerPrefs::GetInt(AGREED_START_POLICY, 0); }
void PrivacyPolicy::SetAgreedStartPolicy(int value) { engine::PlayerPrefs::SetInt(AGREED_START_POLICY, value); }
int PrivacyPolicy::OptOut() { return engine::PlayerPrefs::GetInt(OPT_OUT_TOGGLE, 0); }
void PrivacyPolicy::SetOptOut(int value) { engine::PlayerPrefs::SetInt(OPT_OUT_TOGGLE, value); }
int PrivacyPolicy::AgreedPolicy() { return engine::PlayerPrefs::GetInt(AGREED_POLICY, 0); }
void PrivacyPolicy::SetAgreedPolicy(int value) { engine::PlayerPrefs::SetInt(AGREED_POLICY, value); }
void PrivacyPolicy::AgreePolicyReset() { SetAgreedPolicy(0); }

// --- reporting switches ---

void PrivacyPolicy::DisableAnalytics() {
    PlatformSwitches::analyticsInitializeOnStartup = false;
    PlatformSwitches::analyticsEnabled = false;
    PlatformSwitches::performanceReportingEnabled = false;
    PlatformSwitches::limitUserTracking = true;
    PlatformSwitches::deviceStatsEnabled = false;
}

void PrivacyPolicy::EnableAnalytics() {
    PlatformSwitches::analyticsInitializeOnStartup = true;
    PlatformSwitches::analyticsEnabled = true;
    PlatformSwitches::performanceReportingEnabled = false;   // stays off even with consent
    // Still limited at this point; lifting it is left to SetTracking. A caller that wants the
    // saved choice applied must call RefreshToggleTracking() afterwards.
    PlatformSwitches::limitUserTracking = true;
    PlatformSwitches::deviceStatsEnabled = true;
}

void PrivacyPolicy::DisableAllReporting() {
    Guarded("PR - A", [this] { DisableAnalytics(); });
    Guarded("PR - B", [this] {
        // Leaves only this lambda, so step C still runs when the advertising objects are inactive.
        if (!AdvertisingObjectsActive()) return;
        InterstitialNetworkB::SetRestrictDataCollection(true);
        InterstitialNetworkB::SetPIDataUseConsent(kit::NetworkBPIDataUseConsent::NonBehavioral);
        InterstitialNetworkB::SetGDPRDataUseConsent(kit::NetworkBGDPRDataUseConsent::NonBehavioral);
    });
    Guarded("PR - C", [] {
        InterstitialNetworkA::SetHasUserConsent("false");
        InterstitialNetworkA::SetIsAgeRestrictedUser("true");
    });
}

bool PrivacyPolicy::AdvertisingObjectsActive() const {
    // The references are tested before they are used, so a missing object counts as inactive. Both
    // objects must be active before network B is called.
    return _interstitialIntegrationGO && _networkBGO && _interstitialIntegrationGO->activeInHierarchy() &&
           _networkBGO->activeInHierarchy();
}

void PrivacyPolicy::SetTracking(bool doTrack) {
    // In the editor nothing below takes effect, so limitUserTracking keeps the true that
    // DisableAnalytics and EnableAnalytics both set.
    if (engine::Application::isEditor) return;
    // Set before the check on the advertising objects, so our own switch follows the choice even
    // when network B cannot be told.
    PlatformSwitches::limitUserTracking = !doTrack;
    if (!AdvertisingObjectsActive()) return;
    // A failing network must not leave the caller half done (the accept step still has to
    // close the dialog): the failure is one line and tracking stays limited on our side.
    try {
        InterstitialNetworkB::SetGDPRDataUseConsent(doTrack ? kit::NetworkBGDPRDataUseConsent::Behavioral
                                                            : kit::NetworkBGDPRDataUseConsent::NonBehavioral);
    } catch (const std::exception& e) {
        engine::Log(std::string("PrivacyPolicy SetTracking: network B failed: ") + e.what());
    } catch (...) {
        engine::Log("PrivacyPolicy SetTracking: network B failed");
    }
}

// Works from the saved OptOut value, so a new choice must be stored before the call. 1 gives
// SetTracking(false) and a toggle that is on; 0 gives the reverse. Without a toggle the tracking
// part still runs.
void PrivacyPolicy::RefreshToggleTracking() {
    // The toggle is set without notifying, so this does not come back through OnToggleTrackingOptOut.
    if (OptOut() != 0) {
        SetTracking(false);
        if (_optOutToggle) _optOutToggle->SetIsOnWithoutNotify(true);
    } else {
        if (_optOutToggle) _optOutToggle->SetIsOnWithoutNotify(false);
        SetTracking(true);
    }
}

// Used by LateStart when no dialog is needed and by the accept step. A missing integration object
// is logged and does not keep network B's object from being enabled.
void PrivacyPolicy::EnableGOs() {
    Show(_interstitialIntegrationGO, true, "_interstitialIntegrationGO");
    if (!_networkBGO) {
        engine::Log("PrivacyPolicy has no _networkBGO");
        return;
    }
    _networkBGO->SetActive(true);
    // Network B's object must not go away with the object it was built under.
    _networkBGO->transform().SetParent(nullptr);
}

// --- life ---

void PrivacyPolicy::Awake() { DisableAnalytics(); }

void PrivacyPolicy::Start() {
    Instance = this;
    // Hidden at once, because LateStart decides only 0.2 seconds later whether the dialog is
    // needed.
    Show(_startPolicy, false, "_startPolicy", false);
    Invoke(&PrivacyPolicy::LateStart, kLateStartSeconds);
    // Overwrites the choice saved before this load: a player who had switched the opt-out off has
    // to do so again.
    SetOptOut(1);   // every map load starts opted out of personalised tracking
    SetTracking(false);
    RefreshToggleTracking();
}

void PrivacyPolicy::LateStart() {
    // Brings the screens to a known state, whatever was left active in the scene, before the
    // decision below.
    Show(_ui, false, "_ui");
    Show(_mainText, true, "_mainText");
    Show(_policyLinks, false, "_policyLinks");
    Show(_optOutDialog2021, false, "_optOutDialog2021");
    Show(_fadeOptOut2021, false, "_fadeOptOut2021");
    Show(_textGoodbye2021, false, "_textGoodbye2021");

    const bool firstMissionPressed = GameModel::FirstMissionPressed();
    engine::Log(std::string("GameModel.FirstMissionPressed =") + TrueFalse(firstMissionPressed));
    // Either sign is enough. With AgreedStartPolicy 0 but the first mission already pressed, the
    // objects are enabled without a dialog. With neither, they are not enabled here and wait for
    // OnClickAcceptStartPolicy().
    if (AgreedStartPolicy() != 0 || firstMissionPressed) {
        EnableGOs();
    } else {
        ActivateStartPolicy();
    }
}

void PrivacyPolicy::ActivateStartPolicy() {
    // Comes before the dialog is shown, so the reporting switches are already off while the player
    // reads it.
    DisableAllReporting();
    Show(_startPolicy, true, "_startPolicy", false);
    // The toggle may start in either state; this makes the arrows and the button match it before
    // the first click.
    UpdateStartPolicyUI();
}

// --- start dialog ---

void PrivacyPolicy::UpdateStartPolicyUI() {
    if (!_startPolicyToggle) {
        engine::Log("PrivacyPolicy has no _startPolicyToggle");
        return;
    }
    // Unchecked shows arrow A and disables the button at alpha 0.3; checked shows arrow B and
    // enables it at alpha 1. `interactable` is what blocks the click, the alpha is only its look.
    const bool checked = _startPolicyToggle->isOn();
    Show(_startPolicyArrowA, !checked, "_startPolicyArrowA", false);
    Show(_startPolicyArrowB, checked, "_startPolicyArrowB", false);
    if (_acceptStartPolicyButton) _acceptStartPolicyButton->interactable = checked;
    if (_acceptStartPolicyButtonCanvasGroup) {
        _acceptStartPolicyButtonCanvasGroup->alpha = checked ? 1.0f : kDimmedButtonAlpha;
    } else {
        engine::Log("PrivacyPolicy has no _acceptStartPolicyButtonCanvasGroup");
    }
}

void PrivacyPolicy::OnClickAcceptStartPolicy() {
    SetAgreedStartPolicy(1);
    // The order matters. The objects come first, because SetTracking reaches network B only when
    // both are active. EnableAnalytics comes before the refresh, because it sets limitUserTracking
    // to true and would undo a choice applied earlier.
    EnableGOs();
    EnableAnalytics();
    // Start saved OptOut as 1, so unless the player has changed the toggle since, accepting turns
    // analytics on but leaves personalised tracking off.
    RefreshToggleTracking();
    Show(_startPolicy, false, "_startPolicy", false);
}

// Stores nothing, so a start dialog left this way is still unanswered on the next run.
void PrivacyPolicy::OnButtonOptOutQuit() { engine::Application::Quit(); }

// --- privacy screen ---

void PrivacyPolicy::ActivatePolicyGUI() {
    Show(_fadeOptOut2021, false, "_fadeOptOut2021");
    const int agreed = AgreedStartPolicy();
    engine::Log("AgreedStartPolicy = " + std::to_string(agreed));
    // Asks for exactly 1, while LateStart takes any non-zero value. The two agree as long as only
    // 0 and 1 are stored, as the accept and opt-out steps do.
    Show(_buttonOpenOptOutDialog2021, agreed == 1, "_buttonOpenOptOutDialog2021");
    gameObject().SetActive(true);
    Show(_ui, true, "_ui");
    Show(_mainText, true, "_mainText");
    Show(_policyLinks, false, "_policyLinks");
    Show(_uiBanner, false, "_uiBanner", false);
}

void PrivacyPolicy::ClosePolicyGUI() {
    Show(_ui, false, "_ui");
    Show(_uiBanner, true, "_uiBanner", false);
}

// Hides the banner for now; a later ClosePolicyGUI() shows it again.
void PrivacyPolicy::ClosePolicyBannerGUI() { Show(_uiBanner, false, "_uiBanner", false); }

void PrivacyPolicy::OnToggleTrackingOptOut() {
    if (!_optOutToggle) return;
    SetOptOut(_optOutToggle->isOn() ? 1 : 0);
    RefreshToggleTracking();
}

void PrivacyPolicy::AgreePolicy() {
    // Kept apart from AgreedStartPolicy: LateStart does not look at this answer, so it does not
    // spare the player the start dialog.
    SetAgreedPolicy(1);
    engine::SceneManager::LoadScene("Game");
}

void PrivacyPolicy::OnButtonLinks() {
    // The host comes from the service settings and the path from a constant. They are joined
    // without a separator, so a needed slash has to be part of one of them. The handlers below
    // work the same way.
    engine::Application::OpenURL(ServiceSettings::Shared().privacyHosts.publisher + kPublisherPolicyPath);
}
void PrivacyPolicy::ButtonGooglePrivacyPolicy() {
    engine::Application::OpenURL(ServiceSettings::Shared().privacyHosts.google + kGooglePolicyPath);
}
void PrivacyPolicy::ButtonNetworkBPrivacyPolicy() {
    engine::Application::OpenURL(ServiceSettings::Shared().privacyHosts.networkB + kNetworkBPolicyPath);
}
void PrivacyPolicy::ButtonVunglePrivacyPolicy() {
    engine::Application::OpenURL(ServiceSettings::Shared().privacyHosts.vungle + kVunglePolicyPath);
}
void PrivacyPolicy::ButtonNetworkAPrivacyPolicy() {
    engine::Application::OpenURL(ServiceSettings::Shared().privacyHosts.networkA + kNetworkAPolicyPath);
}
void PrivacyPolicy::ButtonFlurryPrivacyPolicy() {
    engine::Application::OpenURL(ServiceSettings::Shared().privacyHosts.flurry + kFlurryPolicyPath);
}
void PrivacyPolicy::ButtonEngineAdsPrivacyPolicy() {
    engine::Application::OpenURL(ServiceSettings::Shared().privacyHosts.engineAds + kEngineAdsPolicyPath);
}

// activeInHierarchy is also false when a parent is inactive, so an enabled _ui below a hidden
// parent counts as closed.
bool PrivacyPolicy::IsUIActive() const { return _ui && _ui->activeInHierarchy(); }

bool PrivacyPolicy::IsPolicyActive() const {
    return IsUIActive() || (_startPolicy && _startPolicy->activeInHierarchy());
}

// --- 2021 opt-out ---

void PrivacyPolicy::OnButtonOptOut2021() { Show(_optOutDialog2021, true, "_optOutDialog2021"); }
void PrivacyPolicy::CloseOptOut2021() { Show(_optOutDialog2021, false, "_optOutDialog2021"); }

void PrivacyPolicy::OptOut2021Final() {
    // Both answers are cleared before the timers start. After the reload LateStart finds 0 and
    // opens the start dialog again, unless FirstMissionPressed() is true. OptOut is not touched
    // here, since Start sets it to 1.
    SetAgreedStartPolicy(0);
    SetAgreedPolicy(0);
    Show(_fadeOptOut2021, true, "_fadeOptOut2021");
    engine::Time::timeScale = 1.0f;   // the fade and the reload run even from a paused state
    Invoke(&PrivacyPolicy::ShowTextGoodbye, kShowGoodbyeSeconds);
    Invoke(&PrivacyPolicy::ReloadLevel, kReloadSeconds);
}

void PrivacyPolicy::ShowTextGoodbye() { Show(_textGoodbye2021, true, "_textGoodbye2021"); }

// The start dialog comes back through this scene load; OptOut2021Final does not open it itself.
void PrivacyPolicy::ReloadLevel() { engine::SceneManager::LoadScene("Map"); }

}  // namespace game
