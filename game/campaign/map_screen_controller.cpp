/*
 * Runs the campaign map: Start applies the session settings, builds the catalogue and shows the
 * last played zone, and the button handlers then change zones, open a location's panel or start a
 * battle. Zone changes end in SetZone, which rebuilds the layout and texts from the zone's lock
 * and star state. A location press sets the members that OnButtonStartMission copies into
 * GameModel for the battle scene. Zone refreshes and battle loads are delayed with Invoke, so they
 * run against whatever the members hold at that later moment.
 */
#include "game/campaign/map_screen_controller.h"

#include <stdexcept>
#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "game/battle/game_factory.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_info.h"
#include "game/campaign/location_mission_registry.h"
#include "game/campaign/location_objectives_ui_on_map.h"
#include "game/campaign/location_objectives_ui_on_map_new.h"
#include "game/campaign/map_zone_ui.h"
#include "game/campaign/notification_window.h"
#include "game/services/analytics_integration.h"
#include "game/services/privacy_policy.h"
#include "kit/localization.h"

namespace game {
namespace {

constexpr float kVolume = 0.5f;
constexpr float kEditorVolume = 0.25f;
constexpr int kTargetFrameRate = 60;       // frames per second
constexpr int kQualityLevel = 0;           // the first of the quality presets
constexpr float kUpdateZoneSeconds = 0.1f; // the fade covers the screen by then
// Has to stay longer than kUpdateZoneSeconds, so that the layout is swapped before the fade object
// is switched off.
constexpr float kStopFadeSeconds = 0.4f;
constexpr float kLoadGameSeconds = 1.0f;
const glm::vec3 kSelectCircleHidden{1000.0f, 1000.0f, 1000.0f};
const glm::vec3 kObjectivesUIPosition{100.0f, 100.0f, 100.0f};

bool IsZone(std::int32_t zone) { return zone >= 0 && zone < LocationMissionRegistry::ZonesCount(); }

}  // namespace

void MapScreenController::Start() {
    // The map is shown in English. A device that came up in another language gets the map
    // built again, once, so that everything built with the old language is rebuilt.
    const std::string languageBefore = kit::Localization::CurrentLanguageCode();
    kit::Localization::SetLanguage(kLanguage);
    const bool reloading = languageBefore != kLanguage;
    // The rest of Start still runs on this map after the call, which is why the notice further
    // down depends on reloading.
    if (reloading) engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());

    // Nothing to release here: the map's art and sounds are generated once and shared.
    engine::Screen::sleepTimeout = -1;
    AnalyticsIntegration::Init();
    Instance = this;
    engine::AudioListener::SetVolume(engine::Application::isEditor ? kEditorVolume : kVolume);

    if (GameModel::FirstLaunch()) {
        AnalyticsIntegration::LogEvent("First Launch!");
        // Cleared right after the event, so that later visits to the map do not send it again.
        GameModel::SetFirstLaunch(false);
    }
    if (!GameModel::LoggedAppLaunch) GameModel::LoggedAppLaunch = true;
    AnalyticsIntegration::LogEvent("Loaded Map Screen");

    engine::Application::targetFrameRate = kTargetFrameRate;
    engine::QualitySettings::SetQualityLevel(kQualityLevel);
    engine::Time::timeScale = 1.0f;

    // Has to come before SetZone: while the catalogue is empty, counting a zone's stars throws
    // std::out_of_range.
    LocationMissionRegistry::Init();

    std::int32_t zone = GameModel::LastPlayedZone();
    if (!IsZone(zone)) {
        engine::Log("MapScreenController LastPlayedZone out of range: " + std::to_string(zone));
        zone = 0;
    }
    _activeZoneIndex = zone;
    SetZone(_activeZoneIndex);

    // A notice shown now would vanish with the reload and its flag would keep it from ever
    // showing again: it waits for the reloaded map.
    if (!reloading) ShowZoneUnlockedNotice();

    if (_fadeToBlack) _fadeToBlack->gameObject().SetActive(false);
    // Comes after the notice, which may have moved the map to another zone; SetZone does not touch
    // the bar itself.
    ShowLowerInfoBar();
}

