// Posing a figure: only while frames are drawn, and robust to parts that go away or are
// replaced while the figure moves.
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/content/art/unit_figure.h"
#include "game/content/art/unit_motion.h"
#include "game/content/unit_catalogue_templates.h"
#include "game/units/character.h"
#include "tests/support/scene_test.h"

namespace game {
namespace {

// Figures are built here without a unit's behaviour, so nothing but the test's own Play calls
// chooses the animator's state.
class UnitMotionTest : public engine::testing::SceneTest {
protected:
    void TearDown() override {
        // The drawing switch is static, so it is put back even when a test stops early with
        // drawing off.
        engine::Renderer::SetFramesDrawn(true);
        SceneTest::TearDown();
    }
    engine::GameObject& Figure(UnitTypes type) {
        engine::GameObject& root = engine::GameObject::Create(std::string(UnitTypeName(type)));
        auto& animator = root.AddComponent<engine::Animator>();
        animator.AddState(Character::RUNNING, 0.6f, true);
        animator.AddState(Character::ATTACKING, 0.8f, true);
        animator.AddState(Character::IDLE, 1.5f, true);
        art::BuildUnitFigure(root, type, UnitStats{}, false);
        return root;
    }
    // The path must name a part that exists, as the node is used without a check.
    static glm::quat Pose(engine::GameObject& root, const char* path) {
        return root.transform().Find(path)->localRotation;
    }
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the poses, so this limit allows about half a
    // degree.
    static bool Same(const glm::quat& a, const glm::quat& b) {
        return std::abs(glm::dot(a, b)) > 0.99999f;
    }
};

TEST_F(UnitMotionTest, AFigureIsPosedOnlyWhileFramesAreDrawn) {
    engine::GameObject& unit = Figure(UnitTypes::UnarmedKnight);
    auto* motion = unit.GetComponent<art::UnitMotion>();
    unit.GetComponent<engine::Animator>()->Play(Character::RUNNING, 0, 0.1f);
    engine::Renderer::SetFramesDrawn(false);
    // The pose is read after Play but before any step, so it is still the rest pose.
    const glm::quat rest = Pose(unit, "Leg left");
    StepFrames(10);
    EXPECT_TRUE(Same(Pose(unit, "Leg left"), rest));
    EXPECT_EQ(motion->posedState(), "");

    engine::Renderer::SetFramesDrawn(true);
    // A single drawn frame must be enough to bring the figure into the state that was set while
    // drawing was off.
    Step();
    EXPECT_FALSE(Same(Pose(unit, "Leg left"), rest));
    EXPECT_EQ(motion->posedState(), Character::RUNNING);
}

TEST_F(UnitMotionTest, ALimbHeldStillKeepsItsPoseWhileAnotherMoves) {
    engine::GameObject& unit = Figure(UnitTypes::UnarmedKnight);
    unit.GetComponent<engine::Animator>()->Play(Character::ATTACKING, 0, 0.1f);
    // The baselines are taken after one step, so they hold the strike's pose and not the rest
    // pose.
    Step();
    const glm::quat leg = Pose(unit, "Leg left");
    const glm::quat weapon = Pose(unit, "Arm right");
    StepFrames(10);
    EXPECT_TRUE(Same(Pose(unit, "Leg left"), leg)) << "no stride while striking";
    EXPECT_FALSE(Same(Pose(unit, "Arm right"), weapon)) << "the blow goes on";

    // Someone else turned the still leg: the next pose puts it back where the strike wants it.
    unit.transform().Find("Leg left")->localRotation = glm::quat(0.0f, 0.0f, 1.0f, 0.0f);
    // The leg now has a half turn about y, as glm::quat takes w first. Its wanted pose has not
    // changed since the last frame, so this step shows that the part's actual rotation counts, not
    // just a remembered one.
    Step();
    EXPECT_TRUE(Same(Pose(unit, "Leg left"), leg));
}

TEST_F(UnitMotionTest, AGoneLimbIsSkippedAndAReplacedOneIsPosed) {
    engine::GameObject& unit = Figure(UnitTypes::Goblin);
    auto* motion = unit.GetComponent<art::UnitMotion>();
    unit.GetComponent<engine::Animator>()->Play(Character::RUNNING, 0, 0.1f);
    Step();
    engine::Transform* leg = unit.transform().Find("Leg left");
    ASSERT_NE(leg, nullptr);
    engine::Destroy(leg->gameObject());
    StepFrames(3);   // gone at the end of the first; the others still stride
    // The right leg is compared across one further frame, which shows that the gap left by its
    // neighbour does not stop the remaining limbs.
    const glm::quat right = Pose(unit, "Leg right");
    Step();
    EXPECT_FALSE(Same(Pose(unit, "Leg right"), right));

    engine::GameObject& stump = engine::GameObject::Create("Stump");
    stump.transform().SetParent(&unit.transform(), false);
    // The limb whose part was destroyed now tests as empty, and it takes the stump as its new
    // part.
    for (art::UnitMotion::Limb& limb : motion->limbs)
        if (!limb.node) limb.node = &stump.transform();
    const glm::quat before = stump.transform().localRotation;
    // One step must turn the stump, although the limb last posed a different part.
    Step();
    EXPECT_FALSE(Same(stump.transform().localRotation, before));
}

}  // namespace
}  // namespace game
