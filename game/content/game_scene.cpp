#include "game/content/tactic_buttons.h"
#include "game/content/game_scene.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/delegate.h"
#include "engine/core/log.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_skin.h"
#include "engine/ui/ui_theme.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/battle/game_ui.h"
#include "game/battle/manager.h"
#include "game/command/character_manager.h"
#include "game/command/game_sounds.h"
#include "game/command/inertia.h"
#include "game/content/background_templates.h"
#include "game/content/battle_navigation.h"
#include "game/content/battle_results_ui.h"
#include "game/content/battle_view.h"
#include "game/content/bomb_content.h"
#include "game/content/castle_templates.h"
#include "game/content/effect_templates.h"
#include "game/content/hud_icons.h"
#include "game/content/player_roster.h"
#include "game/content/sound/battle_sounds.h"
#include "game/content/team_colors.h"
#include "game/content/tutorial_content.h"
#include "kit/mobile_overlay.h"
#include "kit/pause_menu.h"

namespace game {

namespace {

namespace ui = engine::ui;
namespace theme = engine::ui::theme;
using engine::Color;

constexpr float kStartPanelFadeSpeed = 1.0f;  // opacity per second: the start panel is gone in 1 s
const Color kButtonHighlight{1.0f, 0.85f, 0.2f, 1.0f};  // the outline of the chosen unit button


// --- interface ---

// The head-up display on the theme's grid: the castles' strength along the top edge, the
// gold under the player's, the field's controls in two columns down the left side, the
// tactics in the top right, the unit buttons along the bottom where thumbs rest.
constexpr float kMargin = theme::kGrid;
constexpr float kTarget = theme::kTarget;
constexpr float kGap = theme::kGrid;
constexpr float kBarHeight = 48.0f;
constexpr float kBarWidth = 300.0f;
constexpr float kColumnWidth = 170.0f;                        // a control of the left columns
constexpr float kGoldTop = kMargin + kBarHeight + kGap;        // below the top edge
constexpr float kGoldHeight = 60.0f;
constexpr float kColumnsTop = kGoldTop + kGoldHeight + kGap;   // the first row of controls
constexpr float kRowStep = kTarget + kGap;
constexpr float kUnitBarHeight = 146.0f;

ui::Layout Corner(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    return ui::Layout{anchor, anchor, anchor, offset, size};
}

// Where the left columns' control of a row and column goes (0-based, top first).
ui::Layout ColumnSpot(int row, int column) {
    return Corner({0, 1}, {kColumnWidth, kTarget},
                  {kMargin + column * (kColumnWidth + kGap), -(kColumnsTop + row * kRowStep)});
}

void KeepSafe(engine::GameObject& object, bool vertical = true) {
    object.AddComponent<engine::SafeArea>().vertical = vertical;
}

// A short word under an icon button, so the icon says what it does.
void Caption(engine::GameObject& button, const char* words) {
    if (engine::Transform* label = button.transform().Find("Text")) {
        if (auto* rect = label->GetComponent<engine::RectTransform>()) {
            rect->SetAnchors({0.0f, 0.35f}, {1.0f, 1.0f});
            rect->sizeDelta = {0.0f, 0.0f};
            rect->anchoredPosition = {0.0f, 0.0f};
        }
    }
    ui::CreateText(button, "Caption", words, ui::Layout{{0, 0}, {1, 0.4f}, {0.5f, 0.5f}, {0, 4}, {0, 0}},
                   theme::kCaptionSize, engine::TextAnchor::MiddleCenter, theme::kButtonText);
}

// The tactic controls side by side in the top right corner, over the sky, so that neither
// castle hides behind them: attack, defend, then the attack-the-base switch.
void PlaceTacticButtons() {
    constexpr glm::vec2 kStripSize{520.0f, 152.0f};
    struct Spot { const char* name; float x; };  // x: the widget's centre, 0 .. 1 of the strip
    engine::GameObject* root = engine::GameObject::Find(kUnitActionsName);
    auto* strip = root ? root->GetComponent<engine::RectTransform>() : nullptr;
    if (!strip) {
        engine::Log("Battle interface: no tactic controls to place: " + std::string(kUnitActionsName));
        return;
    }
    strip->anchorMin = strip->anchorMax = strip->pivot = {1.0f, 1.0f};
    strip->anchoredPosition = {-kMargin, -(kColumnsTop - 4.0f)};
    strip->sizeDelta = kStripSize;
    for (Spot spot : {Spot{kAttackCircleName, 0.155f}, Spot{kAttackButtonName, 0.155f},
                      Spot{kDefenseCircleName, 0.46f}, Spot{kDefenseButtonName, 0.46f},
                      Spot{kAttackBaseToggleName, 0.81f}}) {
        engine::Transform* child = root->transform().Find(spot.name);
        auto* rect = child ? child->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            engine::Log("Battle interface: tactic control missing: " + std::string(spot.name));
            continue;
        }
        rect->anchorMin = rect->anchorMax = {spot.x, 0.5f};
    }
}

// The field's own controls (built with the bomb and the selection) into the left columns.
void PlaceFieldControls() {
    struct Spot { const char* name; int row; int column; };
    for (Spot spot : {Spot{CharacterManager::kSelectButtonName, 1, 0}, Spot{"Bomb button", 1, 1}}) {
        engine::GameObject* object = engine::GameObject::Find(spot.name);
        auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            engine::Log("Battle interface: field control missing: " + std::string(spot.name));
            continue;
        }
        const ui::Layout layout = ColumnSpot(spot.row, spot.column);
        rect->anchorMin = layout.anchorMin;
        rect->anchorMax = layout.anchorMax;
        rect->pivot = layout.pivot;
        rect->anchoredPosition = layout.anchoredPosition;
        rect->sizeDelta = layout.sizeDelta;
        KeepSafe(*object);
    }
    if (engine::GameObject* mobile = engine::GameObject::Find(kit::MobileOverlay::kObjectName)) {
        if (auto* rect = mobile->GetComponent<engine::RectTransform>()) {
            const ui::Layout row = ColumnSpot(2, 0);
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 1.0f};
            rect->anchoredPosition = row.anchoredPosition;
            rect->sizeDelta = {2.0f * kColumnWidth + kGap, kTarget};
        }
        KeepSafe(*mobile);
    }
}

