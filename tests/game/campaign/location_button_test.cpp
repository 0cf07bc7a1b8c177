// Location buttons on the real zone layouts: faces, lock states, presses, the endless button,
// and the second button kind on a small hand-made layout.
#include "game/campaign/location_button.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_button_new.h"
#include "game/campaign/location_info.h"
#include "game/campaign/location_mission_registry.h"
#include "game/campaign/map_screen_controller.h"
#include "game/content/map_zone_templates.h"
#include "map_scene_fixture.h"

namespace game {
namespace {

using testing::MapSceneTest;
using Registry = LocationMissionRegistry;

// Neither the lookup nor the component is checked for null, so the name must belong to an object
// that Find can see and that carries an Image.
engine::Image& Face(const std::string& name) {
    return *engine::GameObject::Find(name)->GetComponent<engine::Image>();
}

TEST_F(MapSceneTest, CompletedLocationShowsTheFullStarExceptInTheEndlessZone) {
    // A zone opens with six stars in the zone before it. Seven in zone 0 open zone 1, and six in
    // zone 3 open zone 4. The single star in zone 1 leaves location 1_3 locked, since that one
    // needs two.
    Complete(0, 7);
    Complete(1, 1);
    Complete(3, 6);
    Complete(4, 1);
    // Records the unlock notice of zones 1 to 4 as already given, so that none is pending when the
    // map opens.
    for (int zone = 1; zone <= 4; ++zone) Registry::SetZoneUnlockedNotificationShowed(zone);
    GameModel::SetLastPlayedZone(1);
    MapScreenController& map = OpenMap();

    EXPECT_EQ(Face("Location 1_0").sprite, StarFullPicture());
    // Open but not completed, so it keeps its own mission picture.
    EXPECT_EQ(Face("Location 1_1").sprite, MissionPicture(1, 1));
    EXPECT_TRUE(log.Contains("Location 1_0 Button Init _zoneIndex = 1, _locationIndex = 0 isLocked = False"));
    EXPECT_TRUE(log.Contains("Location 1_3 Button Init _zoneIndex = 1, _locationIndex = 3 isLocked = True"));

    map.SetZone(4);
    StepFrames(2);
    // Location 4_0 was completed above and still shows its mission picture; in the endless zone a
    // star does not replace the face.
    EXPECT_EQ(Face("Location 4_0").sprite, MissionPicture(4, 0));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Shown(LocationButtonName(4, i))) << i;
    EXPECT_TRUE(Shown(kEndlessButtonName));
}

TEST_F(MapSceneTest, PressingALocationShowsItsMissionAndMarksTheButton) {
    int pressed = 0;
    struct Counter {
        int* count;
        void Count() { ++*count; }
    };
    Counter counter{&pressed};
    // The delegate refers to the local counter through its address while the event is static, so
    // the subscription has to be removed before the test returns.
    GameModel::OnPressMission.Subscribe(engine::Delegate::Of<&Counter::Count>(&counter));
    OpenMap();

    Press("Location 0_0");
    StepSeconds(0.3f);
    EXPECT_EQ(pressed, 1);
    // The press hands the picture on the button to GameModel, and the mission page then shows that
    // same picture as its icon.
    EXPECT_EQ(GameModel::EnemyHouseSprite, MissionPicture(0, 0));
    EXPECT_TRUE(Shown("Mission page"));
    // The blanks at the end of the mission text reach the label untrimmed.
    EXPECT_EQ(Text("Mission text"), "摧毁巨石        ");
    EXPECT_EQ(Face("Mission icon").sprite, MissionPicture(0, 0));
    EXPECT_FALSE(Shown("Privacy banner"));
    EXPECT_FALSE(Shown("More apps button"));
    ASSERT_TRUE(MapScreenController::Instance->SelectCircle);
    EXPECT_LT(MapScreenController::Instance->SelectCircle->position().x, 100.0f);   // on the map, not parked away
    GameModel::OnPressMission.Unsubscribe(engine::Delegate::Of<&Counter::Count>(&counter));
}

TEST_F(MapSceneTest, ALockedLocationShowsTheNeedMoreStarsPage) {
    MapScreenController& map = OpenMap();
    // Calls the map directly, with the arguments of a press on 0_3. That location is locked here
    // because zone 0 has no star yet.
    map.OnPressLocationButtonNewUI(0, 3, MissionPicture(0, 3));
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown("Need more stars page"));
    EXPECT_FALSE(Shown("Objectives page"));
    EXPECT_FALSE(Shown("Mission panel body"));
    ASSERT_TRUE(map.activeLocation());   // the record is taken all the same
    EXPECT_EQ(map.activeLocation()->UniquePrefsName(), "0_3");
    EXPECT_TRUE(Shown("Privacy banner"));
}

TEST_F(MapSceneTest, APressOnAMisconfiguredLocationIsLoggedAndIgnored) {
    MapScreenController& map = OpenMap();
    // Zone 0 holds indexes 0 to 6 and the zones run from 0 to 4, so both calls name a record that
    // does not exist. Each entry point has to log it and leave the active location unset.
    map.OnPressLocationButtonNewUI(0, 7, nullptr);
    map.OnPressLocationButton(5, 0);
    EXPECT_TRUE(log.Contains("MapScreenController no such location: 0_7"));
    EXPECT_TRUE(log.Contains("MapScreenController no such location: 5_0"));
    EXPECT_FALSE(map.activeLocation());
}

