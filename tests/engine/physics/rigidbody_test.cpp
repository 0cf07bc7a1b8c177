/*
 * Drives Rigidbody components through a physics fixture and compares the resulting motion with
 * values worked out by hand. Most tests build a body with MakeBody, set its state, advance time
 * with FixedStep or StepFrames, then read the velocity and the transform. Ray casts and the
 * world's counters show whether the collision side followed along. Physics::gravity,
 * Time::timeScale and the active scene are static state, so a test that changes one sets it again
 * before it ends.
 */
#include "engine/physics/rigidbody.h"

#include "physics_fixture.h"

namespace engine {
namespace {

class RigidbodyTest : public testing::PhysicsTest {
protected:
    // Puts a sphere and a Rigidbody on one object. The name is fixed to "Body", which the log
    // lines expected further down quote, and gravity is set before the first step can apply it.
    Rigidbody& MakeBody(glm::vec3 position, bool gravity = true) {
        GameObject& object = MakeSphere("Body", position);
        auto& body = object.AddComponent<Rigidbody>();
        body.useGravity = gravity;
        return body;
    }
};

// With steps of 0.02 s the speed after 50 steps is 9.81 * 0.02 * 50 = 9.81. The fall is 9.81 *
// 0.0004 * 1275 = 5.003, so y ends near 94.997. Moving by the old velocity instead would sum 0 to
// 49 (1225) and miss the tolerance.
TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsPoseBack) {
    Rigidbody& body = MakeBody({0, 100, 0});
    StepFrames(50, kFixedDt);   // one second of game time
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
    // Each step adds g*dt to the velocity, then moves by the new velocity.
    EXPECT_NEAR(body.transform().position().y, 100.0f - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-2f);
    EXPECT_FLOAT_EQ(body.transform().position().x, 0.0f);
}

// 2 units per second over 50 steps of 0.02 s is 2 units, and the speed must not decay on the way.
TEST_F(RigidbodyTest, WithoutGravityItKeepsItsVelocity) {
    Rigidbody& body = MakeBody({0, 0, 0}, false);
    body.SetVelocity({2, 0, 0});
    StepFrames(50, kFixedDt);
    EXPECT_NEAR(body.transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);
}

// The body keeps useGravity on, so a zero velocity can only come from the global value.
TEST_F(RigidbodyTest, GravityFollowsTheGlobalSetting) {
    Physics::gravity = {0, 0, 0};
    Rigidbody& body = MakeBody({0, 0, 0});
    StepFrames(10, kFixedDt);
    EXPECT_FLOAT_EQ(body.velocity().y, 0.0f);
    // The setting outlives the test. EXPECT does not return on failure, so this line is reached
    // even when the check above fails.
    Physics::gravity = {0, -9.81f, 0};
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsDocumented) {
    // Mass 2, a push of 550 along z, one physics step after it.
    struct Case { ForceMode mode; float speed; };
    // Force uses mass and step time (550 / 2 * 0.02 = 5.5), Acceleration only the step time (11),
    // Impulse only the mass (275), VelocityChange neither (550).
    for (auto [mode, speed] : {Case{ForceMode::Force, 550.0f / 2 * 0.02f}, Case{ForceMode::Acceleration, 550.0f * 0.02f},
                               Case{ForceMode::Impulse, 550.0f / 2}, Case{ForceMode::VelocityChange, 550.0f}}) {
        Rigidbody& body = MakeBody({0, 0, 0}, false);
        body.mass = 2.0f;
        body.AddForce({0, 0, 550}, mode);
        FixedStep();
        EXPECT_NEAR(body.velocity().z, speed, 1e-3f) << static_cast<int>(mode);
        // A force left in the accumulator would be applied again here; for ForceMode::Force the
        // speed would then read 11 instead of 5.5.
        FixedStep();
        EXPECT_NEAR(body.velocity().z, speed, 1e-3f) << "a force acts for one step only";
        // The next case spawns at the same origin, so this body is destroyed and a frame is run
        // first.
        Destroy(body.gameObject());
        Step();
    }
}

TEST_F(RigidbodyTest, ForceAddedInLateUpdateLaunchesAtTheNextFrame) {
    // A shooter creates its projectile and pushes it in the same frame's late step.
    class Shooter final : public Component {
    public:
        Rigidbody* arrow = nullptr;
    protected:
        void LateUpdate() override {
            // Fires once; without this check each later frame would create another arrow and
            // replace the pointer the test reads.
            if (arrow) return;
            GameObject& object = GameObject::Create("Arrow");
            object.AddComponent<SphereCollider>().isTrigger = true;
            arrow = &object.AddComponent<Rigidbody>();
            arrow->useGravity = false;
            arrow->AddForce({0, 120, 550});
        }
    };
    auto& shooter = GameObject::Create("Archer").AddComponent<Shooter>();
    // The late step of this frame creates the arrow after physics has run, so its force waits and
    // the velocity is still zero.
    FixedStep();
    ASSERT_NE(shooter.arrow, nullptr);
    EXPECT_EQ(shooter.arrow->velocity(), glm::vec3(0.0f)) << "not an impulse";
    FixedStep();
    // The force is given without a mode and acts over one step: 120 * 0.02 = 2.4 upwards and 550 *
    // 0.02 = 11 along z, for a mass of 1.
    EXPECT_NEAR(shooter.arrow->velocity().y, 2.4f, 1e-4f);
    EXPECT_NEAR(shooter.arrow->velocity().z, 11.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    Rigidbody& body = MakeBody({0, 0, 0}, false);
    body.SetVelocity({1, 0, 0});
    FixedStep();
    // The first step left x at 0.02. The next must start from the 50 written here and add 0.02; a
    // body that kept its own pose would overwrite the move and end at 0.04.
    body.transform().SetPosition({50, 0, 0});
    FixedStep();
    EXPECT_NEAR(body.transform().position().x, 50.02f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicWithZeroVelocityStopsAndFollowsItsParent) {
    GameObject& unit = MakeBox("Unit", {0, 0, 0});
    Rigidbody& arrow = MakeBody({0, 5, 0}, true);
    FixedStep();
    arrow.SetVelocity(glm::vec3(0.0f));
    arrow.SetIsKinematic(true);
    arrow.transform().SetParent(&unit.transform());
    // Taken after the arrow has fallen for one step and been attached, so it is the offset the
    // parent has to preserve.
    const glm::vec3 offset = arrow.transform().position() - unit.transform().position();
    for (int i = 0; i < 10; ++i) {
        unit.transform().Translate({1, 0, 0});
        FixedStep();
    }
    EXPECT_NEAR(glm::distance(arrow.transform().position(), unit.transform().position() + offset), 0.0f, 1e-4f);
    RaycastHit hit;
    // Ten moves of 1 bring the unit to x = 10. The arrow hangs above it, so a downward ray meets
    // the arrow first, provided its collision volume moved too.
    ASSERT_TRUE(RayDown(10, 0, hit)) << "its volume went along";
    EXPECT_EQ(hit.gameObject(), &arrow.gameObject());
    EXPECT_EQ(arrow.velocity(), glm::vec3(0.0f));
    arrow.AddForce({0, 100, 0});
    FixedStep();
    EXPECT_EQ(arrow.velocity(), glm::vec3(0.0f)) << "forces do not move kinematic bodies";
}

// Gravity stays enabled throughout, so the kinematic flag alone decides whether the body falls.
TEST_F(RigidbodyTest, BackToSimulatedItFallsAgain) {
    Rigidbody& body = MakeBody({0, 10, 0});
    body.SetIsKinematic(true);
    StepFrames(5, kFixedDt);
    EXPECT_FLOAT_EQ(body.transform().position().y, 10.0f);
    body.SetIsKinematic(false);
    FixedStep();
    EXPECT_LT(body.transform().position().y, 10.0f);
}

// Speed is 1 along x, so the distance divided by 0.02 counts the steps. For example, 0.11 s holds
// 5 steps with 0.01 s left, and 6 frames of 1/60 s at half speed give 0.05 s, which is 2 steps.
TEST_F(RigidbodyTest, StepsAtFiftyHertzOfGameTime) {
    struct Case { float frameSeconds; int frames; float timeScale; int steps; };
    for (auto [frameSeconds, frames, timeScale, steps] :
         {Case{0.11f, 1, 1.0f, 5},          // several steps in one long frame, the rest carried over
          Case{1.0f / 60, 3, 1.0f, 2},      // 0.05 s of short frames
          Case{1.0f / 60, 30, 0.0f, 0},     // paused: no step at all
          Case{1.0f / 60, 6, 0.5f, 2}}) {   // slowed down: half the game time
        Scene fresh("Case");   // a fresh accumulator
        Scene::SetActive(&fresh);
        Rigidbody& body = MakeBody({0, 0, 0}, false);
        body.SetVelocity({1, 0, 0});
        Time::timeScale = timeScale;
        StepFrames(frames, frameSeconds);
        Time::timeScale = 1.0f;
        EXPECT_NEAR(body.transform().position().x, steps * 0.02f, 1e-5f) << frameSeconds << " x " << frames;
        // The scene is local to the loop body, so the active pointer is cleared before it is
        // destroyed.
        Scene::SetActive(nullptr);
    }
}

// The impulse of 1e-4 has to give a speed of 1, which pins the smallest mass in use at 1e-4. Three
// frames must still leave a single log line.
TEST_F(RigidbodyTest, UnusableMassIsLoggedOnceAndClamped) {
    Rigidbody& body = MakeBody({0, 0, 0}, false);
    body.mass = 0.0f;
    body.AddForce({1e-4f, 0, 0}, ForceMode::Impulse);
    StepFrames(3, kFixedDt);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
    EXPECT_EQ(log.Count("Rigidbody: mass too small or not a number on 'Body'"), 1);
}

// Both bad values are dropped whole, each with its own line. One infinite component let through
// would spread into the pose.
TEST_F(RigidbodyTest, NonFiniteVelocityAndForceAreIgnored) {
    Rigidbody& body = MakeBody({0, 0, 0}, false);
    const float inf = std::numeric_limits<float>::infinity();
    body.SetVelocity({inf, 0, 0});
    body.AddForce({0, inf, 0});
    FixedStep();
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(log.Count("Rigidbody.SetVelocity: ignored a non-finite velocity on 'Body'"), 1);
    EXPECT_EQ(log.Count("Rigidbody.AddForce: ignored a non-finite force on 'Body'"), 1);
}

TEST_F(RigidbodyTest, CollidersJoinAndLeaveTheBodyInAnyOrder) {
    GameObject& object = MakeBox("Crate", {0, 0, 0});
    auto& body = object.AddComponent<Rigidbody>();
    // Kinematic, so gravity cannot move the crate away from where the rays are aimed.
    body.SetIsKinematic(true);
    EXPECT_EQ(world().colliderCount(), 1);
    EXPECT_EQ(world().bodyCount(), 1);
    auto& extra = object.AddComponent<SphereCollider>();
    // The centre is set after the collider was added, and the step lets the world pick it up
    // before the ray is cast.
    extra.center = {5, 0, 0};
    FixedStep();
    EXPECT_TRUE(RayDown(5, 0));
    Destroy(body);
    Step();
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_TRUE(RayDown(0, 0)) << "the colliders stay without the body";
    EXPECT_TRUE(RayDown(5, 0));
    Destroy(extra);
    Step();
    EXPECT_FALSE(RayDown(5, 0));
    EXPECT_EQ(world().colliderCount(), 1);
}

}  // namespace
}  // namespace engine
