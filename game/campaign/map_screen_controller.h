// The map screen, hub of the app: prepares the process at start-up (language, frame rate,
// analytics, the campaign registry), shows one zone at a time with its location buttons,
// stars and lock message, announces a newly opened zone once, shows a pressed location's
// mission and starts its battle by storing it in the game model and loading "Game".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/rich_text_label.h"

namespace game {

class LocationInfo;
class LocationObjectivesUIOnMap;
class LocationObjectivesUIOnMapNew;
class NotificationWindow;
class PrivacyPolicy;

class MapScreenController final : public engine::Component {
public:
    static constexpr const char* kZoneLayoutPath = "MenuMap/ZonesNewUI/MapZone";
    static constexpr const char* kFullScreenObjectiveUIPath = "FullScreenObjectiveUI";
    static constexpr const char* kFadeInState = "FadeInBlack";   // zone change
    static constexpr const char* kFadeOutState = "FadeBlack";    // mission start
    static constexpr const char* kLanguage = "EN";

    // The controller of the current map scene, set in Start; absent once the scene is gone.
    static inline engine::Ref<MapScreenController> Instance;

    // --- scene references (set by the scene; each is tested before use) ---
    engine::Ref<LocationObjectivesUIOnMap> _locationObjectivesUIOnMap;
    engine::Ref<LocationObjectivesUIOnMapNew> _locationObjectivesUIOnMapNew;
    engine::Ref<engine::RichTextLabel> _textCollectedStars;
    engine::Ref<engine::RichTextLabel> _textZoneName;
    engine::Ref<engine::Animator> _fadeToBlack;   // its object is shown only while a fade runs
    engine::Ref<engine::Camera> _mapCamera;       // handed to each zone layout's canvas
    engine::Ref<engine::RichTextLabel> _textZoneLocked;
    engine::Ref<engine::GameObject> _zoneLockedUI;
    engine::Ref<NotificationWindow> _notificationWindow;
    engine::Ref<engine::AudioSource> _selectZoneAudio;
    engine::Ref<engine::AudioSource> _zoneUnlockedAudio;
    engine::Ref<PrivacyPolicy> _privacyPolicy;   // its banner closes when objectives open
    engine::Ref<engine::Transform> SelectCircle;   // selection marker
    engine::Ref<engine::GameObject> _lowerInfoBar;

    // --- operations bound to the screen's buttons ---
    void OnButtonNextZone();       // wraps 4 -> 0
    void OnButtonPreviousZone();   // wraps 0 -> 4
    void OnPressLocationButtonNewUI(std::int32_t zone, std::int32_t index,
                                    const std::shared_ptr<engine::Sprite>& missionImage);
    void OnPressLocationButton(std::int32_t zone, std::int32_t index);
    // Stores the chosen location in the game model and loads "Game" a second later. Without
    // a chosen location it does nothing (one log line).
    void OnButtonStartMission();
    void OnButtonStartMissionInfinity();
    void CloseObjectivesUI();
    void LoadOutro();
    void LoadCharacterCustomization();
    void CreateObjectivesUI();

    // --- delayed steps ---
    void UpdateZone();      // shows zone _activeZoneIndex
    void StopFade();
    void LoadGameScene();

    // Shows a zone: swaps the layout, counts its stars, writes its name and lock message.
    void SetZone(std::int32_t zoneIndex);

    // --- what the screen shows (tests, tools) ---
    std::int32_t activeZoneIndex() const { return _activeZoneIndex; }
    std::int32_t locationIndex() const { return _locationIndex; }
    const std::shared_ptr<LocationInfo>& activeLocation() const { return _activeLocation; }
    engine::GameObject* activeZoneObject() const { return _activeZoneObject.get(); }

protected:
    // The scene is built: every reference above is set. Runs the start-up once per load.
    void Start() override;
    void Update() override;   // Escape quits

private:
    void ChangeZone(std::int32_t zoneIndex);
    void ShowZoneUnlockedNotice();
    void PlayFade(const char* state);
    void PlaySelectSound();
    void ShowLowerInfoBar();
    void ClosePolicyBanner();

    std::shared_ptr<LocationInfo> _activeLocation;
    engine::Ref<engine::GameObject> _activeZoneObject;
    std::int32_t _activeZoneIndex = 0;
    std::int32_t _locationIndex = 0;
};

}  // namespace game
