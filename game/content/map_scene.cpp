/*
 * Assembles the map screen in code. BuildMapScene makes the camera and the controller first; the
 * builders after it create the widgets and store them in the controller's fields, while the
 * buttons call back into the controller through checked references. The animators only keep a
 * state and its time, so two components defined here read them in LateUpdate and turn them into
 * the fade's alpha and the panels' scale. The order of building matters: the controller precedes
 * everything that is wired to it, and the advertising objects precede the consent objects.
 */
#include "game/content/map_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_theme.h"
#include "game/ambience/ambient_light_settings.h"
#include "game/campaign/location_objectives_ui_on_map.h"
#include "game/campaign/location_objectives_ui_on_map_new.h"
#include "game/campaign/map_screen_controller.h"
#include "game/campaign/map_screen_progress_text.h"
#include "game/campaign/notification_window.h"
#include "game/content/ads_objects.h"
#include "game/content/map_zone_templates.h"
#include "game/content/sound/battle_sounds.h"
#include "game/content/sound/button_clicks.h"
#include "game/content/sound/sound_library.h"
#include "game/content/more_apps_ui.h"
#include "game/content/privacy_ui.h"
#include "game/services/privacy_policy.h"

namespace game {
namespace {

namespace ui = engine::ui;
namespace theme = engine::ui::theme;
using engine::Color;

constexpr float kPanelAnimationSeconds = 0.25f;
constexpr float kFadeInBlackSeconds = 0.4f;    // covers the zone change: dark at 0.1 s, clear at 0.4 s
constexpr float kFadeInBlackPeakSeconds = 0.1f;
constexpr float kFadeBlackSeconds = 1.0f;      // the mission start: dark when "Game" loads
constexpr const char* kPanelHiddenState = "ObjectivesUIHidden";
const Color kPanelColor = theme::kPanel;
constexpr float kScrimReach = 3000.0f;   // canvas units a panel's scrim reaches past the panel
constexpr float kInfoBarHeight = 100.0f;
constexpr float kInfoLeft = 236.0f;    // the info bar's progress text, then its info text, then
constexpr float kInfoRight = 280.0f;   // the gallery and cross-promotion buttons
const Color kGold{1.0f, 0.85f, 0.2f, 1.0f};

// --- animation of the map's own widgets (the animator drives nothing by itself) ---

// Darkens the full-screen fade by its animator's state: "FadeInBlack" goes dark and clears
// again around the zone swap, "FadeBlack" goes dark and stays.
class MapFade final : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> image;

protected:
    void LateUpdate() override {
        if (!animator || !image) return;
        const auto info = animator->GetCurrentAnimatorStateInfo(0);
        // Normalised time runs from 0 to 1 over the state's length, so the product is the seconds
        // spent in the state: 0.25 of a 0.4 s state is 0.1 s, the darkest moment of the fade.
        const float seconds = info.normalizedTime * info.length;
        // In a state other than the two handled below the screen stays fully dark.
        float alpha = 1.0f;
        if (info.IsName(MapScreenController::kFadeInState)) {
            // Two straight ramps meet at the peak. At 0.05 s alpha is 0.5, at 0.1 s it is 1, at
            // 0.25 s it is 1 - 0.15 / 0.3 = 0.5 and at 0.4 s it is back to 0.
            alpha = seconds < kFadeInBlackPeakSeconds
                        ? seconds / kFadeInBlackPeakSeconds
                        : 1.0f - (seconds - kFadeInBlackPeakSeconds) / (kFadeInBlackSeconds - kFadeInBlackPeakSeconds);
        } else if (info.IsName(MapScreenController::kFadeOutState)) {
            // This state takes its darkness straight from the normalised time: half-way through
            // the second alpha is 0.5.
            alpha = info.normalizedTime;
        }
        // Time can run past the end of a state. The clamp then holds the first fade at clear,
        // where the ramp would turn negative, and the second at black.
        image->color.a = std::clamp(alpha, 0.0f, 1.0f);
    }
};

// Grows an objectives panel's body in on "ObjectivesUIAppear" and shrinks it away on
// "ObjectivesUIClose"; a closed body is inactive, so it neither draws nor catches presses.
class ObjectivesPanelMotion final : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> body;

protected:
    void LateUpdate() override {
        if (!animator || !body) return;
        const auto info = animator->GetCurrentAnimatorStateInfo(0);
        // Without the clamp a finished appear state would go on growing the body beyond full size
        // as its time passes 1.
        const float t = std::clamp(info.normalizedTime, 0.0f, 1.0f);
        if (info.IsName(LocationObjectivesUIOnMap::kAppearState)) {
            // The body may still be inactive from the hidden state or an earlier close, so it is
            // switched on before it is scaled. The scale starts at 0.2 rather than 0 and reaches
            // 0.6 half-way.
            body->SetActive(true);
            body->transform().localScale = glm::vec3(0.2f + 0.8f * t);
        } else if (info.IsName(LocationObjectivesUIOnMap::kCloseState) && body->activeSelf()) {
            // The reverse of appearing, from 1 down to 0.2, after which the body is switched off.
            // The test for an active body keeps a panel that was not open out of this branch
            // altogether.
            body->transform().localScale = glm::vec3(1.0f - 0.8f * t);
            if (t >= 1.0f) body->SetActive(false);   // closing a closed panel shows nothing
        } else if (info.IsName(kPanelHiddenState)) {
            body->SetActive(false);
        }
    }
};

