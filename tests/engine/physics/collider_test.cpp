/*
 * Casts rays at collider volumes to find out where they stand and how large they are. The usual
 * pattern is to build an object, change its transform or its collider's settings, run FixedStep()
 * and cast again, because such changes reach the volume at a physics step and not when they are
 * made. Probe points lie just inside or just outside the expected volume, so a hit or a miss tells
 * its extent. The last two tests read attachedRigidbody() and the world's collider count instead,
 * which need no physics step in between.
 */
#include "engine/physics/collider.h"

#include <cmath>
#include <limits>

#include "physics_fixture.h"

namespace engine {
namespace {

class ColliderTest : public testing::PhysicsTest {};

TEST_F(ColliderTest, FollowsItsTransformAtTheNextStep) {
    GameObject& box = MakeBox("Box", {0, 0, 0});
    EXPECT_TRUE(RayDown(0, 0)) << "placed where its object stands when it joins";

    box.transform().SetPosition({10, 0, 0});
    EXPECT_TRUE(RayDown(0, 0)) << "not moved before a physics step";
    FixedStep();
    EXPECT_FALSE(RayDown(0, 0));
    EXPECT_TRUE(RayDown(10, 0));
}

TEST_F(ColliderTest, FollowsAMovingParent) {
    GameObject& unit = GameObject::Create("Unit");
    GameObject& part = MakeBox("Part", {0, 0, 0});
    part.transform().SetParent(&unit.transform());
    // The parent's quarter turn carries this offset of 3 along local z to world +x, so the box
    // ends at 5 + 3 = 8. The miss at (5, 3) is where it would stand if the rotation were ignored.
    part.transform().localPosition = {0, 0, 3};

    unit.transform().SetPosition({5, 0, 0});
    unit.transform().SetEulerAngles({0, 90, 0});   // local +z now points along world +x
    FixedStep();
    EXPECT_TRUE(RayDown(8, 0));
    EXPECT_FALSE(RayDown(5, 3));
}

TEST_F(ColliderTest, VolumeScalesWithTheLossyScale) {
    // A ray along -x from x = 20 meets the volume's +x face; the objects stand at the origin
    // under a parent scaled by `parentScale`, their own scale `scale`.
    struct Case {
        const char* what;
        ColliderShape::Kind kind;
        glm::vec3 parentScale, scale;
        // Distance from the origin to the scaled surface: half of a unit size times the combined
        // scale of parent and object. Under the scaled parent that is 0.5 * 3 * 2 = 3; for the
        // sphere it is 0.5 * 4 = 2, although x itself is not scaled.
        float faceX;
    };
    const Case cases[] = {
        {"box 1 x 2", ColliderShape::Kind::Box, {1, 1, 1}, {2, 1, 1}, 1.0f},
        {"box under a scaled parent", ColliderShape::Kind::Box, {3, 1, 1}, {2, 1, 1}, 3.0f},
        {"sphere takes the largest axis", ColliderShape::Kind::Sphere, {1, 1, 1}, {1, 4, 1}, 2.0f},
        {"upright capsule radius from x and z", ColliderShape::Kind::Capsule, {1, 1, 1}, {3, 1, 1}, 1.5f},
        {"upright capsule ignores y for its radius", ColliderShape::Kind::Capsule, {1, 1, 1}, {1, 5, 1}, 0.5f},
        {"negative scale", ColliderShape::Kind::Box, {1, 1, 1}, {-2, 1, 1}, 1.0f},
    };
    for (const Case& c : cases) {
        GameObject& parent = GameObject::Create("Parent");
        parent.transform().localScale = c.parentScale;
        GameObject& object = GameObject::Create("Volume", &parent.transform());
        object.transform().localScale = c.scale;
        // Sizes stay at their defaults here, so the scales alone decide where the face lies.
        switch (c.kind) {
            case ColliderShape::Kind::Box: object.AddComponent<BoxCollider>(); break;
            case ColliderShape::Kind::Sphere: object.AddComponent<SphereCollider>(); break;
            case ColliderShape::Kind::Capsule: object.AddComponent<CapsuleCollider>(); break;
        }
        FixedStep();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{{20, 0, 0}, {-1, 0, 0}}, hit)) << c.what;
        EXPECT_NEAR(hit.point.x, c.faceX, 1e-3f) << c.what;
        Destroy(parent);
        // Destroy() takes effect at the end of a frame. Without this step the old volume would
        // still be in the way of the next case's ray.
        Step();
    }
}

TEST_F(ColliderTest, ScaleChangedLaterIsPickedUpAtTheNextStep) {
    GameObject& ball = MakeSphere("Ball", {0, 0, 0});
    // The radius is 0.5 at first, so a ray at 1.5 passes by; scaled by 4 it becomes 2 and the same
    // ray hits.
    EXPECT_FALSE(RayDown(1.5f, 0));
    ball.transform().localScale = glm::vec3(4.0f);
    FixedStep();
    EXPECT_TRUE(RayDown(1.5f, 0));
}