// Announces the zone after the active one when it has opened and the player has not been told,
// then moves the map there. With zone 1 active and 6 stars in it, zone 2 is no longer locked (6 <
// 6 is false), so its notice appears, its flag is stored and the map switches to zone 2. Only the
// directly following zone is looked at, so one call gives at most one notice.
void MapScreenController::ShowZoneUnlockedNotice() {
    const std::int32_t active = _activeZoneIndex;
    const std::int32_t next = active + 1;
    // Also keeps next within ZoneNames: active 3 may go on to 4, while active 4 stops here.
    if (active >= LocationMissionRegistry::ZonesCount() - 1) return;
    if (LocationMissionRegistry::IsZoneLocked(next)) return;
    if (LocationMissionRegistry::IsZoneUnlockedNotificationShowed(next)) return;

    const std::string text = kit::Localization::Get("UNLOCKED_A") + " " +
                             LocationMissionRegistry::ZoneNames[static_cast<std::size_t>(next)] + " !";
    if (_notificationWindow)
        _notificationWindow->ShowNotification(text);
    else
        engine::Log("MapScreenController has no notification window for: " + text);
    // Stored even without a notification window, in which case the text has gone to the log.
    LocationMissionRegistry::SetZoneUnlockedNotificationShowed(next);
    GameModel::SetLastPlayedZone(next);
    SetZone(next);
    if (_zoneUnlockedAudio && _zoneUnlockedAudio->isActiveAndEnabled()) _zoneUnlockedAudio->Play();
}

void MapScreenController::Update() {
    if (engine::Input::GetKeyDown("escape")) engine::Application::Quit();
}

// Shows a zone from scratch: replaces the layout, refreshes the star count and name, closes both
// panels and, for a locked zone, explains what opens it. It does not store the zone as last
// played; the callers that want that do it themselves.
void MapScreenController::SetZone(std::int32_t zoneIndex) {
    if (!IsZone(zoneIndex)) {
        engine::Log("MapScreenController.SetZone out of range: " + std::to_string(zoneIndex));
        zoneIndex = 0;
    }
    if (_activeZoneObject) engine::Destroy(*_activeZoneObject);   // gone at the end of the frame
    // Dropped at once, so that if the new layout is missing the next SetZone does not destroy the
    // old object a second time.
    _activeZoneObject.Reset();

    // Read once and used twice, for the layout's Init and for the locked message, so both agree.
    const bool locked = LocationMissionRegistry::IsZoneLocked(zoneIndex);
    _activeZoneIndex = zoneIndex;
    if (SelectCircle) SelectCircle->SetPosition(kSelectCircleHidden);

    const std::string path = kZoneLayoutPath + std::to_string(zoneIndex);
    if (engine::Resources::Has(path)) {
        engine::GameObject& layout = GameFactory::CreateFromResource(path, glm::vec3(0.0f));
        _activeZoneObject = &layout;
        if (auto* zoneUi = layout.GetComponent<MapZoneUI>())
            zoneUi->Init(_mapCamera.get(), locked);
        else
            engine::Log("Map zone layout without MapZoneUI: " + path);
    } else {
        engine::Log("Map zone layout missing: " + path);
    }

    const std::int32_t stars = LocationMissionRegistry::GetStarsCount(zoneIndex);
    engine::Log("starsCollected = " + std::to_string(stars));
    if (_textCollectedStars)
        _textCollectedStars->text =
            std::to_string(stars) + "/" + std::to_string(LocationMissionRegistry::GetStarsMax(zoneIndex));
    if (_textZoneName) _textZoneName->text = LocationMissionRegistry::ZoneNames[static_cast<std::size_t>(zoneIndex)];

    if (_locationObjectivesUIOnMap) _locationObjectivesUIOnMap->CloseObjectives();
    // The mission panel closes too: left open, its start button would start the previous
    // zone's location with the new zone stored as the one played.
    if (_locationObjectivesUIOnMapNew) _locationObjectivesUIOnMapNew->CloseObjectives();
    // Forgets the chosen location, so the start button does nothing but log until a location is
    // pressed in this zone.
    _activeLocation.reset();
    // Hidden first for both outcomes, which clears a message left by a previously shown locked
    // zone.
    if (_zoneLockedUI) _zoneLockedUI->SetActive(false);

    if (!locked) return;
    if (_zoneLockedUI) _zoneLockedUI->SetActive(true);
    // Zone 0 never locks, so there is always a previous zone here.
    const std::string& previousName = LocationMissionRegistry::ZoneNames[static_cast<std::size_t>(zoneIndex - 1)];
    std::string message;
    // Picks the text by whether the previous zone can be played yet. For zone 2, if zone 1 is
    // locked too, the player is only sent to zone 1 without a number; if zone 1 is open, the text
    // names the threshold of 6.
    if (LocationMissionRegistry::IsZoneLocked(zoneIndex - 1)) {
        message = kit::Localization::Get("GET_MORE_STARS_IN") + " " + previousName + " " +
                  kit::Localization::Get("FIRST");
    } else {
        const std::int32_t needed = LocationMissionRegistry::GetNeededStarsToUnlockZone(zoneIndex);
        message = kit::Localization::Get("GET") + " " + std::to_string(needed) + " " +
                  kit::Localization::Get(needed == 1 ? "MORE_STAR_IN" : "MORE_STARS_IN") + " " +
                  previousName + " " + kit::Localization::Get("FIRST");
    }
    if (_textZoneLocked) _textZoneLocked->text = message;
}

