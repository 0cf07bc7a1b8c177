// The map scene's privacy consent: keeps every report off the device switched off until the
// player accepts the start policy, then lets the advertising objects run. Owns the privacy
// screen (main text, partner links, tracking opt-out), the map's privacy banner, the
// first-start consent dialog and the later opt-out dialog that withdraws the agreement.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"

namespace game {

class PrivacyPolicy final : public engine::Component {
public:
    static constexpr const char* AGREED_START_POLICY = "AGREED_START_POLICY";
    static constexpr const char* OPT_OUT_TOGGLE = "OPT_OUT_TOGGLE";
    static constexpr const char* AGREED_POLICY = "AGREED_POLICY";

    // Paths of the partner privacy pages, appended to the hosts of the service settings.
    static constexpr const char* kPublisherPolicyPath = "/index.php/privacy-policy/";
    static constexpr const char* kGooglePolicyPath = "/policies/privacy/";
    static constexpr const char* kNetworkBPolicyPath = "/?s=privacy+policy";
    static constexpr const char* kVunglePolicyPath = "/privacy/";
    static constexpr const char* kNetworkAPolicyPath = "/privacy";
    static constexpr const char* kFlurryPolicyPath = "/flurry/end-user-opt-out/";
    static constexpr const char* kEngineAdsPolicyPath = "/legal/privacy-policy";

    // The privacy component of the current map scene, set in Start.
    static inline engine::Ref<PrivacyPolicy> Instance;

    // The stored flags (preference integers, 0 by default).
    static int AgreedStartPolicy();
    static void SetAgreedStartPolicy(int value);
    static int OptOut();
    static void SetOptOut(int value);
    static int AgreedPolicy();
    static void SetAgreedPolicy(int value);
    static void AgreePolicyReset();   // stores 0 under "AGREED_POLICY"

    // --- scene references (optional ones are skipped when missing; a missing required one
    // is one log line where it is used) ---
    engine::Ref<engine::GameObject> _ui;                  // the privacy screen
    engine::Ref<engine::GameObject> _mainText;            // its main text page
    engine::Ref<engine::GameObject> _policyLinks;         // its partner-links page
    engine::Ref<engine::GameObject> _uiBanner;            // optional: the banner on the map
    engine::Ref<engine::GameObject> _startPolicy;         // optional: the first-start dialog
    engine::Ref<engine::Toggle> _startPolicyToggle;       // the dialog's consent check box
    engine::Ref<engine::GameObject> _startPolicyArrowA;   // optional: points at the check box
    engine::Ref<engine::GameObject> _startPolicyArrowB;   // optional: points at the accept button
    engine::Ref<engine::Button> _acceptStartPolicyButton; // optional
    engine::Ref<engine::CanvasGroup> _acceptStartPolicyButtonCanvasGroup;
    engine::Ref<engine::Toggle> _optOutToggle;            // optional: the screen's opt-out toggle
    engine::Ref<engine::GameObject> _interstitialIntegrationGO;   // inactive in the scene
    engine::Ref<engine::GameObject> _networkBGO;                  // inactive in the scene
    engine::Ref<engine::GameObject> _optOutDialog2021;
    engine::Ref<engine::GameObject> _buttonOpenOptOutDialog2021;
    engine::Ref<engine::GameObject> _fadeOptOut2021;      // the overlay FadeOutPrivacy fades in
    engine::Ref<engine::GameObject> _textGoodbye2021;

    // --- bound to the controls of the screen and the dialogs ---
    void OnToggleTrackingOptOut();   // the opt-out toggle changed
    void UpdateStartPolicyUI();      // the consent check box changed
    void OnClickAcceptStartPolicy();
    void OnButtonOptOutQuit();
    void ActivatePolicyGUI();
    void ClosePolicyGUI();
    void ClosePolicyBannerGUI();     // also called by the map when objectives open
    void OnButtonOptOut2021();
    void CloseOptOut2021();
    void OptOut2021Final();
    void AgreePolicy();
    void OnButtonLinks();
    void ButtonGooglePrivacyPolicy();
    void ButtonNetworkBPrivacyPolicy();
    void ButtonVunglePrivacyPolicy();
    void ButtonNetworkAPrivacyPolicy();
    void ButtonFlurryPrivacyPolicy();
    void ButtonEngineAdsPrivacyPolicy();

    bool IsUIActive() const;       // the privacy screen is shown
    bool IsPolicyActive() const;   // the privacy screen or the start dialog is shown

    // --- delayed steps ---
    void LateStart();         // 0.2 s after Start: advertising objects or the start dialog
    void ShowTextGoodbye();
    void ReloadLevel();

protected:
    // Runs once the whole scene is built, before any component of it starts: reporting goes
    // off before anything could report.
    void Awake() override;
    void Start() override;

private:
    void DisableAnalytics();
    void EnableAnalytics();
    void DisableAllReporting();
    void SetTracking(bool doTrack);
    void RefreshToggleTracking();
    void EnableGOs();
    void ActivateStartPolicy();
    bool AdvertisingObjectsActive() const;
};

}  // namespace game