// --- sounds (made by the game's synthesiser) ---

engine::AudioSource& Source(engine::Scene& scene, const std::string& name, const std::shared_ptr<engine::AudioClip>& clip) {
    // Every sound gets an object and a source of its own, so one can play without cutting off
    // another. With playOnAwake off it stays silent until something plays it.
    auto& source = scene.CreateGameObject(name).AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    return source;
}

// --- interface ---

ui::Layout Corner(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    // The one point serves as both anchors and as the pivot, so the offset is measured from that
    // corner of the parent to the same corner of the widget. With anchor {1, 1} and offset {-12,
    // -12} a widget sits 12 units inside the top right corner.
    return ui::Layout{anchor, anchor, anchor, offset, size};
}

// Gives a panel its three states and the component that acts on them. Both go on the panel and not
// on its body: the body is switched off while closed, and a component on it could not switch it on
// again. The body starts inactive, so nothing shows before the appear state is played.
engine::Animator& PanelAnimator(engine::GameObject& panel, engine::GameObject& body) {
    auto& animator = panel.AddComponent<engine::Animator>();
    animator.AddState(kPanelHiddenState, kPanelAnimationSeconds, false);
    animator.AddState(LocationObjectivesUIOnMap::kAppearState, kPanelAnimationSeconds, false);
    animator.AddState(LocationObjectivesUIOnMap::kCloseState, kPanelAnimationSeconds, false);
    auto& motion = panel.AddComponent<ObjectivesPanelMotion>();
    motion.animator = &animator;
    motion.body = &body;
    body.SetActive(false);
    return animator;
}

// The body of a map panel: a scrim far larger than any screen, dimming the map and taking
// every touch while the panel shows; the panel's card sits in its middle.
engine::Image& ModalBody(engine::GameObject& panel, const std::string& name) {
    // A negative inset pushes the edges outwards. Around a panel of 600 by 380 the scrim becomes
    // 6600 by 6380, centred on the panel.
    auto& body = ui::CreateImage(panel, name, ui::Stretch(-kScrimReach), theme::kScrim);
    return body;
}

engine::GameObject& NeedMoreStarsPage(engine::GameObject& body, const std::string& name) {
    engine::GameObject& page = ui::CreateObject(body, name);
    ui::CreateText(page, "Need more stars text", "Win more battles in this zone to open this location",
                   ui::At({0.5f, 0.6f}, {520, 140}), 34, engine::TextAnchor::MiddleCenter, Color::white);
    return page;
}

