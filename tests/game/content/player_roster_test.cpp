// The player's production panel content: the roster's fixed roles, the player's unit
// templates, the unit button template's contract and the row that lays the buttons out.
#include "game/content/player_roster.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_query.h"
#include "game/command/button_stats.h"
#include "game/command/character_build_slider_progress.h"
#include "game/content/unit_catalogue_data.h"
#include "game/units/character.h"
#include "support/scene_test.h"

namespace game {
namespace {

namespace ui = engine::ui;

class PlayerRosterTest : public engine::testing::SceneTest {
protected:
    // The templates are registered after the base set-up and before each test, because the tests
    // build the roster or load the templates by path.
    void SetUp() override {
        SceneTest::SetUp();
        RegisterPlayerRosterTemplates();
    }
};

TEST_F(PlayerRosterTest, NineSlotsWithTheFixedRolesAndTheTablesPrices) {
    const std::vector<Troop> roster = BuildPlayerRoster();
    // An assertion rather than an expectation, since the role check below indexes up to slot 6.
    ASSERT_GE(roster.size(), 9u) << "the campaign offers up to nine units";
    struct Role {
        std::size_t slot;
        const char* templateName;
    };
    // Only these four slots are pinned to a template name; the loop further down checks the others
    // by price, build time and image without fixing which unit they hold.
    for (auto [slot, name] :
         {Role{0, "GoldMiner"}, Role{1, "UnarmedKnight"}, Role{2, "Goblin"}, Role{6, "Bot"}}) {
        ASSERT_TRUE(roster[slot].deployableTroops) << slot;
        EXPECT_EQ(roster[slot].deployableTroops->name(), name) << slot;
    }
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const Troop& troop = roster[i];
        ASSERT_TRUE(troop.deployableTroops) << i;
        // The kinds array runs parallel to the roster: slot i must carry the cost and build time
        // of the catalogue entry for kind i. Reordering one without the other fails here.
        const auto& entry = UnitCatalogue::Shared().Entry(kPlayerRosterKinds[i]);
        EXPECT_EQ(troop.troopCosts, entry.troopCosts) << i;
        EXPECT_EQ(troop.buildTime, static_cast<float>(entry.buildTime)) << i;
        EXPECT_GT(troop.buildTime, 0.0f) << i;
        EXPECT_TRUE(troop.buttonImage) << i;
        EXPECT_FALSE(troop.button) << "filled in when the buttons are made";
    }
    EXPECT_FALSE(log.Contains("Player roster"));
}

TEST_F(PlayerRosterTest, PlayerUnitsAreKnightsThatAttackTheEnemyCastle) {
    const std::vector<Troop> roster = BuildPlayerRoster();
    for (std::size_t i = 0; i < roster.size(); ++i) {
        // Peek reads the template itself, so no copy of the unit is placed in the scene.
        engine::GameObject& unit = roster[i].deployableTroops->Peek();
        EXPECT_EQ(unit.tag(), kPlayerUnitTag) << i;
        auto* character = unit.GetComponent<Character>();
        ASSERT_NE(character, nullptr) << i;
        EXPECT_EQ(character->attackCastleTag, "Enemy Castle") << i;
        // The comparison works both ways: slot 0 must be a gold collector, and every later slot
        // must not be.
        EXPECT_EQ(character->_goldCollector, i == 0) << "only the miner's slot gathers: " << i;
    }
}

TEST_F(PlayerRosterTest, TheUnitButtonMeetsTheProductionQueuesContract) {
    engine::GameObject& canvas = ui::CreateCanvas(scene(), "Canvas");
    scene().CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::GameObject& button =
        engine::Instantiate(engine::Resources::Load(kUnitButtonPath), &canvas.transform());
    // One frame runs before the checks, so the components have started and the rectangles can be
    // hit by the raycasts at the end.
    Step();

    auto* face = button.GetComponent<engine::Image>();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(button.GetComponent<engine::Outline>(), nullptr);
    ASSERT_NE(button.GetComponent<engine::Button>(), nullptr);
    // The search takes the first text it finds, hidden ones included, so a text placed ahead of
    // the price in the hierarchy would be picked up instead.
    auto* price = button.GetComponentInChildren<engine::TextGraphic>(true);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->gameObject().name(), "Price") << "the first text under the button";

