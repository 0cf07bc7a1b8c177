/*
 * Builds the privacy interface in code: a banner button, the start dialog, the privacy screen with
 * its partner links page, the opt-out dialog and a black fade with a goodbye text. A PrivacyPolicy
 * component on the main canvas holds the behaviour; the builders bind buttons and toggles to its
 * operations and store in its fields the objects it has to show, hide or read. The component
 * therefore has to exist before any builder runs. The windows are built hidden, and the order of
 * building decides which one covers which.
 */
#include "game/content/privacy_ui.h"

#include <functional>
#include <string>

#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_theme.h"
#include "game/services/fade_out_privacy.h"
#include "game/services/privacy_policy.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Delegate;
using engine::GameObject;

// Above the map and its notification window, below the map's own fade; the opt-out overlay
// covers everything.
constexpr int kPrivacyCanvasOrder = 15;
constexpr int kPrivacyFadeCanvasOrder = 30;

const Color kDim = engine::ui::theme::kScrim;
const Color kBoxColor = engine::ui::theme::kPanel;
// Used as the height of the buttons and toggles here, so a change in the theme can make rows in
// the fixed-size boxes overlap.
constexpr float kTarget = engine::ui::theme::kTarget;
const Color kAccent{1.0f, 0.85f, 0.2f, 1.0f};
const Color kAcceptColor{0.35f, 0.8f, 0.35f, 1.0f};

// Tells the player when ads run and what the opt-out does, so it has to change together with that
// behaviour. The opt-out toggle is built switched on.
constexpr const char* kPrivacyText =
    "Stonefront keeps your game on this phone. Advertising partners may show full-screen ads "
    "after battles; they only run once you have accepted this policy, and they get no "
    "personal data for tracking while the opt-out below is on.";
constexpr const char* kStartPolicyText =
    "Welcome to Stonefront! Before you play, please read our privacy policy and accept it. "
    "It explains which partners show ads in the game and what they may learn.";
constexpr const char* kOptOutDialogText =
    "Withdraw your consent? The game forgets that you accepted the privacy policy and starts "
    "the map again.";
constexpr const char* kGoodbyeText = "Your consent has been withdrawn. Goodbye!";

// Uses one point as both anchors and the pivot, so the offset is the distance from that corner.
// For the top left corner {0, 1}, a positive x and a negative y move the element inwards.
ui::Layout Corner(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    return ui::Layout{anchor, anchor, anchor, offset, size};
}

// A button whose click runs one operation of the policy; skipped once the policy is gone.
template <auto Operation>
engine::Button& PolicyButton(GameObject& parent, PrivacyPolicy& policy, const std::string& name,
                             const std::string& label, const ui::Layout& layout, Color face = engine::ui::theme::kButton) {
    auto& button = ui::CreateButton(parent, name, label, layout);
    // The operation is a template argument, so each button is tied to its member function at
    // compile time and the delegate carries just the policy object.
    button.onClick.AddListener(Delegate::Of<Operation>(&policy));
    // CreateButton is given no colour, so the face is painted afterwards; a button without an
    // image keeps its look.
    if (auto* image = button.gameObject().GetComponent<engine::Image>()) image->color = face;
    return button;
}

// A full-screen dimmer that catches every press, with a box on it.
GameObject& ModalBox(GameObject& canvas, const std::string& name, glm::vec2 boxSize, GameObject*& box) {
    // Returns the dimmer, not the box. The box is its child, so switching the dimmer on or off
    // takes the whole window with it. The box comes back through the last parameter, for the
    // caller to place content on.
    auto& dimmer = ui::CreatePanel(canvas, name, ui::Stretch(), kDim);
    box = &ui::CreatePanel(dimmer.gameObject(), name + " box", ui::At({0.5f, 0.5f}, boxSize), kBoxColor).gameObject();
    return dimmer.gameObject();
}

engine::Text& BodyText(GameObject& parent, const std::string& name, const std::string& text, const ui::Layout& layout,
                       int fontSize = 28) {
    return ui::CreateText(parent, name, text, layout, fontSize, engine::TextAnchor::MiddleCenter, Color::white);
}