void BuildFirstPanel(engine::GameObject& canvas, MapScreenController& controller, engine::GameObject& moreApps) {
    engine::GameObject& panel = ui::CreateObject(canvas, "Objectives panel", ui::At({0.5f, 0.5f}, {600, 380}));
    auto& body = ModalBody(panel, "Objectives panel body");
    // The card is a child of the body, so it grows, shrinks and disappears together with the
    // scrim.
    engine::GameObject& card = ui::CreatePanel(body.gameObject(), "Objectives card", ui::At({0.5f, 0.5f}, {600, 380}),
                                               kPanelColor).gameObject();
    engine::GameObject& objectives = ui::CreateObject(card, "Objectives page");
    ui::CreateText(objectives, "Objectives title", "Mission", ui::At({0.5f, 0.8f}, {520, 70}), 44,
                   engine::TextAnchor::MiddleCenter, kGold);
    ui::CreateText(objectives, "Objectives hint", "Destroy the enemy castle", ui::At({0.5f, 0.55f}, {520, 70}), 34,
                   engine::TextAnchor::MiddleCenter, Color::white);
    engine::GameObject& needMore = NeedMoreStarsPage(card, "Need more stars page");
    // The button belongs to the card and not to a page, so it stays in reach whichever of the two
    // pages is showing. The handler holds a checked reference to the controller, so a press
    // without a controller does nothing.
    ui::CreateButton(card, "Close objectives button", "Close", ui::At({0.5f, 0.15f}, {200, theme::kTarget}),
                     [target = engine::Ref<MapScreenController>(controller)] {
                         if (target) target->CloseObjectivesUI();
                     });

    auto& first = panel.AddComponent<LocationObjectivesUIOnMap>();
    // PanelAnimator also switches the body off, so this assignment does more than store a pointer.
    first._uiAnimator = &PanelAnimator(panel, body.gameObject());
    first._objectivesUI = &objectives;
    first._needMoreStarsUI = &needMore;
    first._moreAppsBtn = &moreApps;
    // From here on the controller reaches the panel through this component, not through the panel
    // object.
    controller._locationObjectivesUIOnMap = &first;
}

void BuildMissionPanel(engine::GameObject& canvas, MapScreenController& controller, engine::GameObject& moreApps) {
    engine::GameObject& panel = ui::CreateObject(canvas, "Mission panel", ui::At({0.5f, 0.5f}, {760, 420}));
    auto& body = ModalBody(panel, "Mission panel body");
    engine::GameObject& card = ui::CreatePanel(body.gameObject(), "Mission card", ui::At({0.5f, 0.5f}, {760, 420}),
                                               kPanelColor).gameObject();
    engine::GameObject& page = ui::CreateObject(card, "Mission page");
    auto& icon = ui::CreateImage(page, "Mission icon", Corner({0, 1}, {190, 190}, {50, -40}));
    // The anchors leave the left 35 percent of the page to the icon and the lower 35 percent to
    // the two buttons. The text starts empty, as the icon starts without a sprite; both are handed
    // to the panel's component below.
    auto& text = ui::CreateRichText(page, "Mission text", "",
                                    ui::Layout{{0.35f, 0.35f}, {1, 1}, {0.5f, 0.5f}, {-10, -20}, {-20, -20}}, 57,
                                    engine::TextAnchor::MiddleCenter, Color::white);
    ui::CreateButton(page, "Start mission button", "Start", ui::At({0.7f, 0.15f}, {240, theme::kTarget}),
                     [target = engine::Ref<MapScreenController>(controller)] {
                         if (target) target->OnButtonStartMission();
                     },
                     Color{0.35f, 0.8f, 0.35f, 1.0f});
    engine::GameObject& needMore = NeedMoreStarsPage(card, "Mission need more stars page");
    // The two pages share one card, so the second starts hidden to keep it from covering the
    // mission.
    needMore.SetActive(false);

    auto& second = panel.AddComponent<LocationObjectivesUIOnMapNew>();
    second._uiAnimator = &PanelAnimator(panel, body.gameObject());
    second._objectiveIcon = &icon;
    second._objectivesText = &text;
    second._objectivesUI = &page;
    second._needMoreStarsUI = &needMore;
    second._moreAppsBtn = &moreApps;
    // Made after the component because its handler needs a reference to it. Unlike the first
    // panel's close button, this one calls the panel's own component rather than the controller.
    ui::CreateButton(page, "Close mission button", "Close", ui::At({0.3f, 0.15f}, {200, theme::kTarget}),
                     [target = engine::Ref<LocationObjectivesUIOnMapNew>(second)] {
                         if (target) target->CloseObjectives();
                     });
    controller._locationObjectivesUIOnMapNew = &second;
}

