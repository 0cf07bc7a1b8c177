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
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/battle/game_ui.h"
#include "game/battle/manager.h"
#include "game/command/character_manager.h"
#include "game/command/game_sounds.h"
#include "game/command/inertia.h"
#include "game/content/background_templates.h"
#include "game/content/team_colors.h"
#include "game/content/battle_view.h"
#include "game/content/bomb_content.h"
#include "game/content/battle_navigation.h"
#include "game/content/castle_templates.h"
#include "game/content/effect_templates.h"
#include "game/content/player_roster.h"
#include "game/content/sound/battle_sounds.h"
#include "game/content/tutorial_content.h"
#include "kit/pause_menu.h"

namespace game {

namespace {

namespace ui = engine::ui;
using engine::Color;

constexpr float kStartPanelFadeSpeed = 1.0f;  // opacity per second: the start panel is gone in 1 s
const Color kButtonHighlight{1.0f, 0.85f, 0.2f, 1.0f};  // the outline of the chosen unit button


// --- interface ---

ui::Layout Corner(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    return ui::Layout{anchor, anchor, anchor, offset, size};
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
    strip->anchoredPosition = {-20.0f, -124.0f};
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

engine::GameObject& StrengthBar(engine::GameObject& parent, const char* barName,
                                const char* textName, glm::vec2 anchor, glm::vec2 offset,
                                Color fill) {
    auto& frame =
        ui::CreateImage(parent, std::string(barName) + " frame",
                        Corner(anchor, {280.0f, 36.0f}, offset), Color{0.1f, 0.1f, 0.1f, 0.7f});
    auto& bar = ui::CreateImage(frame.gameObject(), barName, ui::Stretch(3.0f), fill);
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillOrigin = anchor.x > 0.5f ? 1 : 0;
    bar.raycastTarget = false;
    frame.raycastTarget = false;
    ui::CreateText(frame.gameObject(), textName, "0", ui::Stretch(), 24,
                   engine::TextAnchor::MiddleCenter, Color::white);
    return bar.gameObject();
}

void BuildInterface(engine::Scene& scene, Manager& manager, CharacterManager& production) {
    engine::GameObject& canvas = ui::CreateCanvas(scene, "Canvas");

    // The unit buttons and the gold display stay outside the game panel: the production queue
    // finds them by name when it starts, after the manager has hidden the game panel.
    auto& characterPanel = ui::CreatePanel(canvas, Manager::kCharacterPanel,
                                           ui::Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 130}},
                                           Color{0.0f, 0.0f, 0.0f, 0.35f});
    ui::CreateObject(characterPanel.gameObject(), CharacterManager::kCharacterListName,
                     ui::Stretch(10.0f))
        .AddComponent<UnitButtonRow>();
    ui::CreateText(canvas, "gold text", "0", Corner({0, 1}, {220, 50}, {20, -70}), 34,
                   engine::TextAnchor::MiddleLeft, Color{1.0f, 0.85f, 0.2f, 1.0f});
    ui::CreateText(canvas, "added gold text", "+0", Corner({0, 1}, {160, 40}, {240, -70}), 28,
                   engine::TextAnchor::MiddleLeft, Color{1.0f, 0.9f, 0.4f, 1.0f});
    ui::CreateText(canvas, "gold warning", "Not enough gold!", ui::At({0.5f, 0.3f}, {500, 60}), 36,
                   engine::TextAnchor::MiddleCenter, Color{1.0f, 0.3f, 0.2f, 1.0f});