// Builds the window where the player ticks the toggle and presses Accept. The two arrows stand to
// the left of these two controls, at the same heights, and are given to the policy as separate
// objects so that it can switch each one.
void BuildStartPolicy(GameObject& canvas, PrivacyPolicy& policy) {
    GameObject* box = nullptr;
    GameObject& dialog = ModalBox(canvas, kStartPolicyName, {860, 600}, box);
    ui::CreateText(*box, "Start policy title", "Privacy", ui::At({0.5f, 0.923f}, {700, 60}), 44,
                   engine::TextAnchor::MiddleCenter, kAccent);
    BodyText(*box, "Start policy text", kStartPolicyText, ui::At({0.5f, 0.725f}, {780, 150}));
    PolicyButton<&PrivacyPolicy::ActivatePolicyGUI>(*box, policy, "Start policy read button", "Read the policy",
                                                    ui::At({0.5f, 0.517f}, {300, kTarget}));

    // Starts unticked, so that accepting takes an action by the player.
    auto& toggle = ui::CreateToggle(*box, kStartPolicyToggleName, "I accept the privacy policy",
                                    ui::At({0.5f, 0.37f}, {520, kTarget}), false);
    // Added after the toggle has its starting value, so setting up that value cannot reach the
    // policy as a change by the player.
    toggle.onValueChanged.AddListener(Delegate::Of<&PrivacyPolicy::UpdateStartPolicyUI>(&policy));
    auto& arrowA = ui::CreateText(*box, "Start policy arrow A", "\u25B6", ui::At({0.14f, 0.37f}, {60, 60}), 44,
                                  engine::TextAnchor::MiddleCenter, kAccent);
    auto& accept = PolicyButton<&PrivacyPolicy::OnClickAcceptStartPolicy>(
        *box, policy, kAcceptPolicyButtonName, "Accept", ui::At({0.7f, 0.103f}, {240, kTarget}), kAcceptColor);
    // A group on the button itself lets the policy change the look of face and label together.
    auto& acceptGroup = accept.gameObject().AddComponent<engine::CanvasGroup>();
    auto& arrowB = ui::CreateText(*box, "Start policy arrow B", "\u25B6", ui::At({0.5f, 0.103f}, {60, 60}), 44,
                                  engine::TextAnchor::MiddleCenter, kAccent);
    PolicyButton<&PrivacyPolicy::OnButtonOptOutQuit>(*box, policy, "Start policy quit button", "Quit",
                                                     ui::At({0.25f, 0.103f}, {200, kTarget}));

    // The policy has no other link to these widgets here; a new control it must drive needs its
    // own assignment in this block.
    policy._startPolicy = &dialog;
    policy._startPolicyToggle = &toggle;
    policy._startPolicyArrowA = &arrowA.gameObject();
    policy._startPolicyArrowB = &arrowB.gameObject();
    policy._acceptStartPolicyButton = &accept;
    policy._acceptStartPolicyButtonCanvasGroup = &acceptGroup;
    dialog.SetActive(false);   // shown by the consent once the map has started
}

// Builds the second page inside the same box as the main text. The main page is passed in because
// the Back button has to show it again.
void BuildLinksPage(GameObject& box, PrivacyPolicy& policy, GameObject& mainText) {
    GameObject& links = ui::CreateObject(box, "Privacy links page");
    BodyText(links, "Privacy links title", "Our partners' privacy policies", ui::At({0.5f, 0.923f}, {800, 60}), 34);
    // Two columns fit the 960-unit box: centred at 0.28 and 0.72, the buttons span about 79 to 459
    // and 501 to 881, with a gap of some 42 units.
    const glm::vec2 size{380, kTarget};
    PolicyButton<&PrivacyPolicy::OnButtonLinks>(links, policy, "Publisher privacy button", "Stonefront",
                                                ui::At({0.28f, 0.80f}, size));
    PolicyButton<&PrivacyPolicy::ButtonGooglePrivacyPolicy>(links, policy, "Google privacy button", "Google",
                                                            ui::At({0.72f, 0.80f}, size));
    PolicyButton<&PrivacyPolicy::ButtonNetworkAPrivacyPolicy>(links, policy, "Network A privacy button",
                                                              "Ad network A", ui::At({0.28f, 0.65f}, size));
    PolicyButton<&PrivacyPolicy::ButtonNetworkBPrivacyPolicy>(links, policy, "Network B privacy button",
                                                              "Ad network B", ui::At({0.72f, 0.65f}, size));
    PolicyButton<&PrivacyPolicy::ButtonVunglePrivacyPolicy>(links, policy, "Vungle privacy button", "Vungle",
                                                            ui::At({0.28f, 0.50f}, size));
    PolicyButton<&PrivacyPolicy::ButtonFlurryPrivacyPolicy>(links, policy, "Flurry privacy button", "Flurry",
                                                            ui::At({0.72f, 0.50f}, size));
    // The seventh button has no partner in its row, so it is centred.
    PolicyButton<&PrivacyPolicy::ButtonEngineAdsPrivacyPolicy>(links, policy, "Engine ads privacy button",
                                                               "Engine ads", ui::At({0.5f, 0.35f}, size));
    // Paging needs no rule of the policy: the two pages swap.
    ui::CreateButton(links, "Privacy links back button", "Back", ui::At({0.3f, 0.103f}, {200, kTarget}),
                     [linksRef = engine::Ref<GameObject>(links), mainRef = engine::Ref<GameObject>(mainText)] {
                         // The references are checked because the click comes long after building,
                         // when either page may have been destroyed.
                         if (linksRef) linksRef->SetActive(false);
                         if (mainRef) mainRef->SetActive(true);
                     });
    // Hidden from the start, so the box opens on the main text and the two pages do not overlap.
    links.SetActive(false);
    // BuildPrivacyScreen reads this field right after the call to capture it for the Partners
    // button, so it must be set before this function returns.
    policy._policyLinks = &links;
}

