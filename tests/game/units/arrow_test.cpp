// The projectile: what it sticks into, where it vanishes, and its five-second life.
#include "game/units/arrow.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/scene_test.h"

namespace game {
namespace {

class ArrowTest : public engine::testing::SceneTest {
protected:
    // The arrow moves 0.2 units per step, well under the block's width of 1, so it cannot jump
    // over the block between two steps.
    static constexpr float kStep = 0.02f;

    // A floating arrow flying along +x at 10 units per second from x = -1.
    Arrow& Shoot() {
        engine::GameObject& object = engine::GameObject::Create("Arrow");
        object.transform().SetPosition({-1.0f, 1.0f, 0.0f});
        auto& body = object.AddComponent<engine::Rigidbody>();
        body.useGravity = false;
        body.SetVelocity({10.0f, 0.0f, 0.0f});
        auto& volume = object.AddComponent<engine::SphereCollider>();
        // A trigger reports the overlap without being pushed back, so an arrow that does not stick
        // can pass through the solid block.
        volume.isTrigger = true;
        volume.radius = 0.1f;
        return object.AddComponent<Arrow>();
    }

    // A 1 x 2 x 1 block around (1, 1, 0) in the arrow's path.
    engine::GameObject& Block(const std::string& tag) {
        engine::GameObject& object = engine::GameObject::Create("Block " + tag);
        object.SetTag(tag);
        object.transform().SetPosition({1.0f, 1.0f, 0.0f});
        object.AddComponent<engine::BoxCollider>().size = {1.0f, 2.0f, 1.0f};
        return object;
    }
};

TEST_F(ArrowTest, StickRuleByTagAndOwner) {
    enum class Outcome { Sticks, FliesOn, Removed };
    struct Case { const char* tag; bool ownBlock; Outcome outcome; };
    // The owner outranks the tag: "Enemy" and "Knight" stop an arrow, yet the same tags let it
    // through when the block is its owner.
    for (auto [tag, ownBlock, outcome] :
         {Case{"Enemy", false, Outcome::Sticks}, Case{"Knight", false, Outcome::Sticks},
          Case{"Enemy Castle", false, Outcome::Sticks}, Case{"Enemy", true, Outcome::FliesOn},
          Case{"Knight", true, Outcome::FliesOn}, Case{"Player Castle", false, Outcome::FliesOn},
          Case{"Untagged", false, Outcome::FliesOn}, Case{"Battle ground", false, Outcome::Removed}}) {
        const std::string label = std::string(tag) + (ownBlock ? " (owner)" : "");
        Arrow& arrow = Shoot();
        engine::GameObject& block = Block(tag);
        if (ownBlock) arrow.arrowOwner = &block;
        // `arrow` is a plain reference and must not be used once its object is gone. The Ref can
        // be tested after removal, which is why the Removed case looks at nothing else.
        engine::Ref<engine::GameObject> object = &arrow.gameObject();
        StepSeconds(0.5f, kStep);  // the arrow would be 4 units past the block by now
        switch (outcome) {
            case Outcome::Sticks:
                ASSERT_TRUE(object) << label;
                EXPECT_TRUE(arrow.stuck()) << label;
                EXPECT_EQ(arrow.transform().parent(), &block.transform()) << label;
                EXPECT_TRUE(arrow.GetComponent<engine::Rigidbody>()->isKinematic()) << label;
                EXPECT_EQ(arrow.GetComponent<engine::Rigidbody>()->velocity(), glm::vec3(0.0f)) << label;
                // Left of the block's centre: the arrow stays near the face it struck and is not
                // carried deeper or out at the far side.
                EXPECT_LT(arrow.transform().position().x, 1.0f) << label;
                break;
            case Outcome::FliesOn:
                ASSERT_TRUE(object) << label;
                EXPECT_FALSE(arrow.stuck()) << label;
                EXPECT_EQ(arrow.transform().parent(), nullptr) << label;
                // Unhindered, 0.5 s takes it from x = -1 to about 4, so a limit of 3 leaves room
                // for a few steps.
                EXPECT_GT(arrow.transform().position().x, 3.0f) << label;
                break;
            case Outcome::Removed:
                EXPECT_FALSE(object) << label;
                break;
        }
        // The framework calls SetUp before the test body and TearDown after it, so this order
        // keeps the calls paired and gives the next case an empty scene.
        TearDown();
        SetUp();
    }
}

TEST_F(ArrowTest, AStuckArrowMovesWithWhatItHitAndKeepsToIt) {
    Arrow& arrow = Shoot();
    engine::GameObject& unit = Block("Enemy");
    StepSeconds(0.3f, kStep);
    ASSERT_TRUE(arrow.stuck());
    // Taken only after the arrow has stuck, since the distance to the unit still changes in
    // flight.
    const glm::vec3 offset = arrow.transform().position() - unit.transform().position();

    unit.transform().SetPosition({1.0f, 1.0f, 6.0f});
    // Carried over another unit: it stays in the first one.
    engine::GameObject& other = Block("Knight");
    // Block builds at the original spot, so the second unit is moved onto the first. The stuck
    // arrow now overlaps a "Knight" that would have stopped it in flight.
    other.transform().SetPosition({1.0f, 1.0f, 6.0f});
    StepSeconds(0.2f, kStep);
    EXPECT_EQ(arrow.transform().parent(), &unit.transform());
    const glm::vec3 now = arrow.transform().position() - unit.transform().position();
    EXPECT_NEAR(now.x, offset.x, 1e-4f);
    EXPECT_NEAR(now.z, offset.z, 1e-4f);
}

TEST_F(ArrowTest, AnArrowIsRemovedFiveSecondsAfterItStartsStuckOrNot) {
    for (bool intoUnit : {false, true}) {
        Arrow& arrow = Shoot();
        if (intoUnit) Block("Enemy");
        engine::Ref<engine::GameObject> object = &arrow.gameObject();
        // The samples at 4.9 s and 5.1 s enclose the five seconds. The hit comes at about 0.14 s,
        // so a count restarted by sticking would end near 5.14 s and fail the second check.
        StepSeconds(4.9f, kStep);
        EXPECT_TRUE(object) << "into unit " << intoUnit;
        StepSeconds(0.2f, kStep);
        EXPECT_FALSE(object) << "into unit " << intoUnit;
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace game
