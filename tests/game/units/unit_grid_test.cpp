// The spatial index of a side's units must answer every search exactly as walking the whole
// list in order does: same choice, same tie (the entry listed first), same camera bound. The
// walks below are the rules written out plainly; layouts on a coarse lattice make equal
// distances common, so ties are exercised on every query.
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/battle/game_model.h"
#include "game/units/unit_grid.h"
#include "tests/support/scene_test.h"

namespace game {
namespace {

using Units = UnitGrid::Units;
constexpr float kInf = std::numeric_limits<float>::infinity();

// The attack search's choice for a unit without a target within the keeping distance.
engine::Transform* WalkAttack(const Units& units, const glm::vec3& here, float keep, float maxX) {
    engine::Transform* chosen = nullptr;
    bool kept = false;
    float best = kInf;
    for (const auto& unit : units) {
        if (!unit) continue;
        const glm::vec3 there = unit->transform().position();
        if (!(there.x < maxX)) continue;
        const float distance = glm::distance(here, there);
        if (distance < best) {
            best = distance;
            if (kept) continue;
            chosen = &unit->transform();
            kept = distance < keep;
        }
    }
    return chosen;
}

float WalkNearestDistance(const Units& units, const glm::vec3& here) {
    float best = kInf;
    for (const auto& unit : units)
        if (unit) best = std::min(best, glm::distance(here, unit->transform().position()));
    return best;
}

engine::Transform* Attack(const UnitGrid& grid, const glm::vec3& here, float keep, float maxX) {
    if (engine::Transform* close = grid.FirstWithin(here, keep, maxX)) return close;
    return grid.Nearest(here, maxX);
}

class UnitGridTest : public engine::testing::SceneTest {
protected:
    engine::GameObject& Unit(const glm::vec3& at) {
        engine::GameObject& object = engine::GameObject::Create("Unit");
        object.transform().SetPosition(at);
        return object;
    }
};

TEST_F(UnitGridTest, AnswersLikeTheWalkOverTheWholeListOnRandomLayouts) {
    engine::Random::InitState(11);
    struct Layout {
        int units;
        float spreadX;  // the lattice spans -spreadX .. spreadX along the lane
        float spreadZ;
        float step;     // lattice step: small steps give many equal distances
    };
    for (const Layout layout : {Layout{1, 5, 5, 1}, Layout{40, 10, 4, 1}, Layout{300, 100, 20, 0.5f},
                                Layout{300, 100, 20, 3}, Layout{200, 4000, 20, 1}}) {
        SCOPED_TRACE(layout.units);
        Units units;
        const auto lattice = [&](float spread) {
            const int steps = static_cast<int>(spread / layout.step);
            return static_cast<float>(engine::Random::Range(-steps, steps + 1)) * layout.step;
        };
        for (int i = 0; i < layout.units; ++i) {
            if (i % 17 == 5) units.emplace_back(nullptr);  // a unit already gone
            units.emplace_back(&Unit({lattice(layout.spreadX), 0.0f, lattice(layout.spreadZ)}));
        }
        UnitGrid grid;
        grid.Refresh(units);
        for (int q = 0; q < 200; ++q) {
            // Queries inside the spread, on the lattice, and well outside it.
            const float reach = q % 5 == 0 ? 3.0f : 1.0f;
            const glm::vec3 here{lattice(layout.spreadX * reach), 0.0f, lattice(layout.spreadZ * reach)};
            for (const float maxX : {kInf, 0.0f, lattice(layout.spreadX)}) {
                ASSERT_EQ(Attack(grid, here, 2.0f, maxX), WalkAttack(units, here, 2.0f, maxX))
                    << here.x << "," << here.z << " bound " << maxX;
            }
            for (const float radius : {0.0f, 2.0f, 25.0f})
                ASSERT_EQ(grid.AnyWithin(here, radius), !(WalkNearestDistance(units, here) > radius));
        }
    }
}

// A battle's shape: an army packed in a block, searched from a block of its enemies across a
// gap, from far behind them and from inside; units stand at different heights (the distance
// is in 3D, the cells only cover the ground). Searches from afar are where the cells passed
// over and the early stop matter most.
TEST_F(UnitGridTest, AnswersLikeTheWalkForAnArmySearchedFromAcrossTheField) {
    engine::Random::InitState(23);
    struct Army {
        int units;
        float frontX;   // the block spans frontX .. frontX + depth
        float depth;
        float width;    // and -width/2 .. width/2 across the lane
    };
    for (const Army army : {Army{60, 20, 6, 37}, Army{2500, 20, 68, 37}, Army{400, -10, 20, 4}}) {
        SCOPED_TRACE(army.units);
        const auto spot = [](float from, float span, float step) {
            const int steps = static_cast<int>(span / step);
            return from + static_cast<float>(engine::Random::Range(0, steps + 1)) * step;
        };
        Units units;
        for (int i = 0; i < army.units; ++i)
            units.emplace_back(&Unit({spot(army.frontX, army.depth, 1.0f), spot(0.0f, 1.0f, 0.5f),
                                      spot(-army.width / 2, army.width, 1.0f)}));
        UnitGrid grid;
        grid.Refresh(units);
        for (int q = 0; q < 300; ++q) {
            // Behind the enemy front, in the gap, inside the block and beyond its far side.
            const float x = spot(-120.0f, 240.0f, 0.5f);
            const glm::vec3 here{x, spot(0.0f, 1.0f, 0.5f), spot(-25.0f, 50.0f, 1.0f)};
            for (const float maxX : {kInf, army.frontX, army.frontX + army.depth / 2, -200.0f}) {
                ASSERT_EQ(Attack(grid, here, 2.0f, maxX), WalkAttack(units, here, 2.0f, maxX))
                    << here.x << "," << here.y << "," << here.z << " bound " << maxX;
            }
            for (const float radius : {2.0f, 25.0f})
                ASSERT_EQ(grid.AnyWithin(here, radius), !(WalkNearestDistance(units, here) > radius));
        }
    }
}

// A unit thrown off to a position that is not finite is never the answer, and does not hide
// the others: the cells it is filed in and the spans they record must still lead to them.
TEST_F(UnitGridTest, PositionsThatAreNotFiniteHideNoOtherUnit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Units units{&Unit({nan, 0, 3}), &Unit({kInf, 0, 0}), &Unit({5, 0, nan}), &Unit({-kInf, 0, -kInf}),
                &Unit({4, 0, 1}), &Unit({-7, 0, -2}), &Unit({30, 0, 0})};
    UnitGrid grid;
    grid.Refresh(units);
    for (const glm::vec3 here : {glm::vec3{0, 0, 0}, glm::vec3{5, 0, 3}, glm::vec3{-40, 0, 0},
                                 glm::vec3{100, 0, -30}}) {
        for (const float maxX : {kInf, 4.0f, -10.0f})
            EXPECT_EQ(Attack(grid, here, 2.0f, maxX), WalkAttack(units, here, 2.0f, maxX))
                << here.x << "," << here.z << " bound " << maxX;
        for (const float radius : {2.0f, 25.0f})
            EXPECT_EQ(grid.AnyWithin(here, radius), !(WalkNearestDistance(units, here) > radius));
    }
}

TEST_F(UnitGridTest, EqualDistancesGoToTheEntryListedFirst) {
    Units units{&Unit({-6, 0, 0}), &Unit({6, 0, 0}), &Unit({0, 0, 6})};
    UnitGrid grid;
    grid.Refresh(units);
    EXPECT_EQ(grid.Nearest({0, 0, 0}, kInf), &units[0]->transform());
    units = {units[1], units[0], units[2]};  // the same list in another order
    grid.Rebuild(units);
    EXPECT_EQ(grid.Nearest({0, 0, 0}, kInf), &units[0]->transform());
    // Within the keeping distance the first listed wins even against a nearer one.
    Units close{&Unit({1.5f, 0, 0}), &Unit({0.5f, 0, 0})};
    grid.Refresh(close);
    EXPECT_EQ(grid.FirstWithin({0, 0, 0}, 2.0f, kInf), &close[0]->transform());
    // At or beyond the bound a unit is never chosen, however near.
    EXPECT_EQ(grid.Nearest({0, 0, 0}, 0.5f), nullptr);
    EXPECT_EQ(grid.First(), &close[0]->transform());
}

// Units placed or listed anew between two searches of the same frame are seen at once.
TEST_F(UnitGridTest, SeesMovesAndNewEntriesWithinOneFrame) {
    engine::GameObject& far = Unit({50, 0, 0});
    GameModel::EnemyAllUnits = {&far};
    const UnitGrid& grid = EnemyGridOf(false);
    EXPECT_FALSE(grid.AnyWithin({0, 0, 0}, 25.0f));
    far.transform().SetPosition({10, 0, 0});
    EXPECT_TRUE(EnemyGridOf(false).AnyWithin({0, 0, 0}, 25.0f));
    engine::GameObject& near = Unit({3, 0, 0});
    GameModel::EnemyAllUnits.emplace_back(&near);
    EXPECT_EQ(EnemyGridOf(false).Nearest({0, 0, 0}, kInf), &near.transform());
    GameModel::EnemyAllUnits = {};
    EXPECT_EQ(EnemyGridOf(false).Nearest({0, 0, 0}, kInf), nullptr);
}

}  // namespace
}  // namespace game
