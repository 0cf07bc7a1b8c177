// The map's two objectives panels: which page shows, the mission text's font size by its
// length, and the closing animation hiding the panel.
#include "game/campaign/location_objectives_ui_on_map_new.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/rich_text_label.h"
#include "game/campaign/location_info.h"
#include "game/campaign/location_mission_registry.h"
#include "game/campaign/location_objectives_ui_on_map.h"
#include "game/campaign/map_screen_controller.h"
#include "map_scene_fixture.h"

namespace game {
namespace {

using testing::MapSceneTest;

// Only the mission text matters to the cases below; the other constructor arguments stay fixed, so
// a difference between two results comes from the text alone.
std::shared_ptr<LocationInfo> WithMission(const std::string& text) {
    return std::make_shared<LocationInfo>("9_9", 0, 0, 0, 0, text, 2, 100, false);
}

TEST(MissionTextLength, CountsUtf16Units) {
    EXPECT_EQ(LocationObjectivesUIOnMapNew::Utf16Length(""), 0);
    // The four Chinese characters take three UTF-8 bytes each but count as one unit each: 4 + 5
    // for "Z-Orb" + 10 trailing blanks = 19, where a byte count would give 27.
    EXPECT_EQ(LocationObjectivesUIOnMapNew::Utf16Length("清除Z-Orb感染          "), 19);
    // One code point in four bytes becomes a surrogate pair, so 2 differs from both the byte count
    // (4) and the character count (1).
    EXPECT_EQ(LocationObjectivesUIOnMapNew::Utf16Length("\xF0\x9F\x8F\xB0"), 2);   // outside the BMP
}

TEST_F(MapSceneTest, MissionTextFontSizeFollowsItsLength) {
    struct Case {
        std::string text;
        int fontSize;
    };
    // The limit lies between 30 and 31 units: 30 still gets the large size 57, 31 drops to 48. The
    // two kingdom texts measure 33 and 34, so both fall on the small side.
    const Case cases[] = {
        {std::string(30, 'a'), 57},
        {std::string(31, 'a'), 48},
        {std::string(29, 'a') + " ", 57},
        {std::string(30, 'a') + " ", 48},   // trailing blanks count
        {"清除Z-Orb感染          ", 57},
        {"The Doubbicuria Kingdom must fall", 48},
        {"Obliterate the Ekraiccoburg Empire", 48},
    };
    MapScreenController& map = OpenMap();
    auto* panel = map._locationObjectivesUIOnMapNew.get();
    ASSERT_NE(panel, nullptr);
    // One panel serves every case, so the size has to be set on each call: the third case returns
    // to 57 right after the second left it at 48.
    for (const Case& c : cases) {
        panel->SetObjectives(WithMission(c.text), 0, nullptr);
        EXPECT_EQ(panel->_objectivesText->text, c.text);
        EXPECT_EQ(panel->_objectivesText->fontSize, c.fontSize) << c.text;
        EXPECT_TRUE(log.Contains(std::to_string(LocationObjectivesUIOnMapNew::Utf16Length(c.text))));
    }
}

TEST_F(MapSceneTest, NoCampaignTextIsLongExceptTheTwoKingdoms) {
    // The registry is filled by hand because this test walks its list without opening the map.
    LocationMissionRegistry::Init();
    for (const auto& zone : LocationMissionRegistry::LocationInfoList)
        for (const auto& location : zone) {
            const std::string& text = location->MissionText();
            const bool long_ = text == "The Doubbicuria Kingdom must fall" || text == "Obliterate the Ekraiccoburg Empire";
            // Comparing the two flags for equality checks both directions: any other text growing
            // past the limit fails, and so does a kingdom text that shrinks to fit it.
            EXPECT_EQ(LocationObjectivesUIOnMapNew::Utf16Length(text) > LocationObjectivesUIOnMapNew::kShortTextMaxLength, long_)
                << location->UniquePrefsName();
        }
}

TEST_F(MapSceneTest, ClosingAnimationHidesThePanel) {
    MapScreenController& map = OpenMap();
    // Location 0 of zone 0 is open without any stars, so this press brings up the mission panel;
    // location 3 further down is still locked and gets the other one.
    map.OnPressLocationButtonNewUI(0, 0, nullptr);
    StepSeconds(0.3f);
    ASSERT_TRUE(Shown("Mission panel body"));
    Press("Close mission button");
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("Mission panel body"));

    map.OnPressLocationButtonNewUI(0, 3, nullptr);   // locked: the first panel
    StepSeconds(0.3f);
    ASSERT_TRUE(Shown("Objectives panel body"));
    Press("Close objectives button");
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("Objectives panel body"));
}

TEST_F(MapSceneTest, FirstPanelSwitchesBetweenItsPages) {
    MapScreenController& map = OpenMap();
    auto* first = map._locationObjectivesUIOnMap.get();
    ASSERT_NE(first, nullptr);
    first->SetObjectives(nullptr);
    StepSeconds(0.3f);
    EXPECT_TRUE(Shown("Objectives page"));
    EXPECT_FALSE(Shown("Need more stars page"));
    // The first panel is still open on its objectives page here, so this call has to take that
    // page down as well as put its own up.
    first->SetNeedMoreStars(nullptr, 0);
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("Objectives page"));
    EXPECT_TRUE(Shown("Need more stars page"));
}

}  // namespace
}  // namespace game
