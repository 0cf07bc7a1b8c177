/*
 * Checks the dots a Minimap computes for tagged scene objects on a 400 x 100 panel. BuildPanel
 * makes the panel and its two markers, whose colours the unit dots take; Tagged and AddCastles
 * place the objects, and Dots turns them into rectangles that CentresOf picks out by colour.
 * Castle pieces or, without them, the ground set the length of field that is mapped. A Minimap
 * keeps that extent between calls to Dots, so it matters whether a test reuses one or takes a new
 * one.
 */
#include "app/window/minimap.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_builder.h"
#include "support/scene_test.h"

namespace app::window {
namespace {

constexpr engine::Color kPlayer{0.2f, 0.4f, 1.0f, 1.0f};
constexpr engine::Color kEnemy{1.0f, 0.2f, 0.1f, 1.0f};
const UiRect kPanelRect{{0.0f, 0.0f}, {400.0f, 100.0f}};

// A battlefield from x -100 to 100 (castle pieces at both ends) under a minimap panel with
// its two side markers.
class MinimapTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BuildPanel();
    }
    void BuildPanel() {
        engine::GameObject& canvas = engine::ui::CreateCanvas(scene(), "Canvas");
        panel = &engine::ui::CreatePanel(canvas, Minimap::kPanelName).gameObject();
        engine::ui::CreateImage(*panel, Minimap::kPlayerMarkerName, engine::ui::Stretch(), kPlayer);
        engine::ui::CreateImage(*panel, Minimap::kEnemyMarkerName, engine::ui::Stretch(), kEnemy);
    }
    engine::GameObject& Tagged(const char* tag, glm::vec3 position) {
        engine::GameObject& object = scene().CreateGameObject(tag);
        object.SetTag(tag);
        object.transform().localPosition = position;
        return object;
    }
    void AddCastles() {
        Tagged(Minimap::kPlayerCastleTag, {-100.0f, 0.0f, 0.0f});
        Tagged(Minimap::kEnemyCastleTag, {100.0f, 0.0f, 0.0f});
    }
    // The dots of one colour, by their centres.
    std::vector<glm::vec2> CentresOf(const std::vector<MinimapDot>& dots, engine::Color color) {
        // The colours are compared exactly, so the darker castle dots are left out and the result
        // holds units alone, in the order of `dots`.
        std::vector<glm::vec2> centres;
        for (const MinimapDot& dot : dots)
            if (dot.color == color) centres.push_back((dot.rect.min + dot.rect.max) * 0.5f);
        return centres;
    }

    engine::GameObject* panel = nullptr;
    Minimap minimap;
};

TEST_F(MinimapTest, UnitsAreDotsAlongThePanelInTheirSidesColour) {
    AddCastles();
    Tagged(Minimap::kPlayerUnitTag, {-100.0f, 0.0f, 0.0f});
    Tagged(Minimap::kPlayerUnitTag, {0.0f, 0.0f, 0.0f});
    Tagged(Minimap::kEnemyUnitTag, {50.0f, 0.0f, 0.0f});
    Tagged("Untagged", {10.0f, 0.0f, 0.0f});

    const auto& dots = minimap.Dots(*panel, kPanelRect);
    ASSERT_EQ(dots.size(), 5u);  // two castle pieces, three units
    const auto player = CentresOf(dots, kPlayer);
    const auto enemy = CentresOf(dots, kEnemy);
    ASSERT_EQ(player.size(), 2u);
    ASSERT_EQ(enemy.size(), 1u);
    // The castles span the panel less a small margin and half a dot at each end.
    EXPECT_LT(player[0].x, 30.0f);
    // x = 0 is halfway between the castles at -100 and 100, so it falls at half of 400 as long as
    // both margins are equal.
    EXPECT_NEAR(player[1].x, 200.0f, 0.5f);
    EXPECT_GT(enemy[0].x, 200.0f);
    EXPECT_LT(enemy[0].x, 320.0f);
    for (const MinimapDot& dot : dots) {
        EXPECT_GE(dot.rect.min.x, kPanelRect.min.x);
        EXPECT_LE(dot.rect.max.x, kPanelRect.max.x);
        EXPECT_GE(dot.rect.min.y, kPanelRect.min.y);
        EXPECT_LE(dot.rect.max.y, kPanelRect.max.y);
    }
    // Castle pieces are the bigger dots, a shade darker.
    const MinimapDot& castle = dots.front();
    // Relies on castle dots coming before unit dots in the list, so that front() is a castle and
    // back() a unit.
    EXPECT_GT(castle.rect.max.y - castle.rect.min.y, dots.back().rect.max.y - dots.back().rect.min.y);
    EXPECT_LT(castle.color.b, kPlayer.b);
}