TEST_F(MapSceneTest, EndlessButtonStartsTheEndlessBattleWithTheZonesFirstRecord) {
    // Six stars in each of zones 0 to 3 satisfy the lock rule for every later zone, so zone 4 is
    // open. In zone 2 six means all of its locations.
    Complete(0, 6);
    Complete(1, 6);
    Complete(2, 6);
    Complete(3, 6);
    for (int zone = 1; zone <= 4; ++zone) Registry::SetZoneUnlockedNotificationShowed(zone);
    GameModel::SetLastPlayedZone(4);
    GameModel::SetAfterMissions(3);
    // A value unlike the index 0 that the endless battle uses, so the check below shows that
    // starting it does not overwrite the last played location.
    GameModel::LastPlayedLocationIndex = 5;
    OpenMap();
    EXPECT_FALSE(Shown("Lower info bar"));

    Press(kEndlessButtonName);
    // The record is set during the press itself, before another frame runs. The change to the
    // battle scene is checked only after the wait of 1.1 seconds below.
    ASSERT_TRUE(GameModel::LocationInfo);
    EXPECT_EQ(GameModel::LocationInfo->UniquePrefsName(), "4_0");
    EXPECT_EQ(GameModel::LastPlayedZone(), 4);
    EXPECT_EQ(GameModel::CurrentLocationIndex, 0);
    EXPECT_EQ(GameModel::LastPlayedLocationIndex, 5);
    EXPECT_TRUE(log.Contains("MapScreenController StartInfinityMission 3"));
    StepSeconds(1.1f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
}

TEST_F(MapSceneTest, EndlessButtonOfALockedZoneDoesNothing) {
    MapScreenController& map = OpenMap();
    engine::GameObject* endless = nullptr;
    map.SetZone(4);
    StepFrames(2);
    // The locked layout hides its buttons; a press that reaches one anyway is ignored.
    endless = engine::GameObject::Find(kEndlessButtonName);
    EXPECT_EQ(endless, nullptr);
    // The argument true takes in inactive children too. Find has just shown that the endless
    // button cannot be reached by name, so the hidden buttons are collected from the zone object
    // and called directly.
    for (auto* button : map.activeZoneObject()->GetComponentsInChildren<LocationButton>(true)) {
        button->OnPressInfinity();
        button->OnPress();
    }
    EXPECT_FALSE(GameModel::LocationInfo);
    EXPECT_FALSE(map.activeLocation());
}

// The second button kind, on a layout of its own under the real map.
class LocationButtonNewTest : public MapSceneTest {
protected:
    // Call it after OpenMap and before stepping. The indexes and child objects are filled in here,
    // and the button works out its lock state only when the next frame runs.
    LocationButtonNew& MakeButton(int zone, int location) {
        auto& object = scene().CreateGameObject("New button");
        auto& lockImage = scene().CreateGameObject("Lock image", &object.transform());
        auto& stars = scene().CreateGameObject("Stars", &object.transform());
        auto& button = object.AddComponent<LocationButtonNew>();
        button._zoneIndex = zone;
        button._locationIndex = location;
        button._lockImage = &lockImage;
        button._stars = &stars;
        return button;
    }
};

TEST_F(LocationButtonNewTest, ShowsStarsWhenOpenAndHidesWhenLocked) {
    OpenMap();
    auto& open = MakeButton(0, 0);
    // Location 0_4 needs three stars of zone 0 and there are none.
    auto& locked = MakeButton(0, 4);
    StepFrames(1);
    EXPECT_TRUE(open.gameObject().activeSelf());
    EXPECT_TRUE(open._stars->activeSelf());
    EXPECT_FALSE(open._lockImage->activeSelf());
    // A locked button of this kind hides its whole object, not just its stars.
    EXPECT_FALSE(locked.gameObject().activeSelf());
    EXPECT_TRUE(locked._isLocked);
}

TEST_F(LocationButtonNewTest, PressOpensTheFirstPanelWithoutTouchingTheChosenRecord) {
    MapScreenController& map = OpenMap();
    auto& open = MakeButton(0, 0);
    StepFrames(1);
    // Index 0 is noted by the map, but no record becomes active and no enemy picture is set. A
    // press on the other button kind does both.
    open.OnPress();
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown("Objectives page"));
    EXPECT_FALSE(Shown("Need more stars page"));
    EXPECT_EQ(map.locationIndex(), 0);
    EXPECT_FALSE(map.activeLocation());
    EXPECT_FALSE(GameModel::EnemyHouseSprite);

    // Location 0_5 is locked without stars, so the same map now swaps the objectives page for the
    // one asking for more stars.
    map.OnPressLocationButton(0, 5);
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown("Need more stars page"));
    EXPECT_EQ(map.locationIndex(), 5);
}

}  // namespace
}  // namespace game