// A castle's strength: the side's castle icon and colour, the bar, the number over it.
engine::GameObject& StrengthBar(engine::GameObject& parent, const char* barName,
                                const char* textName, bool enemy, glm::vec2 offset) {
    const glm::vec2 anchor{enemy ? 1.0f : 0.0f, 1.0f};
    const Color team = content::TeamColor(enemy);
    auto& frame = ui::CreateImage(parent, std::string(barName) + " frame",
                                  Corner(anchor, {kBarWidth, kBarHeight}, offset), theme::kPlate);
    engine::ui::skin::Round(frame);
    frame.raycastTarget = false;
    constexpr float kIcon = 40.0f;
    auto& icon = ui::CreateImage(frame.gameObject(), std::string(barName) + " castle icon",
                                 Corner({enemy ? 1.0f : 0.0f, 0.5f}, {kIcon, kIcon}, {enemy ? -6.0f : 6.0f, 2.0f}), team);
    icon.sprite = CastleIconPicture();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    const float inset = kIcon + 14.0f;
    auto& track = ui::CreateImage(frame.gameObject(), std::string(barName) + " track",
                                  ui::Layout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {enemy ? -inset * 0.5f + 4.0f : inset * 0.5f - 4.0f, 3.0f},
                                             {-inset - 10.0f, -14.0f}},
                                  Color{0.0f, 0.0f, 0.0f, 0.6f});
    track.raycastTarget = false;
    auto& bar = ui::CreateImage(track.gameObject(), barName, ui::Stretch(2.0f), team);
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillOrigin = enemy ? 1 : 0;
    bar.raycastTarget = false;
    auto& number = ui::CreateText(track.gameObject(), textName, "0", ui::Stretch(), 22,
                                  engine::TextAnchor::MiddleCenter, theme::kText);
    // The number reads over both the team colour and the empty track.
    auto& edge = number.gameObject().AddComponent<engine::Outline>();
    edge.effectColor = Color{0.0f, 0.0f, 0.0f, 0.9f};
    edge.effectDistance = {1.5f, -1.5f};
    return bar.gameObject();
}

// A dark rounded plate for a text over the world.
engine::Image& Plate(engine::GameObject& parent, const std::string& name, const ui::Layout& layout) {
    auto& plate = ui::CreateImage(parent, name, layout, theme::kPlate);
    engine::ui::skin::Round(plate);
    plate.raycastTarget = false;
    return plate;
}