void MapScreenController::OnButtonNextZone() {
    const std::int32_t count = LocationMissionRegistry::ZonesCount();
    // Wraps from the last zone to the first: (4 + 1) % 5 = 0.
    ChangeZone((_activeZoneIndex + 1) % count);
}

void MapScreenController::OnButtonPreviousZone() {
    const std::int32_t count = LocationMissionRegistry::ZonesCount();
    // Adding count first keeps the left side from going negative, since -1 % 5 is -1 in C++; from
    // zone 0 this gives (0 - 1 + 5) % 5 = 4.
    ChangeZone((_activeZoneIndex - 1 + count) % count);
}

void MapScreenController::ChangeZone(std::int32_t zoneIndex) {
    // The index changes at once; the layout follows under the fade. Each press queues its
    // own refresh, which shows whatever zone is current when it runs.
    _activeZoneIndex = zoneIndex;
    PlayFade(kFadeInState);
    // Two presses 0.05 seconds apart, starting from zone 1, make the first refresh build zone 3
    // already, and the second builds zone 3 again.
    Invoke(&MapScreenController::UpdateZone, kUpdateZoneSeconds);
    Invoke(&MapScreenController::StopFade, kStopFadeSeconds);
    PlaySelectSound();
    // Uses the index set above, so the bar changes at once, ahead of the layout.
    ShowLowerInfoBar();
}

void MapScreenController::UpdateZone() { SetZone(_activeZoneIndex); }

void MapScreenController::StopFade() {
    if (_fadeToBlack) _fadeToBlack->gameObject().SetActive(false);
}

// Handles a location press with the mission panel: an open location goes there with its picture, a
// locked one to the first panel's need-more-stars page.
void MapScreenController::OnPressLocationButtonNewUI(std::int32_t zone, std::int32_t index,
                                                     const std::shared_ptr<engine::Sprite>& missionImage) {
    std::shared_ptr<LocationInfo> location;
    bool locked = true;
    // The registry throws for a bad zone or index before any member is changed, so an earlier
    // choice survives a bad press.
    try {
        locked = LocationMissionRegistry::GetIsLocationLocked(zone, index);
        location = LocationMissionRegistry::GetLocationInfo(zone, index);
    } catch (const std::out_of_range&) {
        engine::Log("MapScreenController no such location: " + std::to_string(zone) + "_" + std::to_string(index));
        return;
    }
    _activeLocation = location;   // taken also for a locked location
    _locationIndex = index;
    if (locked) {
        if (_locationObjectivesUIOnMap) _locationObjectivesUIOnMap->SetNeedMoreStars(_activeLocation, _activeZoneIndex);
    } else {
        if (_locationObjectivesUIOnMapNew)
            _locationObjectivesUIOnMapNew->SetObjectives(_activeLocation, index, missionImage);
        ClosePolicyBanner();
    }
    PlaySelectSound();
}

