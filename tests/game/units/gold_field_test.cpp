// Gold fields, nuggets, the clearing of nuggets near an object and the bucket display.
#include "game/units/gold_field.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "game/battle/game_model.h"
#include "game/content/gold_templates.h"
#include "game/units/gold_resource.h"
#include "game/units/remove_close_gold.h"
#include "game/units/resource_bucket_visuals.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Mines one nugget every frame, as a gatherer at it does.
class Drill final : public engine::Component {
public:
    // Becomes empty when the nugget is destroyed, so a drill left over stops mining by itself.
    engine::Ref<GoldResource> nugget;

protected:
    void Update() override {
        if (nugget) nugget->CollectResource();
    }
};

// Gives each test a started game and the gold templates, and clears the log so that counts exclude
// what the set-up wrote.
class GoldTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameModel::StartGame();
        RegisterGoldTemplates();
        log.Clear();
    }

    // Starts a nugget with a chosen amount. Its start-up adds 0.3 to a random draw, so the queued
    // draw is the amount less 0.3: for 1.2 it is 0.9. The Step runs that start-up, which uses up
    // the draw.
    GoldResource& PlaceNugget(const glm::vec3& position, float remaining) {
        engine::Random::QueueFloat(remaining - 0.3f);
        engine::GameObject& object = engine::Instantiate(
            engine::Resources::Load(kGoldNuggetPath), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Step();
        return *object.GetComponent<GoldResource>();
    }

    float BodyScale(const GoldResource& nugget) { return nugget._container->localScale.x; }
};

