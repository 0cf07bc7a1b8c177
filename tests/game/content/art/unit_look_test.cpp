// What a unit shows of its state: its side's banner, the strike of a melee fighter, the hit
// flash, the health bar once hurt, a miner's load, and the stand-in that falls and fades at
// its death while the unit itself goes as the rules say.
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/content/art/unit_look.h"
#include "game/content/team_colors.h"
#include "game/units/resource_bucket_visuals.h"
#include "tests/game/units/battlefield_fixture.h"

namespace game {
namespace {

class UnitLookTest : public testing::BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        engine::Renderer::SetFramesDrawn(true);
        // Passing this gate to SpawnUnit makes a unit of the opponent's side, and passing nothing
        // or null makes one of the player's. It stands 80 units away along x, well clear of the
        // units spawned near the origin.
        opponentGate = &engine::GameObject::Create("Opponent gate").transform();
        opponentGate->SetPosition({80.0f, 0.0f, 0.0f});
    }

    // The path is a chain of child names below the unit's root, joined by slashes. A path that
    // leads nowhere gives null, so a test can assert on it before going on.
    static engine::GameObject* Child(Character& unit, const char* path) {
        engine::Transform* node = unit.transform().Find(path);
        return node ? &node->gameObject() : nullptr;
    }
    // A missing object, renderer or material gives a default colour instead of a null dereference,
    // so the comparison in the test decides the outcome.
    static engine::Color ColorOf(engine::GameObject* object) {
        auto* renderer = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
        return renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->color : engine::Color{};
    }
    // The comparison is exact because the team colours should reach the material unchanged. Alpha
    // is left out.
    static bool SameRgb(engine::Color a, engine::Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }

    void TearDown() override {
        // The switch is static and outlives the fixture, so a test that turned drawing off would
        // otherwise leave it off for whatever runs next.
        engine::Renderer::SetFramesDrawn(true);
        BattlefieldTest::TearDown();
    }

    engine::Transform* opponentGate = nullptr;
};

TEST_F(UnitLookTest, EachSideShowsItsOwnBannerShapeAndBarColour) {
    // A row names the flag that must be active, the one that must be inactive, and the colour
    // shared by the shown flag and the health bar's fill.
    struct Case { bool enemy; const char* shown; const char* hidden; engine::Color colour; };
    for (const Case c : {Case{false, "Team banner/Player flag", "Team banner/Opponent flag", content::kPlayerTeamColor},
                         Case{true, "Team banner/Opponent flag", "Team banner/Player flag", content::kOpponentTeamColor}}) {
        Character& unit = SpawnUnit("UnarmedKnight", {0.0f, 0.0f, 0.0f}, c.enemy ? opponentGate : nullptr);
        Step();
        ASSERT_NE(Child(unit, c.shown), nullptr);
        EXPECT_TRUE(Child(unit, c.shown)->activeSelf()) << c.shown;
        EXPECT_FALSE(Child(unit, c.hidden)->activeSelf()) << c.hidden;
        EXPECT_TRUE(SameRgb(ColorOf(Child(unit, c.shown)), c.colour));
        EXPECT_TRUE(SameRgb(ColorOf(Child(unit, "Health/Healthbar/Fill")), c.colour));
        // The unit is destroyed and a step is run before the next case spawns its own unit on the
        // same spot.
        engine::Destroy(unit.gameObject());
        Step();
    }
}

TEST_F(UnitLookTest, HealthBarShowsOnceHurtShrinksWithLivesAndHidesAtFullLives) {
    Character& unit = SpawnUnit("UnarmedKnight", {0.0f, 0.0f, 0.0f});
    Step();
    engine::GameObject* health = Child(unit, "Health");
    engine::Transform* fill = unit.transform().Find("Health/Healthbar/Fill");
    ASSERT_TRUE(health && fill);
    const float full = unit.lives;
    EXPECT_FALSE(health->activeSelf());
    // A quarter of the full lives must scale the fill to 0.25 along x, so the bar's width is lives
    // divided by full lives.
    unit.lives = full * 0.25f;
    Step();
    EXPECT_TRUE(health->activeSelf());
    EXPECT_NEAR(fill->localScale.x, 0.25f, 1e-4f);
    unit.lives = full;   // healed (a test's doing: no rule heals)
    Step();
    EXPECT_FALSE(health->activeSelf());
}

TEST_F(UnitLookTest, LosingLivesFlashesBrieflyThenTheFigureWearsItsColoursAgain) {
    Character& unit = SpawnUnit("UnarmedKnight", {0.0f, 0.0f, 0.0f}, opponentGate);
    Step();
    auto* body = Child(unit, "Body")->GetComponent<engine::MeshRenderer>();
    const auto worn = body->sharedMaterial();   // the opponent's material, put on at its start
    auto* look = unit.GetComponent<art::UnitLook>();
    // The field is lowered directly, with no blow struck, so the look has to notice the loss from
    // the lives themselves. The step before this has already shown it the full value.
    unit.lives -= 5.0f;
    Step();
    EXPECT_TRUE(look->flashing());
    EXPECT_NE(body->sharedMaterial(), worn);
    // The extra 0.02 seconds carries the clock past the end of the flash. After that the very same
    // material must be back, not merely one of equal colour.
    StepSeconds(art::kHitFlashSeconds + 0.02f);
    EXPECT_FALSE(look->flashing());
    EXPECT_EQ(body->sharedMaterial(), worn);
}

