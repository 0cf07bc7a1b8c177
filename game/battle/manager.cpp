#include "game/battle/manager.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/text.h"
#include "game/battle/castle.h"
#include "game/battle/game_factory.h"
#include "game/battle/game_model.h"
#include "game/battle/units_registry.h"
#include "game/campaign/location_info.h"
#include "game/command/character_manager.h"
#include "game/command/game_sounds.h"
#include "game/services/interstitial_integration.h"
#include "game/units/character.h"
#include "kit/pause_menu.h"

namespace game {

namespace {

// The record used when the battle scene is opened without going through the map.
constexpr const char* kDefaultLocationName = "0_1";
constexpr std::int32_t kDefaultLocationIndex = 1;
constexpr const char* kDefaultMissionText = "Default";
constexpr std::int32_t kDefaultUnitTypes = 6;
constexpr std::int32_t kDefaultStartGold = 600;

// Endless-zone draws (whole-number draws give the lower bound up to the upper one minus 1).
constexpr int kBackgroundCount = 46;        // backgrounds 0 .. 45
constexpr int kEndlessEnemyCastleMin = 24;  // opponent castles 24 .. 54
constexpr int kEndlessEnemyCastleEnd = 55;
constexpr int kEndlessEnemyCastleReplacement = 45;  // for the missing castles 29 and 30
constexpr int kEndlessPlayerCastles[] = {0, 1, 6, 7, 8};

// Passive income of a player without gold collectors.
constexpr int kIncomeGoldMin = 5;  // 5 .. 9 gold
constexpr int kIncomeGoldEnd = 10;
constexpr int kIncomeDelayMin = 5;  // 5 .. 10 seconds until the next
constexpr int kIncomeDelayEnd = 11;

// Endless progress per win: 100 .. 499.
constexpr int kProgressMin = 100;
constexpr int kProgressEnd = 500;

constexpr float kDefeatToMapSeconds = 3.0f;
constexpr float kVictoryPanelSeconds = 1.4f;
constexpr float kVictoryToNextSceneSeconds = 4.0f;

constexpr const char* kPlayerUnitTag = "Knight";
constexpr const char* kEnemyUnitTag = "Enemy";

// The unit's selection mark, once units carry one; until then no unit counts as selected.
template <class C> bool IsSelected(const C& unit) {
    if constexpr (requires { unit.selected; })
        return unit.selected;
    else
        return false;
}

engine::GameObject* FindRequired(const char* name) {
    engine::GameObject* found = engine::GameObject::Find(name);
    if (!found) engine::Log(std::string("Manager: the battle scene has no active object ") + name);
    return found;
}

bool IsShown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The first text widget at or under the object.
engine::Text* TextUnder(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetText(const engine::Ref<engine::GameObject>& object, const std::string& text) {
    if (engine::Text* label = TextUnder(object); label && label->text != text) label->text = text;
}

// The objects carrying `tag`, into one of the lists kept for their capacity: the displays
// below read them every frame.
const std::vector<engine::GameObject*>& Tagged(std::string_view tag, int list) {
    static std::vector<engine::GameObject*> kept[3];
    engine::GameObject::FindGameObjectsWithTag(tag, kept[list]);
    return kept[list];
}

// The Character of each object of a tagged list, kept from the frame before: looking one up
// walks its object's components, a scattered cache line each, for every unit every frame. A
// kept answer stands while the list holds the same object at that place and nothing was
// deleted since; an absent one is looked up again (the component may still be added).
class KeptCharacters {
public:
    const std::vector<Character*>& Of(const std::vector<engine::GameObject*>& objects) {
        const std::uint64_t deleted = engine::Object::deletedCount();
        if (deleted != _deleted) {
            _objects.clear();
            _deleted = deleted;
        }
        _objects.resize(objects.size(), nullptr);
        _characters.resize(objects.size(), nullptr);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (_objects[i] == objects[i] && _characters[i]) continue;
            _objects[i] = objects[i];
            _characters[i] = objects[i]->GetComponent<Character>();
        }
        return _characters;
    }

private:
    std::vector<const engine::GameObject*> _objects;
    std::vector<Character*> _characters;
    std::uint64_t _deleted = 0;
};

void SetFill(const engine::Ref<engine::GameObject>& bar, float strength, float startStrength) {
    if (!bar) return;
    auto* image = bar->GetComponent<engine::Image>();
    if (!image) return;
    // A castle that started with no strength shows an empty bar rather than 0 / 0.
    image->SetFillAmount(startStrength > 0.0f ? strength / startStrength : 0.0f);
}

std::string StrengthText(float strength) {
    return std::to_string(static_cast<long long>(std::trunc(strength)));
}

// Creates a template at the origin; a missing one is logged and skipped so that the rest of
// the battle's set-up still runs.
void CreateAtOrigin(const std::string& path) {
    if (!engine::Resources::Has(path)) {
        engine::Log("Manager: no template at " + path);
        return;
    }
    GameFactory::CreateFromResource(path, {0.0f, 0.0f, 0.0f});
}

}  // namespace

float Manager::CastleStrength(std::string_view tag) {
    float sum = 0.0f;
    for (engine::GameObject* piece : Tagged(tag, 2)) {
        if (const auto* castle = piece->GetComponent<Castle>(); castle && castle->lives > 0.0f)
            sum += castle->lives;
    }
    return sum;
}

std::string Manager::ComposeMissionText() const {
    if (destroyCastle) return "摧毁敌人的城堡         ";
    if (killEnemies < 1 && timeSeconds < 1) return "No mission";
    if (killEnemies < 1) return "Battle at least " + std::to_string(timeSeconds) + " seconds.";
    if (timeSeconds < 1) return "Kill " + std::to_string(killEnemies) + " enemies.";
    return "- Kill " + std::to_string(killEnemies) + " enemies. \n- Battle at least " +
           std::to_string(timeSeconds) + " seconds.";
}

void Manager::Start() {
    Instance = this;
    UnitsRegistry::Init();

    if (!GameModel::LocationInfo) {
        // Opened without the map (tests, tools, the README's screenshot): the record "0_1",
        // the second location of zone 0, so the first mission's tutorial stays away.
        GameModel::LocationInfo =
            std::make_shared<LocationInfo>(kDefaultLocationName, 0, 0, 0, 0, kDefaultMissionText,
                                           kDefaultUnitTypes, kDefaultStartGold, false);
        GameModel::CurrentLocationIndex = kDefaultLocationIndex;
    }
    GameModel::StartGame();
    engine::Log("GameModel.LocationInfo.BackgroundIndex = " +
                std::to_string(GameModel::LocationInfo->BackgroundIndex()));

    CreateScenery(GameModel::LastPlayedZone());

    characterButtons = FindRequired(kCharacterPanel);
    showHideUnitsButton = FindRequired(kShowHideUnits);
    showHideMinimapButton = FindRequired(kShowHideMinimap);
    unitsLabel = FindRequired(kUnitsLabel);
    playerCastleStrengthText = FindRequired(kPlayerCastleStrengthText);
    enemyCastleStrengthText = FindRequired(kEnemyCastleStrengthText);
    playerCastleStrengthBar = FindRequired(kPlayerCastleStrengthBar);
    enemyCastleStrengthBar = FindRequired(kEnemyCastleStrengthBar);

    engine::Time::timeScale = 0.0f;

    StartMenu = FindRequired(kStartPanel);
    GameOverMenu = FindRequired(kGameOverPanel);
    VictoryMenu = FindRequired(kVictoryPanel);
    GamePanel = FindRequired(kGamePanel);
    SetShown(StartMenu, true);
    SetShown(GameOverMenu, false);
    SetShown(VictoryMenu, false);
    SetShown(GamePanel, false);

    gameOver = false;
    victory = false;
    enemiesKilled = 0;

    _startPicture = StartMenu ? StartMenu->GetComponent<engine::Image>() : nullptr;
    if (_startPicture) {
        alpha = _startPicture->color.a;
    } else {
        // Without a picture there is nothing to fade: the game panel comes up at once.
        engine::Log("Manager: the start panel has no picture to fade");
        alpha = 0.0f;
    }

    playerCastleStrength = playerCastleStrengthStart = CastleStrength(Castle::kPlayerCastleTag);
    enemyCastleStrength = enemyCastleStrengthStart = CastleStrength(Castle::kEnemyCastleTag);

    missionPanel = FindRequired(kMissionPanel);
    if (missionPanel) {
        engine::Transform* textNode = missionPanel->transform().Find(kMissionText);
        if (textNode)
            SetText(&textNode->gameObject(), ComposeMissionText());
        else
            engine::Log(std::string("Manager: the mission panel has no child ") + kMissionText);
        missionPanel->SetActive(false);
    }

    time = 0.0f;
    startGame();
}

void Manager::CreateScenery(std::int32_t zone) {
    const LocationInfo& location = *GameModel::LocationInfo;
    const bool endless = zone == kEndlessZone;

    const int background =
        endless ? engine::Random::Range(0, kBackgroundCount) : location.BackgroundIndex();
    CreateAtOrigin("Backgrounds/Background" + std::to_string(background));

    int enemyCastle = location.OpponentCastleIndex();
    if (endless) {
        enemyCastle = engine::Random::Range(kEndlessEnemyCastleMin, kEndlessEnemyCastleEnd);
        if (enemyCastle == 29 || enemyCastle == 30) enemyCastle = kEndlessEnemyCastleReplacement;
    }
    CreateAtOrigin("EnemyCastles/EnemyCastle" + std::to_string(enemyCastle));

    int playerCastle = location.PlayerCastleIndex();
    if (endless) {
        constexpr int count = static_cast<int>(std::size(kEndlessPlayerCastles));
        const int pick = engine::Random::Range(0, count);
        // A forced draw outside the table falls back to the first castle.
        playerCastle = kEndlessPlayerCastles[(pick >= 0 && pick < count) ? pick : 0];
    }
    CreateAtOrigin("PlayerCastles/PlayerCastle" + std::to_string(playerCastle));
}

void Manager::startGame() {
    if (StartMenu) {
        for (engine::Transform* child : StartMenu->transform().children())
            child->gameObject().SetActive(false);
    }
    engine::Time::timeScale = 1.0f;
    fading = true;
}

void Manager::Update() {
    UpdatePassiveIncome();
    UpdateStrengthDisplay();
    time += engine::Time::deltaTime;
    UpdateOutcome();
    UpdateFade();
    UpdateMinimap();
    UpdateUnitCounts();
}

void Manager::OnDestroy() { _stats.Report(); }

void Manager::UpdatePassiveIncome() {
    _addGoldTimer -= engine::Time::deltaTime;
    if (_addGoldTimer >= 0.0f || !GameModel::PlayerGoldCollectors.empty()) return;
    const int amount = engine::Random::Range(kIncomeGoldMin, kIncomeGoldEnd);
    if (CharacterManager::Instance)
        CharacterManager::Instance->AddGold(amount, false);
    else
        GameModel::Gold += amount;  // no production queue in this scene: pay the purse directly
    _addGoldTimer = static_cast<float>(engine::Random::Range(kIncomeDelayMin, kIncomeDelayEnd));
}

void Manager::UpdateStrengthDisplay() {
    playerCastleStrength = CastleStrength(Castle::kPlayerCastleTag);
    enemyCastleStrength = CastleStrength(Castle::kEnemyCastleTag);
    SetText(playerCastleStrengthText, StrengthText(playerCastleStrength));
    SetFill(playerCastleStrengthBar, playerCastleStrength, playerCastleStrengthStart);
    SetText(enemyCastleStrengthText, StrengthText(enemyCastleStrength));
    SetFill(enemyCastleStrengthBar, enemyCastleStrength, enemyCastleStrengthStart);
}

void Manager::UpdateOutcome() {
    if (playerCastleStrength <= 0.0f) gameOver = true;

    const float timeLimit = static_cast<float>(timeSeconds);
    const bool won = (enemyCastleStrength <= 0.0f && destroyCastle) ||
                     (killEnemies >= 1 && enemiesKilled >= killEnemies && timeSeconds >= 1 &&
                      time > timeLimit) ||
                     (timeSeconds >= 1 && killEnemies < 1 && time > timeLimit) ||
                     (killEnemies >= 1 && timeSeconds < 1 && enemiesKilled >= killEnemies);
    if (won) victory = true;

    // Without a game-over panel the return to the map is still scheduled, once.
    const bool defeatPending = GameOverMenu ? !GameOverMenu->activeSelf() : !_defeatWithoutPanel;
    if (gameOver && defeatPending) {
        SetShown(GamePanel, false);
        SetShown(GameOverMenu, true);
        _defeatWithoutPanel = !GameOverMenu;
        if (GameSounds::Instance) GameSounds::Instance->PlayDefeatSound();
        Invoke(&Manager::LoadMap, kDefeatToMapSeconds);
    }

    if (victory && !IsShown(VictoryMenu) && !_showedVictory) {
        _showedVictory = true;
        if (GameModel::IsFirstMission()) GameModel::SetTutorialFinished(true);
        GameModel::OnRoundOverInvoke();
        Invoke(&Manager::ShowVictory, kVictoryPanelSeconds);
    }
}

void Manager::UpdateFade() {
    if (fading && alpha > 0.0f) {
        alpha -= engine::Time::deltaTime * fadespeed;
        if (_startPicture) _startPicture->color.a = alpha;
    } else if (alpha <= 0.0f && !_setGameUIAfterAlpha) {
        fading = false;
        SetShown(StartMenu, false);
        SetShown(GamePanel, true);
        _setGameUIAfterAlpha = true;
    }
}

void Manager::UpdateMinimap() {
    if (!Minimap) return;
    const bool visible = showMinimap && !IsShown(StartMenu) && !kit::PauseMenu::IsOpen() &&
                         !IsShown(GameOverMenu) && !IsShown(VictoryMenu);
    if (Minimap->activeSelf() != visible) Minimap->SetActive(visible);
}

void Manager::UpdateUnitCounts() {
    static KeptCharacters keptKnights;
    static KeptCharacters keptEnemies;
    const auto& knights = keptKnights.Of(Tagged(kPlayerUnitTag, 0));
    const auto& enemies = keptEnemies.Of(Tagged(kEnemyUnitTag, 1));
    int selectedCount = 0;
    if (!gameOver && !victory) {
        for (const Character* unit : knights)
            if (unit && IsSelected(*unit)) ++selectedCount;
    }
    BattleStats::Field field;
    field.playerUnits = static_cast<int>(knights.size());
    field.enemyUnits = static_cast<int>(enemies.size());
    for (const Character* unit : knights)
        if (unit) field.playerLives += unit->lives;
    for (const Character* unit : enemies)
        if (unit) field.enemyLives += unit->lives;
    field.playerCastle = playerCastleStrength;
    field.enemyCastle = enemyCastleStrength;
    _stats.Observe(engine::Time::deltaTime, field);

    // Composed in a kept buffer: the label is written every frame.
    static std::string line;
    line.assign("Player Units: ");
    line += std::to_string(knights.size());
    line += "  |  Enemy Units: ";
    line += std::to_string(enemies.size());
    line += "  |  Selected Units: ";
    line += std::to_string(selectedCount);
    SetText(unitsLabel, line);
}

void Manager::ShowVictory() {
    SetShown(GamePanel, false);
    SetShown(VictoryMenu, true);

    if (GameModel::LocationInfo) {
        GameModel::LocationInfo->SetIsCompleted(true);
        GameModel::LocationInfo->OnLogLevelComplete();
    }

    if (GameSounds::Instance && GameSounds::Instance->_winSounds)
        GameSounds::Instance->_winSounds->PlayRandomSound();

    const bool endless = GameModel::LastPlayedZone() == kEndlessZone;
    if (endless) {
        GameModel::RaiseProgress(GameModel::Progress() +
                                 engine::Random::Range(kProgressMin, kProgressEnd));
        GameModel::RaiseAfterMissions(GameModel::AfterMissions() + 1);
        engine::Log(" GameModel.AfterMissions = " + std::to_string(GameModel::AfterMissions()));
    }

    // What the victory wrote, as the store now holds it: each write above was committed
    // before it returned (or logged why not), so a crash from here on must not lose these.
    std::string stored;
    if (GameModel::LocationInfo) {
        stored += " " + GameModel::LocationInfo->UniquePrefsName() + "COMPLETE=" +
                  (GameModel::LocationInfo->IsCompleted() ? "1" : "0");
    }
    if (endless) {
        stored += " PROGRESS=" + std::to_string(GameModel::Progress()) +
                  " AFTERMISSIONS=" + std::to_string(GameModel::AfterMissions());
    }
    engine::Log("Victory stored:" + stored);

    if (endless && GameModel::AfterMissions() > kEndlessWinsBeforeOutro)
        Invoke(&Manager::LoadOutro, kVictoryToNextSceneSeconds);
    else
        Invoke(&Manager::LoadMap, kVictoryToNextSceneSeconds);
}

void Manager::LoadMap() {
    InterstitialIntegration::ReturnedFromGame = true;
    engine::SceneManager::LoadScene("Map");
}

void Manager::LoadOutro() {
    engine::SceneManager::LoadScene("Outro0");
}

void Manager::openMissionPanel() {
    SetShown(missionPanel, true);
}

void Manager::endGame() {
    engine::Application::Quit();
}

void Manager::surrender() {
    engine::Time::timeScale = 0.0f;
    gameOver = true;
}

void Manager::showHideUnits() {
    if (!characterButtons) return;
    const bool shown = !characterButtons->activeSelf();
    characterButtons->SetActive(shown);
    SetText(showHideUnitsButton, shown ? "-" : "+");
}

void Manager::showHideMinimap() {
    showMinimap = !showMinimap;
    SetText(showHideMinimapButton, showMinimap ? "-" : "+");
}

}  // namespace game