TEST_F(GoldTest, AFieldScattersEightNuggetsInItsSquareAtItsHeight) {
    engine::GameObject& field =
        engine::Instantiate(engine::Resources::Load(kGoldFieldPath), {0.0f, 2.0f, 0.0f},
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The queued draws of -20 and 20 are the ends of this range.
    ASSERT_FLOAT_EQ(field.GetComponent<GoldField>()->radius, 20.0f);
    // The first nugget's draws: dx, then dz, then its turn.
    engine::Random::QueueFloat(-20.0f);
    engine::Random::QueueFloat(20.0f);
    engine::Random::QueueInt(359);
    // The field and its nuggets all start within this one Step.
    Step();
    ASSERT_EQ(GameModel::GoldResources.size(), 8u);
    EXPECT_EQ(log.Count("path = Game/Gold/Gold0"), 8);
    const glm::vec3 first = GameModel::GoldResources[0]->transform().position();
    EXPECT_EQ(first, glm::vec3(-20.0f, 2.0f, 20.0f));
    EXPECT_NEAR(GameModel::GoldResources[0]->transform().eulerAngles().y, 359.0f, 0.01f);
    for (const auto& nugget : GameModel::GoldResources) {
        const glm::vec3 p = nugget->transform().position();
        EXPECT_GE(p.x, -20.0f);
        EXPECT_LE(p.x, 20.0f);
        EXPECT_GE(p.z, -20.0f);
        EXPECT_LE(p.z, 20.0f);
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        const float yaw = nugget->transform().eulerAngles().y;
        // The turn is drawn as a whole number of degrees.
        EXPECT_NEAR(yaw, std::round(yaw), 0.01f);
        EXPECT_GE(nugget->_resourceRemaining, 0.3f);
        EXPECT_LE(nugget->_resourceRemaining, 1.3f);
    }
}

TEST_F(GoldTest, ANuggetShowsFullUntilMinedBelowOneThenShrinksToItsMinimum) {
    GoldResource& nugget = PlaceNugget({0.0f, 0.0f, 0.0f}, 1.2f);
    EXPECT_FLOAT_EQ(nugget._resourceRemaining, 1.2f);
    EXPECT_FLOAT_EQ(BodyScale(nugget), 1.0f);
    // Mining takes 0.01 per second, so the three calls go from 1.2 to 1.1, 1.0 and 0.9. Full size
    // holds down to 1.0; at 0.9 the scale is 0.3 + 0.7 * 0.9 = 0.93.
    engine::Time::deltaTime = 10.0f;  // a tenth of a nugget per call
    nugget.CollectResource();
    EXPECT_FLOAT_EQ(BodyScale(nugget), 1.0f);
    nugget.CollectResource();
    nugget.CollectResource();
    EXPECT_NEAR(nugget._resourceRemaining, 0.9f, 1e-5f);
    EXPECT_NEAR(BodyScale(nugget), 0.3f + 0.7f * 0.9f, 1e-5f);
    // No time passes in the next call, so the amount stays at exactly 0 and the nugget is kept,
    // while its size is still worked out anew: 0.3, the smallest.
    nugget._resourceRemaining = 0.0f;
    engine::Time::deltaTime = 0.0f;
    nugget.CollectResource();
    EXPECT_FLOAT_EQ(BodyScale(nugget), 0.3f);
}

TEST_F(GoldTest, AWeakNuggetLastsThirtySecondsForOneGathererAndFifteenForTwo) {
    for (int drills : {1, 2}) {
        // An amount of 0.3 at 0.01 per second lasts 30 seconds; two drills take 0.02 per second
        // and need 15.
        GoldResource& nugget = PlaceNugget({0.0f, 0.0f, 0.0f}, 0.3f);
        engine::Ref<engine::GameObject> object = &nugget.gameObject();
        std::vector<engine::GameObject*> miners;
        for (int i = 0; i < drills; ++i) {
            miners.push_back(&engine::GameObject::Create("Drill"));
            miners.back()->AddComponent<Drill>().nugget = &nugget;
        }
        int frames = 0;
        // The limit of 2400 frames ends the loop if the nugget is never used up.
        while (object && frames < 60 * 40) {
            Step();
            ++frames;
        }
        EXPECT_NEAR(frames * kDt, 30.0f / static_cast<float>(drills), 2 * kDt) << drills;
        EXPECT_TRUE(GameModel::GoldResources.empty());
        for (auto* miner : miners) engine::Destroy(*miner);
        Step();
    }
}

TEST_F(GoldTest, ANuggetMinedToExactlyZeroStaysAndGoesBelowIt) {
    GoldResource& nugget = PlaceNugget({0.0f, 0.0f, 0.0f}, 1.0f);
    engine::Ref<engine::GameObject> object = &nugget.gameObject();
    // One second of mining takes exactly this amount, which leaves 0. Removal needs an amount
    // below zero, so the nugget outlives the Step that follows.
    nugget._resourceRemaining = 0.01f;
    engine::Time::deltaTime = 1.0f;
    nugget.CollectResource();
    EXPECT_EQ(nugget._resourceRemaining, 0.0f);
    Step();
    EXPECT_TRUE(object);
    EXPECT_EQ(GameModel::GoldResources.size(), 1u);
    engine::Time::deltaTime = 1.0f;
    // Now the amount goes negative: the nugget leaves the list at once, its object only at the end
    // of the frame.
    nugget.CollectResource();
    EXPECT_TRUE(GameModel::GoldResources.empty());
    nugget.CollectResource();  // a second gatherer in the same frame: no second removal
    EXPECT_TRUE(object);       // until the end of the frame
    Step();
    EXPECT_FALSE(object);
}

TEST_F(GoldTest, ANuggetWithoutBodyIsMinedAndRemovedNormally) {
    GoldResource& nugget = PlaceNugget({0.0f, 0.0f, 0.0f}, 0.3f);
    engine::Ref<engine::GameObject> object = &nugget.gameObject();
    nugget._container.Reset();
    // Takes 0.31 from 0.3, so a single call uses the nugget up, with no body to scale on the way.
    engine::Time::deltaTime = 31.0f;
    nugget.CollectResource();
    EXPECT_TRUE(GameModel::GoldResources.empty());
    Step();
    EXPECT_FALSE(object);
}

TEST_F(GoldTest, ANuggetIsUnlistedHoweverItsObjectGoes) {
    GoldResource& unlisted = PlaceNugget({0.0f, 0.0f, 0.0f}, 1.0f);
    GoldResource& destroyed = PlaceNugget({5.0f, 0.0f, 0.0f}, 1.0f);
    GoldResource& kept = PlaceNugget({9.0f, 0.0f, 0.0f}, 1.0f);
    engine::Ref<engine::GameObject> unlistedObject = &unlisted.gameObject();
    // The first entry is the nugget placed first, so this takes out the one called unlisted.
    GameModel::GoldResources.erase(GameModel::GoldResources.begin());
    unlisted.DestroyGold();                   // no longer listed: only its object goes
    engine::Destroy(destroyed.gameObject());  // not through DestroyGold
    Step();
    EXPECT_FALSE(unlistedObject);
    ASSERT_EQ(GameModel::GoldResources.size(), 1u);
    EXPECT_TRUE(GameModel::GoldResources[0].Is(&kept));
}

TEST_F(GoldTest, AClearingRemovesNuggetsNearerThanItsDistance) {
    struct Spot {
        glm::vec3 position;
        bool removed;
    };
    // The distance is 5 and must be undercut: 4.9 goes, exactly 5.0 stays. The third spot, about
    // 4.24 away with its height counted, goes too.
    const std::vector<Spot> spots = {
        {{0.0f, 0.0f, 0.0f}, true},  {{4.9f, 0.0f, 0.0f}, true},   {{0.0f, 3.0f, -3.0f}, true},
        {{5.0f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, -8.0f}, false},
    };
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (const Spot& spot : spots)
        objects.emplace_back(&PlaceNugget(spot.position, 1.0f).gameObject());
    // Created at the origin after the nuggets have started, because it clears once, at its own
    // start.
    engine::GameObject::Create("Castle piece").AddComponent<RemoveCloseGold>();
    Step();
    EXPECT_EQ(GameModel::GoldResources.size(), 2u);
    for (std::size_t i = 0; i < spots.size(); ++i)
        EXPECT_EQ(!objects[i], spots[i].removed) << "spot " << i;
}

TEST_F(GoldTest, AClearingThatStartsBeforeTheNuggetsFindsNothing) {
    // Created first, so it starts while the list is still empty. All eight nuggets then appear
    // within about 1.41 of it, far inside the distance of 5, and stay, since the clearing is not
    // repeated.
    engine::GameObject::Create("Castle piece").AddComponent<RemoveCloseGold>();
    engine::Instantiate(engine::Resources::Load(kGoldFieldPath), {0.0f, 0.0f, 0.0f},
                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        .GetComponent<GoldField>()
        ->radius = 1.0f;
    Step();
    EXPECT_EQ(GameModel::GoldResources.size(), 8u);
}

TEST_F(GoldTest, TheBucketFillFollowsTheClampedPercentage) {
    engine::GameObject& bucket = engine::GameObject::Create("Bucket");
    engine::GameObject& fill = engine::GameObject::Create("Fill", &bucket.transform());
    auto& visuals = bucket.AddComponent<ResourceBucketVisuals>();
    visuals._fill = &fill.transform();
    visuals._posEmpty = {0.0f, -1.0f, 0.0f};
    visuals._posFull = {0.0f, 1.0f, 0.0f};
    visuals._scaleEmpty = {1.0f, 0.0f, 1.0f};
    visuals._scaleFull = {1.0f, 2.0f, 1.0f};
    // Outside the range from -1 to 1, so the check after the Step proves that start-up moved the
    // body.
    fill.transform().localPosition = {0.0f, 5.0f, 0.0f};
    Step();
    EXPECT_EQ(fill.transform().localPosition, visuals._posEmpty);  // empty from the start

    struct Case {
        float percent;
        float y;
    };
    // Values are limited to 0 to 1 and NaN counts as 0. For 0.25 the height is -1 + 2 * 0.25 =
    // -0.5 and the scale 2 * 0.25 = 0.5.
    for (const Case& c :
         {Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}, Case{NAN, 0.0f}}) {
        visuals.SetFillPercent(c.percent);
        EXPECT_FLOAT_EQ(fill.transform().localPosition.y, -1.0f + 2.0f * c.y) << c.percent;
        EXPECT_FLOAT_EQ(fill.transform().localScale.y, 2.0f * c.y) << c.percent;
    }
}

TEST_F(GoldTest, ABucketWithoutFillIsReportedOnce) {
    auto& visuals = engine::GameObject::Create("Bucket").AddComponent<ResourceBucketVisuals>();
    Step();
    // Setting a percentage with no fill body is accepted and adds no second report.
    visuals.SetFillPercent(0.5f);
    EXPECT_EQ(log.Count("ResourceBucketVisuals without a fill body on Bucket"), 1);
}

}  // namespace
}  // namespace game