void BuildNotification(engine::Scene& scene, MapScreenController& controller) {
    // The order 10 is below the fade's 20, so a fade also covers an open notification.
    engine::GameObject& canvas = ui::CreateCanvas(scene, "Notification canvas", 10);
    // The component sits on the canvas, one level above the window object it is given, so it does
    // not depend on that object being active.
    auto& window = canvas.AddComponent<NotificationWindow>();
    auto& panel = ui::CreatePanel(canvas, "Notification window", ui::Stretch(), theme::kScrim);
    auto& box = ui::CreatePanel(panel.gameObject(), "Notification box", ui::At({0.5f, 0.5f}, {700, 320}), kPanelColor);
    auto& text = ui::CreateRichText(box.gameObject(), "Notification text", "", ui::At({0.5f, 0.62f}, {640, 160}), 48,
                                    engine::TextAnchor::MiddleCenter, kGold);
    ui::CreateButton(box.gameObject(), "OK button", "OK", ui::At({0.5f, 0.2f}, {200, theme::kTarget}),
                     [target = engine::Ref<NotificationWindow>(window)] {
                         if (target) target->OnButtonOk();
                     });
    window._window = &panel.gameObject();
    window._notificationText = &text;
    controller._notificationWindow = &window;
}

void BuildFade(engine::Scene& scene, MapScreenController& controller) {
    engine::GameObject& canvas = ui::CreateCanvas(scene, "Fade canvas", 20);
    // Catches presses while it shows, so nothing is pressed half-way through a fade.
    auto& image = ui::CreatePanel(canvas, "Fade", ui::Stretch(), Color{0.0f, 0.0f, 0.0f, 0.0f});
    auto& animator = image.gameObject().AddComponent<engine::Animator>();
    // MapFade reads this length back through the state info to get its seconds. Its ramps use the
    // same constant, so the two agree as long as both keep to it.
    animator.AddState(MapScreenController::kFadeInState, kFadeInBlackSeconds, false);
    animator.AddState(MapScreenController::kFadeOutState, kFadeBlackSeconds, false);
    auto& fade = image.gameObject().AddComponent<MapFade>();
    fade.animator = &animator;
    fade.image = &image;
    // The controller is given the animator alone: it starts a fade by playing a state, and MapFade
    // does the drawing.
    controller._fadeToBlack = &animator;
}