    auto* slider = button.GetComponentInChildren<engine::Slider>(true);
    ASSERT_NE(slider, nullptr);
    auto* progress = slider->GetComponent<CharacterBuildSliderProgress>();
    ASSERT_NE(progress, nullptr);
    // The progress component must refer to the slider on its own object, not merely to some
    // slider.
    EXPECT_TRUE(progress->_slider.Is(slider));

    auto* stats = button.GetComponentInChildren<buttonStats>(true);
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->BuildQueueVisuals);
    ASSERT_TRUE(stats->BuildQueueText);
    // With the text beneath the badge object, hiding or showing the badge takes the count along
    // with it.
    EXPECT_TRUE(
        stats->BuildQueueText->transform().IsChildOf(stats->BuildQueueVisuals->transform()));
    ASSERT_TRUE(stats->stats);
    // The panel has to start hidden in a newly made button.
    EXPECT_FALSE(stats->stats->activeSelf());

    // A press anywhere on the button, the progress bar and the badge included, reaches it.
    auto* events = engine::EventSystem::current();
    for (engine::GameObject* part : std::vector<engine::GameObject*>{
             &button, &slider->gameObject(), stats->BuildQueueVisuals.get()}) {
        // The press is aimed at the centre of each part's screen rectangle. The hit must be the
        // button's own image even over the bar and the badge, so graphics on those parts must not
        // catch the ray themselves.
        const auto rect = engine::ScreenRectOf(*part);
        ASSERT_TRUE(rect) << part->name();
        const engine::Graphic* hit = events->RaycastTopmost((rect->min + rect->max) * 0.5f);
        EXPECT_EQ(hit, face) << part->name();
    }
}

TEST_F(PlayerRosterTest, TheNewUnitEffectPlaysBrieflyAndGoes) {
    engine::GameObject& effect = engine::Instantiate(engine::Resources::Load(kNewUnitEffectPath),
                                                     glm::vec3{1, 0, 0}, glm::quat{1, 0, 0, 0});
    ASSERT_NE(effect.GetComponent<engine::ParticleSystem>(), nullptr);
    // The handle turns false once the object is destroyed, whereas the plain reference above must
    // not be used after that.
    engine::Ref<engine::GameObject> handle = &effect;
    StepSeconds(2.0f);
    EXPECT_FALSE(handle);
}

TEST_F(PlayerRosterTest, TheRowLaysButtonsOutLeftToRightInSiblingOrder) {
    engine::GameObject& canvas = ui::CreateCanvas(scene(), "Canvas");
    engine::GameObject& row = ui::CreateObject(canvas, "Character buttons");
    // The gap is set before the first frame, in which the row does its layout.
    row.AddComponent<UnitButtonRow>().spacing = 10.0f;
    std::vector<engine::RectTransform*> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back(ui::CreateObject(row, std::to_string(i), ui::At({0.5f, 0.5f}, {100, 80}))
                              .GetComponent<engine::RectTransform>());
    Step();
    for (int i = 0; i < 3; ++i) {
        // Each step is the button's width plus the spacing, 100 + 10 = 110, so the three buttons
        // stand at 0, 110 and 220.
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->anchoredPosition,
                  glm::vec2(110.0f * static_cast<float>(i), 0.0f))
            << i;
        // The buttons were made with 0.5, 0.5 and must end up anchored to the row's left edge at
        // mid height, which is what lets the positions above count from the left.
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->anchorMin, glm::vec2(0.0f, 0.5f));
    }
}

}  // namespace
}  // namespace game