TEST_F(ColliderTest, SizeAndCenterChangedLaterArePickedUp) {
    GameObject& box = MakeBox("Box", {0, 0, 0});
    auto& collider = *box.GetComponent<BoxCollider>();
    collider.size = {6, 1, 1};
    FixedStep();
    EXPECT_TRUE(RayDown(2.5f, 0));
    // A width of 6 reaches 3 to either side. Around x = 10 the box spans 7 to 13, which leaves 2.5
    // outside and takes 12.5 in.
    collider.center = {10, 0, 0};
    FixedStep();
    EXPECT_FALSE(RayDown(2.5f, 0));
    EXPECT_TRUE(RayDown(12.5f, 0));
}

TEST_F(ColliderTest, CenterIsAnOffsetInTheObjectsRotatedScaledFrame) {
    GameObject& object = GameObject::Create("Object");
    object.transform().SetPosition({1, 0, 0});
    object.transform().SetEulerAngles({0, 90, 0});
    // The scale applies to the offset as well as to the radius: 2 * 2 = 4 along world +x from x =
    // 1 puts the centre at 5. The radius becomes 1, so the object's own position at x = 1 is not
    // covered.
    object.transform().localScale = glm::vec3(2.0f);
    object.AddComponent<SphereCollider>().center = {0, 0, 2};   // local forward: world +x, scaled
    FixedStep();
    EXPECT_TRUE(RayDown(5, 0));
    EXPECT_FALSE(RayDown(1, 0));
}

// The directions 0, 1 and 2 are the x, y and z axes. A height of 4 reaches 2 from the centre along
// the axis, while the radius reaches 0.5 across it, so a probe at 1.5 hits only if the capsule
// lies along the probe's axis.
TEST_F(ColliderTest, CapsuleLiesAlongItsDirection) {
    struct Case { int direction; glm::vec2 probe; bool hit; };
    for (auto [direction, probe, expected] : {Case{0, {1.5f, 0}, true}, Case{0, {0, 1.5f}, false},
                                              Case{2, {0, 1.5f}, true}, Case{1, {1.5f, 0}, false}}) {
        GameObject& object = GameObject::Create("Capsule");
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.radius = 0.5f;
        capsule.height = 4.0f;
        capsule.direction = direction;
        FixedStep();
        EXPECT_EQ(RayDown(probe.x, probe.y), expected) << "direction " << direction;
        Destroy(object);
        Step();
    }
}

TEST_F(ColliderTest, UnusableSizeIsLoggedOnceAndCorrected) {
    GameObject& box = MakeBox("Broken", {0, 0, 0}, {-2, 1, 1});
    auto& collider = *box.GetComponent<BoxCollider>();
    FixedStep();
    EXPECT_TRUE(RayDown(0.9f, 0)) << "the absolute size is used";
    collider.size = {std::numeric_limits<float>::quiet_NaN(), 1, 1};
    // The NaN size stays set over three steps, yet the count below is one for the whole life of
    // this collider, with the negative size before it included.
    StepFrames(3, kFixedDt);
    EXPECT_TRUE(RayDown(0, 0));
    EXPECT_EQ(log.Count("Collider: unusable size, offset or scale on 'Broken'"), 1);

    auto& capsule = GameObject::Create("Sideways").AddComponent<CapsuleCollider>();
    // Outside the range 0 to 2 that names an axis, so it is reported like an unusable size.
    capsule.direction = 7;
    FixedStep();
    RayDown(0, 0);   // a resting volume is read when something can meet it: here a ray
    EXPECT_EQ(log.Count("on 'Sideways'"), 1);
}

TEST_F(ColliderTest, AttachedRigidbodyIsOnTheObjectOrAParent) {
    GameObject& root = GameObject::Create("Root");
    GameObject& child = MakeBox("Child", {0, 0, 0});
    child.transform().SetParent(&root.transform());
    auto* collider = child.GetComponent<BoxCollider>();
    // No body exists yet, so the result is null. The second query finds the one added to the
    // parent since, with no step in between and without fetching the collider again.
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto& body = root.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    EXPECT_EQ(collider->attachedRigidbody(), &body);
}

// Disabling the collider and deactivating its object each change the count at once, and undoing
// either brings the collider back. Destroy() differs: the collider still counts until the frame
// has ended.
TEST_F(ColliderTest, TakesPartOnlyWhileEnabledOnAnActiveObject) {
    GameObject& box = MakeBox("Box", {0, 0, 0});
    auto& collider = *box.GetComponent<BoxCollider>();
    EXPECT_EQ(world().colliderCount(), 1);
    collider.SetEnabled(false);
    EXPECT_EQ(world().colliderCount(), 0);
    collider.SetEnabled(true);
    box.SetActive(false);
    EXPECT_EQ(world().colliderCount(), 0);
    box.SetActive(true);
    EXPECT_EQ(world().colliderCount(), 1);
    Destroy(box);
    EXPECT_EQ(world().colliderCount(), 1) << "destruction waits for the end of the frame";
    Step();
    EXPECT_EQ(world().colliderCount(), 0);
}

}  // namespace
}  // namespace engine