// Unlike OnPressLocationButtonNewUI, shows both outcomes on the first panel and takes no picture.
void MapScreenController::OnPressLocationButton(std::int32_t zone, std::int32_t index) {
    bool locked = true;
    std::shared_ptr<LocationInfo> location;
    try {
        locked = LocationMissionRegistry::GetIsLocationLocked(zone, index);
        location = LocationMissionRegistry::GetLocationInfo(zone, index);
    } catch (const std::out_of_range&) {
        engine::Log("MapScreenController no such location: " + std::to_string(zone) + "_" + std::to_string(index));
        return;
    }
    _locationIndex = index;   // the chosen record stays as it was
    if (_locationObjectivesUIOnMap) {
        if (locked)
            _locationObjectivesUIOnMap->SetNeedMoreStars(location, _activeZoneIndex);
        else
            _locationObjectivesUIOnMap->SetObjectives(location);
    }
    if (!locked) ClosePolicyBanner();
    PlaySelectSound();
}

// Passes the choice to the battle through GameModel's static members, then loads the battle scene
// after a delay that leaves time for the fade-out.
void MapScreenController::OnButtonStartMission() {
    // Empty until a location is pressed through OnPressLocationButtonNewUI, and again after each
    // SetZone.
    if (!_activeLocation) {
        engine::Log("MapScreenController OnButtonStartMission without a location");
        return;
    }
    GameModel::LocationInfo = _activeLocation;
    GameModel::SetLastPlayedZone(_activeZoneIndex);
    GameModel::CurrentLocationIndex = _locationIndex;
    GameModel::LastPlayedLocationIndex = _locationIndex;
    engine::Log("MapScreenController OnButtonStartMission");
    PlayFade(kFadeOutState);
    PlaySelectSound();
    Invoke(&MapScreenController::LoadGameScene, kLoadGameSeconds);
}

// Starts the endless battle without a location press: it takes location 0 of the endless zone,
// whichever zone is on screen. That zone needs at least one record, because GetLocationInfo throws
// on an empty one.
void MapScreenController::OnButtonStartMissionInfinity() {
    GameModel::SetLastPlayedZone(kEndlessZone);
    GameModel::CurrentLocationIndex = 0;
    _activeLocation = LocationMissionRegistry::GetLocationInfo(kEndlessZone, 0);
    GameModel::LocationInfo = _activeLocation;
    engine::Log("MapScreenController StartInfinityMission " + std::to_string(GameModel::AfterMissions()));
    PlayFade(kFadeOutState);
    PlaySelectSound();
    Invoke(&MapScreenController::LoadGameScene, kLoadGameSeconds);
}

void MapScreenController::LoadGameScene() { engine::SceneManager::LoadScene("Game"); }

void MapScreenController::CloseObjectivesUI() {
    if (_locationObjectivesUIOnMap) _locationObjectivesUIOnMap->CloseObjectives();
}

void MapScreenController::LoadOutro() { engine::SceneManager::LoadScene("Outro0"); }

void MapScreenController::LoadCharacterCustomization() {
    engine::SceneManager::LoadScene("CharacterCustomization");
}

// Checks for the resource first, so a missing one gives a log line and no object. The created
// object is not kept in a member here.
void MapScreenController::CreateObjectivesUI() {
    if (!engine::Resources::Has(kFullScreenObjectiveUIPath)) {
        engine::Log(std::string("Map resource missing: ") + kFullScreenObjectiveUIPath);
        return;
    }
    GameFactory::CreateFromResource(kFullScreenObjectiveUIPath, kObjectivesUIPosition);
}

void MapScreenController::PlayFade(const char* state) {
    if (!_fadeToBlack) return;
    // Start and StopFade leave this object inactive, so it is switched on before the state is
    // played.
    _fadeToBlack->gameObject().SetActive(true);
    _fadeToBlack->Play(state, -1, 0.0f);
}

void MapScreenController::PlaySelectSound() {
    // A missing or switched-off sound source is skipped silently, so the buttons work without it.
    if (_selectZoneAudio && _selectZoneAudio->isActiveAndEnabled()) _selectZoneAudio->Play();
}

// Reads _activeZoneIndex, so it has to be called after the index has changed.
void MapScreenController::ShowLowerInfoBar() {
    if (_lowerInfoBar) _lowerInfoBar->SetActive(_activeZoneIndex != kEndlessZone);
}

void MapScreenController::ClosePolicyBanner() {
    if (_privacyPolicy) _privacyPolicy->ClosePolicyBannerGUI();
}

}  // namespace game