void BuildInterface(engine::Scene& scene, MapScreenController& controller) {
    engine::GameObject& canvas = ui::CreateCanvas(scene, "Map canvas");
    // The button handlers below each copy this reference and test it before they call the
    // controller.
    engine::Ref<MapScreenController> target(controller);

    auto& titlePlate = ui::CreatePanel(canvas, "Zone name plate", Corner({0.5f, 1}, {560, 80}, {0, -12}), theme::kPlate);
    // Plates that only show something let presses through, so a location lying behind one can
    // still be pressed.
    titlePlate.raycastTarget = false;
    auto& title = ui::CreateRichText(titlePlate.gameObject(), "Zone name text", "", ui::Stretch(6.0f), 48,
                                     engine::TextAnchor::MiddleCenter, Color::white);
    controller._textZoneName = &title;
    auto& starBox = ui::CreatePanel(canvas, "Star counter", Corner({1, 1}, {220, 76}, {-12, -12}), theme::kPlate);
    starBox.gameObject().AddComponent<engine::SafeArea>();
    starBox.raycastTarget = false;
    auto& starIcon = ui::CreateImage(starBox.gameObject(), "Star icon", Corner({0, 0.5f}, {56, 56}, {12, 3}));
    starIcon.sprite = StarFullPicture();
    starIcon.raycastTarget = false;
    auto& stars = ui::CreateRichText(starBox.gameObject(), "Collected stars text", "0/0",
                                     Corner({0, 0.5f}, {136, 60}, {76, 3}), 40, engine::TextAnchor::MiddleCenter, kGold);
    controller._textCollectedStars = &stars;

    ui::CreateButton(canvas, "Previous zone button", "<", Corner({0, 0.5f}, {90, 140}, {12, 0}),
                     [target] { if (target) target->OnButtonPreviousZone(); })
        .gameObject().AddComponent<engine::SafeArea>();
    ui::CreateButton(canvas, "Next zone button", ">", Corner({1, 0.5f}, {90, 140}, {-12, 0}),
                     [target] { if (target) target->OnButtonNextZone(); })
        .gameObject().AddComponent<engine::SafeArea>();

    // The panel and its text go to the controller separately: one to show or hide the whole, the
    // other to fill in the words.
    auto& locked = ui::CreatePanel(canvas, "Zone locked panel", ui::At({0.5f, 0.5f}, {760, 200}), kPanelColor);
    locked.raycastTarget = false;
    auto& lockedText = ui::CreateRichText(locked.gameObject(), "Zone locked text", "", ui::Stretch(20.0f), 40,
                                          engine::TextAnchor::MiddleCenter, Color::white);
    controller._textZoneLocked = &lockedText;
    controller._zoneLockedUI = &locked.gameObject();

    auto& bar = ui::CreatePanel(canvas, "Lower info bar", ui::Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kInfoBarHeight}},
                                theme::kPlate);
    bar.raycastTarget = false;
    engine::GameObject& barContent = ui::CreateObject(bar.gameObject(), "Lower info bar content");
    // Only the content is fitted to the safe area; the plate behind it still runs over the full
    // width of the screen. With the vertical part off, the content keeps the bar's height.
    barContent.AddComponent<engine::SafeArea>().vertical = false;
    auto& progress = ui::CreateText(barContent, "Progress text", "", Corner({0, 0.5f}, {220, 80}, {12, 0}), 24,
                                    engine::TextAnchor::MiddleLeft, Color::white);
    bar.gameObject().AddComponent<MapScreenProgressText>()._text = &progress;
    // Stretches over the bar with 236 units free on the left and 280 on the right. On a canvas
    // 1280 wide that leaves 764 units, and the shift of (236 - 280) / 2 = -22 puts them at 236 to
    // 1000.
    ui::CreateText(barContent, "Info text", "Win battles to earn stars and open new zones",
                   ui::Layout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {(kInfoLeft - kInfoRight) * 0.5f, 0}, {-(kInfoLeft + kInfoRight), -8}},
                   26, engine::TextAnchor::MiddleCenter, Color::white);
    // The unit gallery: the player's army with its prices and strengths.
    ui::CreateButton(barContent, "Gallery button", "Army", Corner({1, 0.5f}, {150, theme::kTarget}, {-(2 * theme::kGrid + theme::kTarget + 8), 0}),
                     [target] { if (target) target->LoadCharacterCustomization(); });
    controller._lowerInfoBar = &bar.gameObject();

    // The cross-promotion button lives here; the panels hide it while they are open.
    // Bottom right, in the info bar, below the zone layout: it never covers a location.
    engine::GameObject& moreApps = CreateMoreAppsButton(canvas, Corner({1, 0}, {theme::kTarget + 8, theme::kTarget + 8},
                                                                       {-12, (kInfoBarHeight - theme::kTarget - 8) * 0.5f}));
    moreApps.AddComponent<engine::SafeArea>();

    // The panels come last on this canvas so that they lie over the title, the arrows and the bar.
    // They also need the cross-promotion button, which has to exist by now.
    BuildFirstPanel(canvas, controller, moreApps);
    BuildMissionPanel(canvas, controller, moreApps);
}

constexpr float kLayoutMargin = 1.2f;  // view height over the zone layout's height
// View width over the layout's width: the room at the sides is the zone arrows'.
constexpr float kLayoutSideMargin = 1.32f;