    engine::GameObject& gamePanel = ui::CreateObject(canvas, Manager::kGamePanel);
    BuildTacticButtons(gamePanel.transform());
    PlaceTacticButtons();
    // The head-up display lies over the sky, above the castles; the field's own controls
    // and the unit buttons keep the band of the battle clear.
    StrengthBar(gamePanel, Manager::kPlayerCastleStrengthBar, Manager::kPlayerCastleStrengthText,
                {0, 1}, {20, -14}, content::kPlayerTeamColor);
    StrengthBar(gamePanel, Manager::kEnemyCastleStrengthBar, Manager::kEnemyCastleStrengthText,
                {1, 1}, {-120, -14}, content::kOpponentTeamColor);
    engine::GameObject& unitsLabel = ui::CreateObject(gamePanel, Manager::kUnitsLabel,
                                                      Corner({0.5f, 1}, {620, 36}, {0, -70}));
    ui::CreateText(unitsLabel, "Text", "", ui::Stretch(), 22, engine::TextAnchor::MiddleCenter,
                   Color::white);
    ui::CreateButton(gamePanel, Manager::kShowHideUnits, "-", Corner({0, 0}, {50, 50}, {20, 138}),
                     [target = engine::Ref<Manager>(manager)] {
                         if (target) target->showHideUnits();
                     });
    ui::CreateButton(gamePanel, Manager::kShowHideMinimap, "+",
                     Corner({1, 1}, {50, 50}, {-120, -62}),
                     [target = engine::Ref<Manager>(manager)] {
                         if (target) target->showHideMinimap();
                     });
    ui::CreateButton(gamePanel, "Mission button", "Mission", Corner({0, 1}, {160, 52}, {20, -126}),
                     [target = engine::Ref<Manager>(manager)] {
                         if (target) target->openMissionPanel();
                     });
    ui::CreateButton(gamePanel, "Surrender button", "Surrender",
                     Corner({0, 1}, {160, 52}, {190, -126}),
                     [target = engine::Ref<Manager>(manager)] {
                         if (target) target->surrender();
                     });

    // Shown by the manager while the player wants it and nothing covers the field.
    auto& minimap = ui::CreatePanel(canvas, "Minimap", Corner({0.5f, 1}, {360, 60}, {-80, -125}),
                                    Color{0.1f, 0.15f, 0.1f, 0.75f});
    ui::CreateImage(minimap.gameObject(), "Player marker", Corner({0, 0.5f}, {16, 40}, {14, 0}),
                    content::kPlayerTeamColor);
    ui::CreateImage(minimap.gameObject(), "Enemy marker", Corner({1, 0.5f}, {16, 40}, {-14, 0}),
                    content::kOpponentTeamColor);
    minimap.gameObject().SetActive(false);
    manager.Minimap = &minimap.gameObject();

    // The field's own controls and the tutorial lie under the panels that cover the battle.
    BuildBattlefieldInputContent(scene, canvas, production);
    BuildTutorialContent(scene, canvas, &characterPanel.gameObject(),
                         engine::GameObject::Find(kUnitActionsName));

    auto& mission =
        ui::CreatePanel(canvas, Manager::kMissionPanel, ui::At({0.5f, 0.55f}, {700, 300}),
                        Color{0.05f, 0.05f, 0.1f, 0.85f});
    ui::CreateText(mission.gameObject(), Manager::kMissionText, "",
                   ui::Layout{{0, 0.3f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}, 32,
                   engine::TextAnchor::MiddleCenter, Color::white);
    ui::CreateButton(mission.gameObject(), "Close mission button", "OK",
                     ui::At({0.5f, 0.15f}, {160, 56}),
                     [panel = engine::Ref<engine::GameObject>(mission.gameObject())] {
                         if (panel) panel->SetActive(false);
                     });

    auto& gameOver = ui::CreatePanel(canvas, Manager::kGameOverPanel, ui::Stretch(),
                                     Color{0.3f, 0.0f, 0.0f, 0.6f});
    ui::CreateText(gameOver.gameObject(), "Game over text", "Defeat",
                   ui::At({0.5f, 0.6f}, {600, 120}), 72, engine::TextAnchor::MiddleCenter,
                   Color::white);
    // After a surrender game time stands still and the automatic return never comes due.
    ui::CreateButton(gameOver.gameObject(), "Return to map button", "Back to map",
                     ui::At({0.5f, 0.4f}, {320, 80}), [target = engine::Ref<Manager>(manager)] {
                         if (target) target->LoadMap();
                     });

    auto& victory = ui::CreatePanel(canvas, Manager::kVictoryPanel, ui::Stretch(),
                                    Color{0.0f, 0.2f, 0.05f, 0.6f});
    ui::CreateText(victory.gameObject(), "Victory text", "Victory!",
                   ui::At({0.5f, 0.6f}, {600, 120}), 72, engine::TextAnchor::MiddleCenter,
                   Color{1.0f, 0.9f, 0.3f, 1.0f});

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
