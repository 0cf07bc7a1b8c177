// The map screen in its real scene: start-up, the zone shown and its lock message, the
// zone-unlocked notice, browsing, the language switch and starting a battle.
#include "game/campaign/map_screen_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_info.h"
#include "game/campaign/location_mission_registry.h"
#include "game/content/map_zone_templates.h"
#include "game/services/analytics_integration.h"
#include "kit/localization.h"
#include "map_scene_fixture.h"

namespace game {
namespace {

using testing::MapSceneTest;
using Registry = LocationMissionRegistry;

// The index goes straight into the registry's name list without a range check, so callers pass
// existing zones only, 0 to 4.
std::string ZoneName(int zone) { return Registry::ZoneNames[static_cast<std::size_t>(zone)]; }

TEST_F(MapSceneTest, FreshInstallShowsZoneZeroWithOnlyTheFirstLocation) {
    std::vector<std::string> events;
    // The observer goes in before the map opens because the events checked below are sent while
    // the scene starts. Comparing the whole vector also fixes their order and rules out extra
    // ones.
    AnalyticsIntegration::observer = [&events](const std::string& name) { events.push_back(name); };

    MapScreenController& map = OpenMap();

    EXPECT_EQ(map.activeZoneIndex(), 0);
    EXPECT_EQ(Text("Zone name text"), "低地区   ");
    EXPECT_EQ(Text("Collected stars text"), "0/7");
    EXPECT_TRUE(log.Contains("starsCollected = 0"));
    EXPECT_TRUE(Shown("Location 0_0"));
    // Zone 0 has seven locations, as the "0/7" above shows. Location 0 needs no star, so the loop
    // starts at 1 and expects the remaining six to be hidden.
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(Shown(LocationButtonName(0, i))) << i;
    EXPECT_FALSE(Shown("Zone locked panel"));
    EXPECT_FALSE(Shown("Notification window"));
    EXPECT_FALSE(Shown("Fade"));
    EXPECT_TRUE(Shown("Lower info bar"));
    EXPECT_EQ(events, (std::vector<std::string>{"Started App", "First Launch!", "Loaded Map Screen"}));
    // The flag is used up by the start-up just run: "First Launch!" was sent in it, and a later
    // launch must not count as the first.
    EXPECT_FALSE(GameModel::FirstLaunch());
    EXPECT_EQ(engine::Screen::sleepTimeout, -1);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    // The observer is static and holds a reference to the local vector, so it has to be dropped
    // before that vector is destroyed.
    AnalyticsIntegration::observer = nullptr;
}

TEST_F(MapSceneTest, SixthVictoryAnnouncesTheNextZoneOnce) {
    // Six of the seven stars are enough to open zone 1; the test with five stars covers the other
    // side of this threshold.
    Complete(0, 6);
    MapScreenController& map = OpenMap();

    EXPECT_TRUE(Shown("Notification window"));
    EXPECT_EQ(Text("Notification text"), kit::Localization::Get("UNLOCKED_A") + " 高地区      !");
    // The map opens on the zone just unlocked and stores it as the last played one. Browsing with
    // the arrows, by contrast, stores nothing.
    EXPECT_EQ(map.activeZoneIndex(), 1);
    EXPECT_EQ(Text("Zone name text"), ZoneName(1));
    EXPECT_EQ(GameModel::LastPlayedZone(), 1);
    EXPECT_TRUE(Registry::IsZoneUnlockedNotificationShowed(1));

    Press("OK button");
    EXPECT_FALSE(Shown("Notification window"));

    // Reopening builds a new controller, so the notice stays away only because its flag was stored
    // in the first visit. Zone 1 comes back through the stored last played zone.
    OpenMap();   // the next return from a battle
    EXPECT_FALSE(Shown("Notification window"));
    EXPECT_EQ(MapScreenController::Instance->activeZoneIndex(), 1);
}

TEST_F(MapSceneTest, FiveStarsAnnounceNothing) {
    Complete(0, 5);
    MapScreenController& map = OpenMap();
    EXPECT_FALSE(Shown("Notification window"));
    EXPECT_EQ(map.activeZoneIndex(), 0);
    EXPECT_FALSE(Registry::IsZoneUnlockedNotificationShowed(1));
}

TEST_F(MapSceneTest, LockedZoneMessageNamesThresholdAndPreviousZone) {
    struct Case {
        const char* what;
        int zone0Stars, zone1Stars, zone;
        std::string message;
    };
    const auto get = [](const char* key) { return kit::Localization::Get(key); };
    // The case table reads zone names while it is being built, ahead of the first OpenMap, so the
    // registry is initialised here.
    Registry::Init();
    const std::vector<Case> cases{
        // Zone 1 open with 2 of its stars: the threshold 6, not the 4 still missing.
        {"previous open", 6, 2, 2,
         get("GET") + " 6 " + get("MORE_STARS_IN") + " " + ZoneName(1) + " " + get("FIRST")},
        {"previous open, none earned", 6, 0, 2,
         get("GET") + " 6 " + get("MORE_STARS_IN") + " " + ZoneName(1) + " " + get("FIRST")},
        {"previous locked too", 0, 0, 3, get("GET_MORE_STARS_IN") + " " + ZoneName(2) + " " + get("FIRST")},
    };
    for (const Case& c : cases) {
        // Stars are kept in the preferences, so without this wipe the six stars of one case would
        // still be there in the next, and "previous locked too" would not start from nothing. The
        // notice flag is wiped along with them, which is why it is set again afterwards.
        engine::PlayerPrefs::DeleteAll();
        Registry::SetZoneUnlockedNotificationShowed(1);   // no notice in the way
        Complete(0, c.zone0Stars);
        Complete(1, c.zone1Stars);
        MapScreenController& map = OpenMap();
        map.SetZone(c.zone);
        StepFrames(2);

        EXPECT_TRUE(Shown("Zone locked panel")) << c.what;
        EXPECT_EQ(Text("Zone locked text"), c.message) << c.what;
        // A locked zone keeps its picture and name but hides the whole button group, so none of
        // its locations can be pressed.
        EXPECT_FALSE(Shown("Buttons")) << c.what;
        EXPECT_TRUE(Shown("Zone picture")) << c.what;
        EXPECT_EQ(Text("Zone name text"), ZoneName(c.zone)) << c.what;
    }
}

TEST_F(MapSceneTest, BrowsingWrapsAroundAndNeverStoresTheZone) {
    MapScreenController& map = OpenMap();

    // Going back from zone 0 wraps to zone 4, the last of five. The index and the lower bar change
    // in the press itself; the layout waits for the delayed refresh under the fade.
    Press("Previous zone button");
    EXPECT_EQ(map.activeZoneIndex(), 4);   // at once
    EXPECT_TRUE(Shown("Fade"));
    EXPECT_FALSE(Shown("Lower info bar"));
    EXPECT_EQ(Text("Zone name text"), ZoneName(0));   // the layout follows 0.1 s later
    // 0.15 s is past the refresh at 0.1 s but before the fade ends; the next step brings the total
    // to 0.45 s, when the fade is gone.
    StepSeconds(0.15f);
    EXPECT_EQ(Text("Zone name text"), ZoneName(4));
    EXPECT_TRUE(Shown("Fade"));
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("Fade"));