// Builds one box with two pages that swap: the main text with the opt-out toggle, and the partner
// links.
void BuildPrivacyScreen(GameObject& canvas, PrivacyPolicy& policy) {
    GameObject* box = nullptr;
    GameObject& screen = ModalBox(canvas, "Privacy screen", {960, 600}, box);

    GameObject& mainText = ui::CreateObject(*box, "Privacy main text");
    ui::CreateText(mainText, "Privacy title", "Privacy", ui::At({0.5f, 0.923f}, {700, 60}), 44,
                   engine::TextAnchor::MiddleCenter, kAccent);
    BodyText(mainText, "Privacy text", kPrivacyText, ui::At({0.5f, 0.70f}, {880, 190}));
    auto& optOut = ui::CreateToggle(mainText, kOptOutToggleName, "No personalised ads",
                                    ui::At({0.5f, 0.46f}, {520, kTarget}), true);
    // As in the start dialog, the listener comes after the initial value, so building the toggle
    // switched on does not count as a choice by the player.
    optOut.onValueChanged.AddListener(Delegate::Of<&PrivacyPolicy::OnToggleTrackingOptOut>(&policy));
    auto& openOptOut = PolicyButton<&PrivacyPolicy::OnButtonOptOut2021>(
        mainText, policy, "Open opt-out dialog button", "Withdraw consent", ui::At({0.72f, 0.313f}, {320, kTarget}));
    // Has to come before the Partners button below, whose lambda copies the reference to the links
    // page. In the other order it would copy an empty reference, and a press would hide the main
    // page and show nothing.
    BuildLinksPage(*box, policy, mainText);
    ui::CreateButton(mainText, "Partner links button", "Partners", ui::At({0.28f, 0.313f}, {320, kTarget}),
                     [linksRef = policy._policyLinks, mainRef = engine::Ref<GameObject>(mainText)] {
                         if (mainRef) mainRef->SetActive(false);
                         if (linksRef) linksRef->SetActive(true);
                     });
    // Placed on the box and not on a page, so Close stays within reach on both pages. It shares
    // its row with the links page's Back button, which spans 188 to 388 while Close spans 572 to
    // 772.
    PolicyButton<&PrivacyPolicy::ClosePolicyGUI>(*box, policy, "Close privacy button", "Close",
                                                 ui::At({0.7f, 0.103f}, {200, kTarget}));

    policy._ui = &screen;
    policy._mainText = &mainText;
    policy._optOutToggle = &optOut;
    policy._buttonOpenOptOutDialog2021 = &openOptOut.gameObject();
    screen.SetActive(false);
}