void BuildInterface(engine::Scene& scene, Manager& manager, CharacterManager& production) {
    engine::GameObject& canvas = ui::CreateCanvas(scene, "Canvas");

    // The unit buttons and the gold display stay outside the game panel: the production queue
    // finds them by name when it starts, after the manager has hidden the game panel.
    auto& characterPanel = ui::CreatePanel(canvas, Manager::kCharacterPanel,
                                           ui::Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kUnitBarHeight}},
                                           theme::kPlate);
    auto& unitRow = ui::CreateObject(characterPanel.gameObject(), CharacterManager::kCharacterListName,
                                     ui::Stretch(kMargin));
    unitRow.AddComponent<UnitButtonRow>();
    KeepSafe(unitRow, false);

    auto& goldPlate = Plate(canvas, "Gold plate", Corner({0, 1}, {210, kGoldHeight}, {kMargin, -kGoldTop}));
    auto& coin = ui::CreateImage(goldPlate.gameObject(), "Gold coin", Corner({0, 0.5f}, {40, 40}, {12, 2}));
    coin.sprite = engine::ui::skin::Coin();
    coin.raycastTarget = false;
    ui::CreateText(goldPlate.gameObject(), "gold text", "0",
                   ui::Layout{{0, 0}, {1, 1}, {0, 0.5f}, {60, 3}, {-68, -8}}, 34,
                   engine::TextAnchor::MiddleLeft, theme::kAccent);
    KeepSafe(goldPlate.gameObject());
    auto& added = ui::CreateText(canvas, "added gold text", "+0",
                                 Corner({0, 1}, {150, kGoldHeight}, {kMargin + 222, -kGoldTop}), 28,
                                 engine::TextAnchor::MiddleLeft, Color{1.0f, 0.9f, 0.4f, 1.0f});
    auto& addedEdge = added.gameObject().AddComponent<engine::Outline>();
    addedEdge.effectColor = Color{0.0f, 0.0f, 0.0f, 0.95f};
    addedEdge.effectDistance = {2.0f, -2.0f};
    KeepSafe(added.gameObject());
    auto& warning = ui::CreateText(canvas, "gold warning", "Not enough gold!", ui::At({0.5f, 0.3f}, {500, 70}), 36,
                                   engine::TextAnchor::MiddleCenter, Color{1.0f, 0.45f, 0.35f, 1.0f});
    auto& warningEdge = warning.gameObject().AddComponent<engine::Outline>();
    warningEdge.effectColor = Color{0.0f, 0.0f, 0.0f, 0.95f};
    warningEdge.effectDistance = {2.0f, -2.0f};

    engine::GameObject& gamePanel = ui::CreateObject(canvas, Manager::kGamePanel);
    KeepSafe(gamePanel);
    BuildTacticButtons(gamePanel.transform());
    PlaceTacticButtons();
    // The head-up display lies over the sky, above the castles; the field's own controls
    // and the unit buttons keep the band of the battle clear. The enemy's bar leaves the top
    // right corner to the minimap and pause buttons.
    StrengthBar(gamePanel, Manager::kPlayerCastleStrengthBar, Manager::kPlayerCastleStrengthText, false,
                {kMargin, -kMargin});
    StrengthBar(gamePanel, Manager::kEnemyCastleStrengthBar, Manager::kEnemyCastleStrengthText, true,
                {-(kMargin + 2.0f * (kTarget + kGap)), -kMargin});
    engine::GameObject& unitsLabel = ui::CreateObject(gamePanel, Manager::kUnitsLabel,
                                                      Corner({0.5f, 1}, {540, 44}, {0, -kGoldTop - 8.0f}));
    Plate(unitsLabel, "Units plate", ui::Stretch());
    ui::CreateText(unitsLabel, "Text", "", ui::Stretch(6.0f), 20, engine::TextAnchor::MiddleCenter, theme::kText);
    auto& units = ui::CreateButton(gamePanel, Manager::kShowHideUnits, "-",
                                   Corner({0, 0}, {kTarget, kTarget}, {kMargin, kUnitBarHeight + kGap}),
                                   [target = engine::Ref<Manager>(manager)] {
                                       if (target) target->showHideUnits();
                                   });
    Caption(units.gameObject(), "Units");
    auto& minimapButton = ui::CreateButton(gamePanel, Manager::kShowHideMinimap, "+",
                                           Corner({1, 1}, {kTarget, kTarget}, {-(kMargin + kTarget + kGap), -kMargin}),
                                           [target = engine::Ref<Manager>(manager)] {
                                               if (target) target->showHideMinimap();
                                           });
    Caption(minimapButton.gameObject(), "Map");
    ui::CreateButton(gamePanel, "Mission button", "Mission", ColumnSpot(0, 0),
                     [target = engine::Ref<Manager>(manager)] {
                         if (target) target->openMissionPanel();
                     });
    ui::CreateButton(gamePanel, "Surrender button", "Surrender", ColumnSpot(0, 1),
                     [target = engine::Ref<Manager>(manager)] {
                         if (target) target->surrender();
                     },
                     Color{0.98f, 0.72f, 0.66f, 1.0f});

    // Shown by the manager while the player wants it and nothing covers the field, above the
    // unit buttons; it only shows, so touches go through it to the field.
    auto& minimap = ui::CreatePanel(canvas, "Minimap", Corner({0.5f, 0}, {360, 60}, {0, kUnitBarHeight + kGap}),
                                    Color{0.1f, 0.15f, 0.1f, 0.85f});
    minimap.raycastTarget = false;
    ui::CreateImage(minimap.gameObject(), "Player marker", Corner({0, 0.5f}, {16, 40}, {14, 0}),
                    content::kPlayerTeamColor).raycastTarget = false;
    ui::CreateImage(minimap.gameObject(), "Enemy marker", Corner({1, 0.5f}, {16, 40}, {-14, 0}),
                    content::kOpponentTeamColor).raycastTarget = false;
    minimap.gameObject().SetActive(false);
    manager.Minimap = &minimap.gameObject();

    // The field's own controls and the tutorial lie under the panels that cover the battle.
    BuildBattlefieldInputContent(scene, canvas, production);
    PlaceFieldControls();
    BuildTutorialContent(scene, canvas, &characterPanel.gameObject(),
                         engine::GameObject::Find(kUnitActionsName));

    // The mission panel is a modal: a scrim over the whole battle, the card in the middle.
    auto& mission = ui::CreatePanel(canvas, Manager::kMissionPanel, ui::Stretch(), theme::kScrim);
    auto& missionCard = ui::CreatePanel(mission.gameObject(), "Mission card", ui::At({0.5f, 0.55f}, {720, 320}),
                                        theme::kPanel);
    // The manager finds the text as the panel's own child: it lies over the card's upper part.
    ui::CreateText(mission.gameObject(), Manager::kMissionText, "", ui::At({0.5f, 0.55f}, {680, 210}, {0, 45}), 32,
                   engine::TextAnchor::MiddleCenter, theme::kText);
    ui::CreateButton(missionCard.gameObject(), "Close mission button", "OK",
                     ui::At({0.5f, 0.15f}, {180, kTarget}),
                     [panel = engine::Ref<engine::GameObject>(mission.gameObject())] {
                         if (panel) panel->SetActive(false);
                     },
                     theme::kPrimary);

    // Drawn over the battle until it has faded out; its picture is the panel's own image.
    auto& start =
        ui::CreatePanel(canvas, Manager::kStartPanel, ui::Stretch(), Color{0.0f, 0.0f, 0.0f, 1.0f});
    ui::CreateText(start.gameObject(), "Start title", "Battle", ui::At({0.5f, 0.55f}, {700, 120}),
                   72, engine::TextAnchor::MiddleCenter, Color::white);
    ui::CreateText(start.gameObject(), "Start hint", "Defend your castle, destroy theirs",
                   ui::At({0.5f, 0.42f}, {800, 60}), 32, engine::TextAnchor::MiddleCenter,
                   Color::white);

    kit::PauseMenu& pause = kit::BuildPauseMenu(canvas.transform());
    pause.onButtonSound = [] {
        if (GameSounds::Instance) GameSounds::Instance->PlayButtonSound();
    };
    // After the pause menu: the end of a round covers its button too (time stands still then,
    // so the menu itself never opens over them).
    BuildResultPanels(canvas, manager);

    auto& gameUi = scene.CreateGameObject("Game UI").AddComponent<GameUI>();
    gameUi._gameUI = &gamePanel;
    gameUi._pauseUI = pause.panel;
}