TEST_F(MinimapTest, TheExtentHoldsWhileCastlePiecesFall) {
    AddCastles();
    engine::GameObject& inner = Tagged(Minimap::kEnemyCastleTag, {60.0f, 0.0f, 0.0f});
    // Entry 0 is taken to be the piece at x = 100, which AddCastles made before `inner`.
    engine::GameObject& outer = *engine::GameObject::FindGameObjectsWithTag(Minimap::kEnemyCastleTag)[0];
    Tagged(Minimap::kPlayerUnitTag, {0.0f, 0.0f, 0.0f});
    // This first call lets the minimap take in the full extent. Measured anew after the collapse,
    // the field would run from -100 to 60 and the unit at 0 would move from 200 to about 250.
    const glm::vec2 before = CentresOf(minimap.Dots(*panel, kPanelRect), kPlayer).back();
    outer.SetActive(false);  // the far piece collapsed; the near one still stands
    ASSERT_TRUE(inner.activeInHierarchy());
    const glm::vec2 after = CentresOf(minimap.Dots(*panel, kPanelRect), kPlayer).back();
    EXPECT_EQ(before, after);
}

TEST_F(MinimapTest, WhereTheFieldIsFound) {
    struct Case {
        const char* name;
        bool castles;
        bool ground;
        float unitX;
        float expectedCentreX;  // of the unit's dot
    };
    // Castles at +-100 win over the ground of +-200; the ground alone maps its own length.
    for (auto [name, castles, ground, unitX, expectedX] :
         {Case{"castles", true, false, 0.0f, 200.0f}, Case{"castles and ground", true, true, 0.0f, 200.0f},
          Case{"ground only", false, true, 100.0f, 298.0f}}) {
        engine::Scene caseScene(name);
        engine::Scene* original = engine::Scene::Active();
        engine::Scene::SetActive(&caseScene);
        BuildPanel();
        if (castles) AddCastles();
        if (ground) {
            engine::GameObject& field = Tagged(Minimap::kGroundTag, {0.0f, -0.5f, 0.0f});
            // The scale serves as the ground's size: 400 gives x from -200 to 200, so a unit at
            // 100 sits at three quarters of the panel, 300 less the margin's effect, hence about
            // 298.
            field.transform().localScale = {400.0f, 1.0f, 60.0f};
        }
        Tagged(Minimap::kPlayerUnitTag, {unitX, 0.0f, 0.0f});
        // A new Minimap for each scene, since one that had already found a field could keep the
        // earlier extent.
        Minimap fresh;
        const auto centres = CentresOf(fresh.Dots(*panel, kPanelRect), kPlayer);
        ASSERT_FALSE(centres.empty()) << name;
        EXPECT_NEAR(centres.back().x, expectedX, 2.5f) << name;
        // Put back before caseScene goes out of scope, so that the active scene is not left
        // pointing to a destroyed one.
        engine::Scene::SetActive(original);
    }
}

TEST_F(MinimapTest, AcrossTheFieldMapsOntoThePanelsHeight) {
    AddCastles();
    engine::GameObject& field = Tagged(Minimap::kGroundTag, {0.0f, -0.5f, 0.0f});
    // A depth of 60 gives z from -30 to 30, which maps onto the panel's y from 0 to 100, less a
    // little at the edges to keep whole dots inside.
    field.transform().localScale = {240.0f, 1.0f, 60.0f};
    Tagged(Minimap::kEnemyUnitTag, {0.0f, 0.0f, -30.0f});
    Tagged(Minimap::kEnemyUnitTag, {0.0f, 0.0f, 30.0f});
    Tagged(Minimap::kEnemyUnitTag, {0.0f, 0.0f, 500.0f});  // off the field: kept at the edge
    const auto centres = CentresOf(minimap.Dots(*panel, kPanelRect), kEnemy);
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_LT(centres[0].y, 10.0f);
    EXPECT_GT(centres[1].y, 90.0f);
    EXPECT_EQ(centres[2].y, centres[1].y);
}

TEST_F(MinimapTest, NothingToMapIsOneLogLineAndNoDots) {
    Tagged(Minimap::kPlayerUnitTag, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(minimap.Dots(*panel, kPanelRect).empty());
    // Asked twice of the same minimap, so that the count below shows the message is not repeated.
    EXPECT_TRUE(minimap.Dots(*panel, kPanelRect).empty());
    EXPECT_EQ(log.Count("The minimap finds no castles and no ground to map"), 1);
}

TEST_F(MinimapTest, BrokenPositionsAndAnEmptyPanelDrawNothing) {
    AddCastles();
    // A NaN position would spread into the dot's rectangle, so this unit must be skipped while the
    // castles still show.
    Tagged(Minimap::kEnemyUnitTag, {std::nanf(""), 0.0f, 0.0f});
    EXPECT_EQ(minimap.Dots(*panel, kPanelRect).size(), 2u);  // the castles only
    EXPECT_TRUE(minimap.Dots(*panel, {{0.0f, 0.0f}, {0.0f, 0.0f}}).empty());
}

TEST_F(MinimapTest, AHiddenMinimapIsNotFound) {
    EXPECT_EQ(Minimap::FindShownPanel(), panel);
    panel->SetActive(false);
    EXPECT_EQ(Minimap::FindShownPanel(), nullptr);
    // Shown again, so that the hidden parent canvas is the only reason for the null below.
    panel->SetActive(true);
    panel->transform().parent()->gameObject().SetActive(false);
    EXPECT_EQ(Minimap::FindShownPanel(), nullptr);
}

}  // namespace
}  // namespace app::window