TEST_F(UnitLookTest, AMeleeFightersAnimatorStaysInTheStrikeWhileItStrikes) {
    Character& knight = SpawnUnit("UnarmedKnight", {0.0f, 0.0f, 0.0f});
    Character& foe = SpawnUnit("UnarmedKnight", {1.0f, 0.0f, 0.0f}, opponentGate);
    Step();
    foe.lives = 1e6f;   // stands long enough to be struck for a while
    // The target and the attack are set by hand, so the test does not depend on the knight finding
    // its foe.
    knight.currentTarget = &foe.transform();
    knight.StartActionAttackingCharacter();
    // One frame would only prove that the strike began; after twenty the animator must still be in
    // it.
    StepFrames(20);
    auto* animator = knight.GetComponent<engine::Animator>();
    EXPECT_TRUE(knight.IsAttacking());
    EXPECT_EQ(animator->CurrentStateName(), Character::ATTACKING);
    EXPECT_TRUE(animator->GetBool(Character::ATTACKING));
}

TEST_F(UnitLookTest, AMinersBucketFillsWithItsLoad) {
    PlaceNugget(kGate + glm::vec3(6.0f, 0.0f, 0.0f), 100.0f);
    Character& miner = ReleaseMiner();
    Step();
    auto* bucket = miner.GetComponentInChildren<ResourceBucketVisuals>();
    ASSERT_NE(bucket, nullptr);
    const float empty = bucket->_fill->localScale.y;
    // The assertion stops the test if the load does not pass 0.4 within the time limit, since the
    // checks below need a partly filled bucket.
    ASSERT_GT(StepUntil([&] { return miner.collectedGold() > 0.4f; }, 30.0f), 0);
    const float load = miner.collectedGold();
    // The height runs in a straight line between the two scales: a load of 0.5 puts it halfway
    // from empty to full.
    EXPECT_NEAR(bucket->_fill->localScale.y,
                bucket->_scaleEmpty.y + (bucket->_scaleFull.y - bucket->_scaleEmpty.y) * load, 1e-3f);
    EXPECT_GT(bucket->_fill->localScale.y, empty);
}

TEST_F(UnitLookTest, ADeadUnitGoesAsBeforeWhileItsStandInFallsFadesAndGoes) {
    Character& unit = SpawnUnit("Giant", {5.0f, 0.0f, 2.0f}, opponentGate);
    // The unit is entered in the enemy list by hand, so that the empty list after its death shows
    // it was taken out.
    GameModel::AddEnemyTroop(unit.transform(), false);
    Step();
    // The name is put together while the unit lives, because its object may be gone after the step
    // in which it dies.
    const std::string name = "Fallen " + unit.gameObject().name();
    unit.lives = 0.0f;
    Step();
    EXPECT_TRUE(GameModel::EnemyAllUnits.empty()) << "the unit deregisters at once";
    engine::GameObject* fallen = engine::GameObject::Find(name);
    ASSERT_NE(fallen, nullptr);
    EXPECT_GT(fallen->transform().childCount(), 5);
    auto* stand = fallen->GetComponent<art::FallingStandIn>();
    // The figure's up direction is compared before and after the fall. Upright the dot product is
    // 1, lying flat it is 0, and a value below 0.2 means a turn of more than about 78 degrees.
    const glm::vec3 upright = fallen->transform().rotation() * glm::vec3(0, 1, 0);
    StepSeconds(art::kFallSeconds + 0.05f);
    const glm::vec3 fallenUp = fallen->transform().rotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(glm::dot(upright, fallenUp), 0.2f) << "lying down after the fall";
    // Halfway through the fade the alpha should be near 0.5. The band from 0.25 to 0.75 leaves
    // room for the small extra time stepped after the fall.
    StepSeconds(art::kFadeSeconds * 0.5f);
    ASSERT_FALSE(stand->materials.empty());
    EXPECT_LT(stand->materials.front()->color.a, 0.75f);
    EXPECT_GT(stand->materials.front()->color.a, 0.25f);
    StepSeconds(art::kFadeSeconds * 0.5f + 0.1f);
    EXPECT_EQ(engine::GameObject::Find(name), nullptr);
}

TEST_F(UnitLookTest, AFigureWithoutItsBarOrBannerSaysSoOnceAndPlaysOn) {
    Character& unit = SpawnUnit("UnarmedKnight", {0.0f, 0.0f, 0.0f});
    auto* look = unit.GetComponent<art::UnitLook>();
    // Both parts are taken away before the first step, so the look meets the gap when it starts.
    // One missing flag of the two is enough for the banner message.
    look->health = nullptr;
    look->opponentFlag = nullptr;
    Step();
    EXPECT_EQ(log.Count("UnitLook: no health bar on " + unit.gameObject().name()), 1);
    EXPECT_EQ(log.Count("UnitLook: no side banner on " + unit.gameObject().name()), 1);
    unit.lives *= 0.5f;
    StepFrames(3);
    unit.lives = 0.0f;
    Step();
    EXPECT_NE(engine::GameObject::Find("Fallen " + std::string("UnarmedKnight")), nullptr);
}

TEST_F(UnitLookTest, WithoutDrawingNothingIsShownAndNoStandInIsLeft) {
    engine::Renderer::SetFramesDrawn(false);
    Character& unit = SpawnUnit("UnarmedKnight", {0.0f, 0.0f, 0.0f});
    Step();
    const std::string name = "Fallen " + unit.gameObject().name();
    // With frames drawn, this loss would show the bar.
    unit.lives = unit.lives * 0.5f;
    Step();
    EXPECT_FALSE(Child(unit, "Health")->activeSelf());
    unit.lives = 0.0f;
    Step();
    EXPECT_EQ(engine::GameObject::Find(name), nullptr);
}

}  // namespace
}  // namespace game