    Press("Next zone button");
    EXPECT_EQ(map.activeZoneIndex(), 0);
    // The bar is back before any frame has run, so it follows the index and not the layout.
    EXPECT_TRUE(Shown("Lower info bar"));
    StepSeconds(0.5f);
    EXPECT_EQ(Text("Zone name text"), ZoneName(0));
    EXPECT_TRUE(Shown("Location 0_0"));
    EXPECT_EQ(GameModel::LastPlayedZone(), 0);
    // LastPlayedZone() gives 0 here whether or not something was stored, so only the missing key
    // shows that browsing wrote nothing.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(GameModel::LAST_PLAYED_ZONE));
}

TEST_F(MapSceneTest, RepeatedPressesShowTheZoneCurrentWhenTheRefreshRuns) {
    MapScreenController& map = OpenMap();
    Press("Next zone button");
    // The second press comes before the refresh of the first has run. The refresh has to read the
    // index when it runs, 2, and not the 1 that was current at the first press; otherwise zone 1
    // would be laid out.
    Press("Next zone button");
    EXPECT_EQ(map.activeZoneIndex(), 2);
    StepSeconds(0.5f);
    EXPECT_EQ(Text("Zone name text"), ZoneName(2));
    EXPECT_EQ(engine::GameObject::Find("MapZone1"), nullptr);
    EXPECT_NE(engine::GameObject::Find("MapZone2"), nullptr);
}

TEST_F(MapSceneTest, ShowsTheLastPlayedZone) {
    Complete(0, 7);
    Complete(1, 6);
    // With 7 stars in zone 0 and 6 in zone 1 both unlock notices would be due. Marking them as
    // shown leaves the stored zone as the only thing that decides what opens.
    Registry::SetZoneUnlockedNotificationShowed(1);
    Registry::SetZoneUnlockedNotificationShowed(2);
    GameModel::SetLastPlayedZone(2);
    MapScreenController& map = OpenMap();
    EXPECT_EQ(map.activeZoneIndex(), 2);
    EXPECT_EQ(Text("Collected stars text"), "0/6");
    EXPECT_TRUE(Shown("Location 2_0"));
    EXPECT_FALSE(Shown("Zone locked panel"));
}

TEST_F(MapSceneTest, StoredZoneOutOfRangeFallsBackToZoneZero) {
    // The value is written directly to the preferences to get an index past the last zone, 4, into
    // the start-up code.
    engine::PlayerPrefs::SetInt(GameModel::LAST_PLAYED_ZONE, 9);
    MapScreenController& map = OpenMap();
    EXPECT_EQ(map.activeZoneIndex(), 0);
    EXPECT_TRUE(log.Contains("MapScreenController LastPlayedZone out of range: 9"));
    EXPECT_TRUE(Shown("Location 0_0"));
}

TEST_F(MapSceneTest, ANonEnglishDeviceReloadsTheMapOnceAndStaysEnglish) {
    kit::Localization::SetSystemLanguageForTests("ZH");
    ASSERT_EQ(kit::Localization::CurrentLanguageCode(), "ZH");
    const int loadsBefore = engine::SceneManager::LoadCount();
    // The returned controller is dropped on purpose: the reload replaces it, so a reference kept
    // from here could refer to a destroyed object.
    OpenMap();
    StepFrames(5);
    EXPECT_EQ(engine::SceneManager::LoadCount(), loadsBefore + 2);   // the load and one reload
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Map");
    EXPECT_EQ(kit::Localization::CurrentLanguageCode(), "EN");
    // Thirty more frames without another load show that the switch to English settles and does not
    // reload the map again and again.
    StepFrames(30);
    EXPECT_EQ(engine::SceneManager::LoadCount(), loadsBefore + 2);
}

TEST_F(MapSceneTest, NoticeDueDuringTheLanguageReloadShowsAfterIt) {
    kit::Localization::SetSystemLanguageForTests("ZH");
    Complete(0, 6);
    OpenMap();
    // The first load is thrown away by the language reload. Had it already marked the notice as
    // shown, the second load would stay silent and the player would miss it.
    StepFrames(3);
    EXPECT_TRUE(Shown("Notification window"));
    EXPECT_EQ(MapScreenController::Instance->activeZoneIndex(), 1);
    EXPECT_TRUE(Registry::IsZoneUnlockedNotificationShowed(1));
}

TEST_F(MapSceneTest, StartingAMissionStoresItAndLoadsTheBattleASecondLater) {
    // Starts from a value other than 0, so that the 0 expected below proves the mission start
    // wrote the index.
    GameModel::LastPlayedLocationIndex = 5;
    OpenMap();
    Press("Location 0_0");
    StepSeconds(0.3f);
    ASSERT_TRUE(Shown("Start mission button"));
    Press("Start mission button");

    ASSERT_TRUE(GameModel::LocationInfo);
    EXPECT_EQ(GameModel::LocationInfo->UniquePrefsName(), "0_0");
    EXPECT_EQ(GameModel::LastPlayedZone(), 0);
    EXPECT_EQ(GameModel::CurrentLocationIndex, 0);
    EXPECT_EQ(GameModel::LastPlayedLocationIndex, 0);
    EXPECT_TRUE(GameModel::IsFirstMission());
    EXPECT_TRUE(log.Contains("MapScreenController OnButtonStartMission"));
    EXPECT_TRUE(Shown("Fade"));

    StepSeconds(0.9f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Map");
    StepSeconds(0.2f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
}

TEST_F(MapSceneTest, ChangingZoneClosesTheMissionOfTheZoneLeft) {
    Complete(0, 3);
    OpenMap();
    Press("Location 0_2");
    StepSeconds(0.3f);
    ASSERT_TRUE(Shown("Start mission button"));
    Press("Next zone button");
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("Mission panel body"));
    // The button is hidden by now, so the handler is called directly. Leaving the zone has to
    // clear the chosen location too, or this call would start the mission of a zone no longer
    // shown.
    MapScreenController::Instance->OnButtonStartMission();
    EXPECT_FALSE(GameModel::LocationInfo);
    EXPECT_TRUE(log.Contains("MapScreenController OnButtonStartMission without a location"));
}

TEST_F(MapSceneTest, EscapeQuits) {
    OpenMap();
    engine::Input::SetKey("escape", true);
    Step();
    EXPECT_TRUE(engine::Application::quitRequested());
}

}  // namespace
}  // namespace game