// Asks for confirmation before consent is withdrawn. Cancel and Withdraw run different operations
// of the policy, and the danger colour marks the one that cannot be taken for a plain close.
void BuildOptOutDialog(GameObject& canvas, PrivacyPolicy& policy) {
    GameObject* box = nullptr;
    GameObject& dialog = ModalBox(canvas, "Opt-out dialog", {760, 380}, box);
    BodyText(*box, "Opt-out dialog text", kOptOutDialogText, ui::At({0.5f, 0.62f}, {680, 180}), 30);
    PolicyButton<&PrivacyPolicy::CloseOptOut2021>(*box, policy, "Cancel opt-out button", "Cancel",
                                                  ui::At({0.28f, 0.16f}, {240, kTarget}));
    PolicyButton<&PrivacyPolicy::OptOut2021Final>(*box, policy, "Confirm opt-out button", "Withdraw",
                                                  ui::At({0.72f, 0.16f}, {240, kTarget}), engine::ui::theme::kDanger);
    policy._optOutDialog2021 = &dialog;
    dialog.SetActive(false);
}

// Builds the fade on a canvas of its own, because its higher order has to put it above the windows
// of the main privacy canvas.
void BuildFadeOverlay(engine::Scene& scene, PrivacyPolicy& policy) {
    GameObject& canvas = ui::CreateCanvas(scene, "Privacy fade canvas", kPrivacyFadeCanvasOrder);
    auto& overlay = ui::CreatePanel(canvas, "Privacy fade", ui::Stretch(), Color{0.0f, 0.0f, 0.0f, 1.0f});
    auto& group = overlay.gameObject().AddComponent<engine::CanvasGroup>();
    // The panel's own colour is opaque black, so the group's alpha alone decides how much is seen.
    // FadeOutPrivacy is given this group to work on.
    group.alpha = 0.0f;
    overlay.gameObject().AddComponent<FadeOutPrivacy>()._canvasGroup = &group;
    // A sibling of the overlay, not a child, so the group's alpha does not fade the text. Being
    // created later, it draws on top of the black.
    auto& goodbye = ui::CreateText(canvas, "Goodbye text", kGoodbyeText, ui::At({0.5f, 0.5f}, {1000, 120}), 44,
                                   engine::TextAnchor::MiddleCenter, Color::white);
    policy._fadeOptOut2021 = &overlay.gameObject();
    policy._textGoodbye2021 = &goodbye.gameObject();
    // Overlay and text are switched off separately, and the policy holds each in its own field, so
    // showing one does not show the other.
    overlay.gameObject().SetActive(false);
    goodbye.gameObject().SetActive(false);
}

engine::Ref<GameObject> AdvertisingObject(engine::Scene& scene, const char* name) {
    // The search covers inactive objects too, so an advertising object that is still switched off
    // is found. If there is none, the log names it and the empty reference is returned; building
    // goes on.
    GameObject* object = scene.FindIncludingInactive(name);
    if (!object) engine::Log(std::string("Privacy consent finds no advertising object: ") + name);
    return object;
}

}  // namespace

// Entry point that builds everything and returns the policy, which the scene owns through the
// canvas object.
PrivacyPolicy& BuildPrivacyObjects(engine::Scene& scene) {
    GameObject& canvas = ui::CreateCanvas(scene, "Privacy canvas", kPrivacyCanvasOrder);
    // Sits on the canvas and not on a window, so closing a window does not deactivate the policy.
    auto& policy = canvas.AddComponent<PrivacyPolicy>();

    // The x offset leaves a space of kTarget plus a grid step on each side free in the corner. The
    // banner is the first child of the canvas, so the dimmer of an open window covers it.
    auto& banner = PolicyButton<&PrivacyPolicy::ActivatePolicyGUI>(canvas, policy, kPrivacyBannerName, "Privacy",
                                                                   Corner({0, 1}, {160, kTarget}, {kTarget + 2.0f * engine::ui::theme::kGrid, -engine::ui::theme::kGrid}));
    banner.gameObject().AddComponent<engine::SafeArea>();
    policy._uiBanner = &banner.gameObject();
    // Later siblings draw on top: the screen opened from the start dialog covers it, and the
    // opt-out dialog opened from the screen covers the screen.
    BuildStartPolicy(canvas, policy);
    BuildPrivacyScreen(canvas, policy);
    BuildOptOutDialog(canvas, policy);
    BuildFadeOverlay(scene, policy);

    // Looked up once, here, so the advertising objects must already be in the scene when this
    // function is called.
    policy._interstitialIntegrationGO = AdvertisingObject(scene, kInterstitialIntegrationObjectName);
    policy._networkBGO = AdvertisingObject(scene, kNetworkBObjectName);
    return policy;
}

}  // namespace game