void BuildGameScene(engine::Scene& scene) {
    // The manager comes first: its start resets the game model before any other component of
    // the battle starts and registers itself.
    auto& manager = scene.CreateGameObject("Manager").AddComponent<Manager>();
    // No location of the campaign carries a kill or time objective: every battle is won by
    // destroying the enemy castle.
    manager.destroyCastle = true;
    manager.killEnemies = 0;
    manager.timeSeconds = 0;
    manager.fadespeed = kStartPanelFadeSpeed;
    // After the manager: its Start bakes the ground the manager's Start has just created.
    scene.CreateGameObject("Battle navigation").AddComponent<BattleNavigation>();

    BuildBattleView(scene);

    engine::GameObject& sun = scene.CreateGameObject("Directional Light");
    sun.transform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = Color{1.0f, 0.96f, 0.88f, 1.0f};
    light.shadows = engine::LightShadows::Soft;

    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

    sound::BuildBattleSounds(scene);
    auto& production = scene.CreateGameObject("Character manager").AddComponent<CharacterManager>();
    production.troops = BuildPlayerRoster();
    production.button = engine::Resources::Load(kUnitButtonPath);
    production.buttonHighlight = kButtonHighlight;
    production.highlightSelectedButton = true;
    production.newUnitEffect = engine::Resources::Load(kNewUnitEffectPath);
    BuildInterface(scene, manager, production);
}

}  // namespace

void RegisterGameScene() {
    RegisterEffectTemplates();
    RegisterBackgroundTemplates();
    RegisterCastleTemplates();
    RegisterPlayerRosterTemplates();
    engine::SceneManager::Register("Game", BuildGameScene);
}

}  // namespace game