// Keeps the whole zone layout in view between the zone arrows on any screen shape: the
// height decides on wide phones, the width on tablets.
class MapCameraFit final : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;

protected:
    // Fits before the first frame and again on every update, so a turned or resized screen is
    // picked up at once.
    void Start() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit() {
        // A height of 0 would make the aspect a division by zero, so the camera keeps its last
        // size until the screen has one.
        if (!camera || engine::Screen::height <= 0) return;
        const float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
        // An orthographic size is half the height of the view, hence the factor 0.5.
        const float byHeight = kZoneLayoutHeight * kZoneLayoutWorldScale * 0.5f * kLayoutMargin;
        // Half the width needed, divided by the aspect, is the half height at which that width
        // just fits.
        const float byWidth = kZoneLayoutWidth * kZoneLayoutWorldScale * 0.5f * kLayoutSideMargin / aspect;
        // The larger size satisfies both demands. For a layout twice as wide as it is high they
        // agree at an aspect of 2 * 1.32 / 1.2 = 2.2; on a narrower screen the width decides.
        camera->orthographicSize = std::max(byHeight, byWidth);
    }
};

void BuildMapScene(engine::Scene& scene) {
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().localPosition = {0.0f, 0.0f, -10.0f};
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // The layout fills most of the view, leaving the sides to the zone arrows.
    camera.orthographicSize = kZoneLayoutHeight * kZoneLayoutWorldScale * 0.5f * kLayoutMargin;
    // Replaces the size set above, which counts the height alone, as soon as it starts.
    cameraObject.AddComponent<MapCameraFit>().camera = &camera;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.08f, 0.10f, 0.12f, 1.0f};
    cameraObject.AddComponent<engine::AudioListener>();
    // The map is flat and clear: no fog, the plain dark background behind the zone panels.
    auto& look = scene.CreateGameObject("Scene look").AddComponent<AmbientLightSettings>();
    // Copied from the camera so that the scene look and the camera agree on one background.
    look.backgroundColor = camera.backgroundColor;
    look.ambientLight = Color::white;
    look.useFog = false;
    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

    // Created before the interface, since the builders below write into its fields and their
    // buttons refer to it.
    auto& controller = scene.CreateGameObject("Map screen controller").AddComponent<MapScreenController>();
    controller._mapCamera = &camera;

    const sound::SoundLibrary& clips = sound::SoundLibrary::Shared();
    controller._selectZoneAudio = &Source(scene, "Select zone sound", clips.Clip("Map select"));
    controller._zoneUnlockedAudio = &Source(scene, "Zone unlocked sound", clips.Clip("Zone unlocked"));
    sound::AddButtonClicks(scene, sound::kClickVolume);

    // A ring in front of the zone layout, moved onto the pressed button.
    engine::GameObject& marker = scene.CreateGameObject("Select circle");
    auto& ring = marker.AddComponent<engine::SpriteRenderer>();
    ring.sprite = engine::Sprite::Create("Select circle", {180.0f, 180.0f}, kGold);
    // Parked far away from the layout, so no ring is seen until it is moved onto a button.
    marker.transform().localPosition = {1000.0f, 1000.0f, 1000.0f};
    controller.SelectCircle = &marker.transform();

    // These three builders fill in the controller's remaining widgets; each makes a canvas of its
    // own.
    BuildInterface(scene, controller);
    BuildNotification(scene, controller);
    BuildFade(scene, controller);
    BuildAdsObjects(scene);
    // Last: the consent looks the advertising objects up among what is built by now.
    controller._privacyPolicy = &BuildPrivacyObjects(scene);
}

}  // namespace

// The zone layouts are registered together with the scene, so their paths resolve by the time it
// is loaded. No scene is built here.
void RegisterMapScene() {
    RegisterMapZoneTemplates();
    // Nothing in the game shows it yet; the resource exists so that the path resolves.
    engine::Resources::Register(MapScreenController::kFullScreenObjectiveUIPath, [](engine::GameObject&) {});
    engine::SceneManager::Register("Map", BuildMapScene);
}

}  // namespace game
