/*
 * Casts rays through Physics::Raycast at volumes in known places and checks both the returned bool
 * and the RaycastHit it fills. Several tests cast right after MakeBox() without a step, which
 * works because a collider is placed when it joins the world. The rest cover what a cast passes
 * through, how distance and layers limit it, what an unusable ray does, and the way from a screen
 * point through the camera to the ground.
 */
#include "engine/physics/physics.h"

#include <limits>

#include "engine/render/camera.h"
#include "physics_fixture.h"

namespace engine {
namespace {

class RaycastTest : public testing::PhysicsTest {};

TEST_F(RaycastTest, ReportsTheNearestHit) {
    // Created first but further away, so the order of creation cannot pass for nearness. The near
    // box is 2 deep around z = 5, which puts its face at 4.
    MakeBox("Far", {0, 0, 10});
    GameObject& near = MakeBox("Near", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.gameObject(), &near);
    EXPECT_EQ(hit.transform(), &near.transform());
    EXPECT_EQ(hit.collider, near.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(RaycastTest, DirectionNeedNotBeUnitLength) {
    MakeBox("Wall", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 7}}, hit));
    // Distance is in world units and not in multiples of the direction: the face at z = 4.5 gives
    // 4.5, not 4.5 / 7.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(RaycastTest, SkipsWhatMustNotBeHit) {
    // `spoil` makes the blocker something a ray must ignore. The blocker hangs between the ray's
    // start and the ground, so the cast has to go on past it and not merely report a miss.
    struct Case { const char* what; std::function<void(GameObject&)> spoil; };
    const Case cases[] = {
        {"inactive object", [](GameObject& o) { o.SetActive(false); }},
        {"inactive parent", [](GameObject& o) { GameObject& p = GameObject::Create("Parent");
                                                o.transform().SetParent(&p.transform()); p.SetActive(false); }},
        {"disabled collider", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"trigger", [](GameObject& o) { o.GetComponent<BoxCollider>()->isTrigger = true; }},
        {"ignore-raycast layer", [](GameObject& o) { o.layer = Physics::kIgnoreRaycastLayer; }},
    };
    for (const Case& c : cases) {
        MakeBox("Ground", {0, -1, 0}, {10, 1, 10});
        GameObject& blocker = MakeBox("Blocker", {0, 2, 0});
        c.spoil(blocker);
        FixedStep();
        RaycastHit hit;
        ASSERT_TRUE(RayDown(0, 0, hit)) << c.what;
        EXPECT_EQ(hit.gameObject()->name(), "Ground") << c.what;
        // Takes the parent made by one of the cases along too; the step after it completes the
        // destruction, so the next case starts without leftovers.
        for (GameObject* o : scene().Objects()) Destroy(*o);
        Step();
    }
}

TEST_F(RaycastTest, MaxDistanceAndLayerMaskLimitTheCast) {
    // The wall's face is at z = 9.5, so a limit of 9 falls short and 9.6 reaches it. The mask has
    // one bit per layer: 1 << 5 includes this wall, 1 << 4 does not.
    MakeBox("Wall", {0, 0, 10}).layer = 5;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 9.0f));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 9.6f));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100.0f, 1 << 4));
    EXPECT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100.0f, 1 << 5));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 0.0f));
}

TEST_F(RaycastTest, UnusableRaysAreLoggedAndMissEverything) {
    MakeBox("Box", {0, 0, 0}, {100, 100, 100});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero direction, a NaN in the direction and a NaN in the origin. The box's near face is at
    // z = -50, straight ahead of a sound ray from z = -80, so a miss comes from the ray being
    // rejected. Each of the three is logged.
    const Ray rays[] = {Ray{{0, 0, -80}, {0, 0, 0}}, Ray{{0, 0, -80}, {nan, 0, 1}}, Ray{{nan, 0, -80}, {0, 0, 1}}};
    for (const Ray& ray : rays) {
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(ray, hit));
    }
    EXPECT_EQ(log.Count("Physics.Raycast: unusable ray, nothing hit"), 3);
}

TEST_F(RaycastTest, NothingToHitWithoutColliders) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    // With no active scene there is no world to ask; the cast must still return false.
    Scene::SetActive(nullptr);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
}

TEST_F(RaycastTest, ScreenPointThroughTheCameraHitsTheGround) {
    MakeBox("Battle ground", {0, -0.5f, 0}, {200, 1, 40}).SetTag("Battle ground");
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<Camera>();
    eye.transform().SetPosition({7, 10, -10});
    eye.transform().LookAt(glm::vec3(7, 0, 0));
    Step();

    // A round trip: the point lies on the ground's top face (centre -0.5 plus half the height of 1
    // gives y = 0), so the ray back through its pixel must meet the ground at that same point.
    const glm::vec3 screen = camera.WorldToScreenPoint({3, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera.ScreenPointToRay(glm::vec2(screen)), hit));
    EXPECT_EQ(hit.gameObject()->tag(), "Battle ground");
    EXPECT_NEAR(hit.point.x, 3.0f, 1e-2f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.0f, 1e-2f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(RaycastTest, HitsTheSolidColliderOfABodyWithSeveral) {
    GameObject& unit = GameObject::Create("Unit");
    auto& sense = unit.AddComponent<SphereCollider>();
    sense.isTrigger = true;
    // The trigger's surface at z = -3 comes first on the ray, 7 from its start. The cast must pass
    // it and reach the solid box, whose face at z = 0.5 is 10.5 away.
    sense.radius = 3.0f;
    auto& solid = unit.AddComponent<BoxCollider>();
    solid.center = {0, 0, 1};
    unit.AddComponent<Rigidbody>().SetIsKinematic(true);
    FixedStep();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, &solid);
    EXPECT_NEAR(hit.distance, 10.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), unit.GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace engine
