// Runs one battle in the battle scene ("Game"; exactly one per scene). At the start it builds
// the unit catalogue, makes sure a mission record is present, resets the game model, creates
// the scenery and both castles, finds the head-up display and lets the start panel fade out.
// Each frame it pays a small income to a player without gold collectors, shows the castle
// strengths, decides victory and defeat, runs the end-of-round sequence, keeps the minimap's
// visibility and shows the unit counts. At the end of a round it records the result and
// returns to the map (or, after enough endless victories, goes to the outro).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/campaign/location_records.h"
#include "game/battle/battle_stats.h"

namespace game {

class Manager final : public engine::Component {
public:
    // Object names the manager finds when it starts: part of the battle scene's contract.
    static constexpr const char* kCharacterPanel = "Character panel";
    static constexpr const char* kShowHideUnits = "Show/hide units";
    static constexpr const char* kShowHideMinimap = "Show/hide minimap";
    static constexpr const char* kUnitsLabel = "Amount of units label";
    static constexpr const char* kPlayerCastleStrengthText = "Player castle strength text";
    static constexpr const char* kEnemyCastleStrengthText = "Enemy castle strength text";
    static constexpr const char* kPlayerCastleStrengthBar = "Player castle strength bar";
    static constexpr const char* kEnemyCastleStrengthBar = "Enemy castle strength bar";
    static constexpr const char* kStartPanel = "Start panel";
    static constexpr const char* kGameOverPanel = "Game over panel";
    static constexpr const char* kVictoryPanel = "Victory panel";
    static constexpr const char* kGamePanel = "Game panel";
    static constexpr const char* kMissionPanel = "Mission";
    static constexpr const char* kMissionText = "Mission text";

    static constexpr std::int32_t kEndlessWinsBeforeOutro =
        41;  // the 42nd endless win goes on to the outro

    // --- scene settings: the mission's objectives and the start panel's fade ---
    bool destroyCastle = true;     // objective: destroy the enemy castle
    std::int32_t killEnemies = 0;  // objective: enemies to kill; below 1: none
    std::int32_t timeSeconds = 0;  // objective: seconds to last; below 1: none
    float fadespeed = 1.0f;        // opacity the start panel loses per second; must be above 0
    engine::Ref<engine::GameObject> Minimap;

    // --- head-up display, found by name when the manager starts ---
    engine::Ref<engine::GameObject> characterButtons;
    engine::Ref<engine::GameObject> showHideUnitsButton;
    engine::Ref<engine::GameObject> showHideMinimapButton;
    engine::Ref<engine::GameObject> unitsLabel;
    engine::Ref<engine::GameObject> playerCastleStrengthText;
    engine::Ref<engine::GameObject> enemyCastleStrengthText;
    engine::Ref<engine::GameObject> playerCastleStrengthBar;
    engine::Ref<engine::GameObject> enemyCastleStrengthBar;
    engine::Ref<engine::GameObject> GameOverMenu;
    engine::Ref<engine::GameObject> VictoryMenu;
    engine::Ref<engine::GameObject> GamePanel;
    engine::Ref<engine::GameObject> missionPanel;

    // --- running state ---
    float time = 0.0f;  // battle clock, seconds of game time
    float playerCastleStrength = 0.0f;
    float enemyCastleStrength = 0.0f;
    float playerCastleStrengthStart = 0.0f;
    float enemyCastleStrengthStart = 0.0f;
    float alpha = 0.0f;  // current opacity of the start panel's picture
    bool fading = false;
    bool showMinimap = false;  // the player wants the minimap

    // --- shared with the rest of the battle; reset when a battle starts ---
    static inline engine::Ref<Manager> Instance;
    static inline bool gameOver = false;           // the round is lost
    static inline bool victory = false;            // the round is won
    static inline std::int32_t enemiesKilled = 0;  // each opponent unit adds one when it dies
    static inline engine::Ref<engine::GameObject> StartMenu;

    // --- operations bound to the scene's buttons ---
    void startGame();  // hides the start panel's contents, time scale 1, starts the fade
    void openMissionPanel();
    void endGame();          // quits the application
    void surrender();        // freezes game time and loses the round
    void showHideUnits();    // toggles the unit buttons; the button shows "-" or "+"
    void showHideMinimap();  // toggles the wish for the minimap; the button shows "-" or "+"

    // --- delayed steps of the end of a round ---
    void ShowVictory();
    void LoadMap();    // sets the advertising return flag, then loads "Map"
    void LoadOutro();  // loads "Outro0"

    // The objective text shown on the mission panel, from the objective settings.
    std::string ComposeMissionText() const;
    // Sum of `lives` over the active pieces with this tag whose lives are above 0.
    static float CastleStrength(std::string_view tag);

protected:
    // Sets up the battle (see the top of this file); runs before the scene's other components
    // start, since the manager is the scene's first object: the game model is reset before
    // any unit or nugget registers.
    void Start() override;
    void Update() override;
    void OnDestroy() override;   // logs the battle's summary

private:
    BattleStats _stats;   // diagnostics only: read by the soak, never by the game
    void CreateScenery(std::int32_t zone);
    void UpdatePassiveIncome();
    void UpdateStrengthDisplay();
    void UpdateOutcome();
    void UpdateFade();
    void UpdateMinimap();
    void UpdateUnitCounts();

    float _addGoldTimer = 30.0f;        // seconds until the next passive income may be paid
    bool _setGameUIAfterAlpha = false;  // the start panel has given way to the game panel
    bool _showedVictory = false;
    bool _defeatWithoutPanel = false;  // the defeat sequence ran in a scene without its panel
    engine::Ref<engine::Image> _startPicture;  // the start panel's picture; may be absent
};

}  // namespace game
