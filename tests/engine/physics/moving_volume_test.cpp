// Unit volumes are moved by navigation (their transforms), not by physics. However far and
// however often they move, ray casts and trigger contacts must see them where they are now.
#include "engine/physics/physics_world.h"

#include "physics_fixture.h"

namespace engine {
namespace {

using testing::TriggerRecorder;

class MovingVolumeTest : public testing::PhysicsTest {
protected:
    // A unit's volume as the unit templates make it: an upright capsule, standing on y = 0.
    GameObject& MakeUnit(const std::string& name, glm::vec3 position) {
        Scene::BuildScope build(scene());
        GameObject& unit = GameObject::Create(name);
        unit.transform().SetPosition(position);
        auto& capsule = unit.AddComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 2.0f;
        capsule.center = {0, 1, 0};
        return unit;
    }
    // Walks the unit by `step` per physics step, as the crowd moves agents.
    void Walk(GameObject& unit, glm::vec3 step, int steps) {
        for (int i = 0; i < steps; ++i) {
            unit.transform().SetPosition(unit.transform().position() + step);
            FixedStep();
        }
    }
};

TEST_F(MovingVolumeTest, RaysFindAWalkedUnitAtItsNewPlaceOnly) {
    struct Case {
        const char* what;
        glm::vec3 step;
        int steps;
    };
    const Case cases[] = {
        {"a few centimetres a step", {0.05f, 0, 0}, 40},
        {"sideways and back", {0, 0, 0.3f}, 10},
        {"one long jump", {12, 0, -3}, 1},
        {"standing still", {0, 0, 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& unit = MakeUnit("Unit", {0, 0, 0});
        FixedStep();
        Walk(unit, c.step, c.steps);
        const glm::vec3 at = unit.transform().position();
        RaycastHit hit;
        ASSERT_TRUE(RayDown(at.x, at.z, hit));
        EXPECT_EQ(hit.gameObject(), &unit);
        EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
        if (glm::length(at) > 1.0f) {
            EXPECT_FALSE(RayDown(0, 0)) << "nothing is left at the start";
        }
        Destroy(unit);
        Step();
    }
}

TEST_F(MovingVolumeTest, ARayAlongTheGroundHitsTheNearestOfAMarchingRank) {
    GameObject& ground = MakeBox("Ground", {0, -0.5f, 0}, {200, 1, 40});
    std::vector<GameObject*> rank;
    for (int i = 0; i < 10; ++i) rank.push_back(&MakeUnit("Unit " + std::to_string(i), {2.0f * i, 0, 0}));
    FixedStep();
    for (int step = 0; step < 30; ++step) {
        for (GameObject* unit : rank) unit->transform().SetPosition(unit->transform().position() + glm::vec3(0.1f, 0, 0));
        FixedStep();
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{-20, 1, 0}, {1, 0, 0}}, hit));
    EXPECT_EQ(hit.gameObject(), rank[0]);
    EXPECT_NEAR(hit.point.x, 3.0f - 0.4f, 1e-3f);
    ASSERT_TRUE(RayDown(50, 10, hit));
    EXPECT_EQ(hit.gameObject(), &ground);
}

TEST_F(MovingVolumeTest, AnArrowEntersAWalkingUnitOnce) {
    GameObject& unit = MakeUnit("Unit", {0, 0, 0});
    auto& unitLog = unit.AddComponent<TriggerRecorder>();
    GameObject& arrow = MakeArrow({10, 1, 0});
    auto& arrowLog = arrow.AddComponent<TriggerRecorder>();
    arrow.GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
    Walk(unit, {0.06f, 0, 0}, 100);   // they meet, and the arrow flies on through
    ASSERT_EQ(arrowLog.touched.size(), 1u);
    EXPECT_EQ(arrowLog.touched[0], "Unit");
    ASSERT_EQ(unitLog.touched.size(), 1u);
    EXPECT_EQ(unitLog.touched[0], "Arrow");
}

// With nothing in flight the steps leave unit volumes alone; whatever comes next must still
// find every unit where it stands: a first arrow, a ray, an arrow after the last one is gone.
TEST_F(MovingVolumeTest, WhatComesAfterAQuietMarchMeetsUnitsWhereTheyStand) {
    GameObject& unit = MakeUnit("Unit", {0, 0, 0});
    auto& unitLog = unit.AddComponent<TriggerRecorder>();
    Walk(unit, {0.1f, 0, 0}, 100);   // to x = 10 with nothing that could meet it
    GameObject& first = MakeArrow({10, 1, 3});
    first.GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});
    StepFrames(60, kFixedDt);
    ASSERT_EQ(unitLog.touched.size(), 1u) << "the first arrow meets the unit at its new place";
    Destroy(first);
    Step();

    Walk(unit, {0, 0, 0.1f}, 50);    // to z = 5, quiet again
    EXPECT_FALSE(RayDown(10, 0));
    EXPECT_TRUE(RayDown(10, 5));
    Walk(unit, {-0.1f, 0, 0}, 50);   // to x = 5
    GameObject& second = MakeArrow({5, 1, 8});
    second.GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});
    StepFrames(60, kFixedDt);
    EXPECT_EQ(unitLog.touched.size(), 2u) << "and so does an arrow after the last one was gone";
}

TEST_F(MovingVolumeTest, AUnitWalkingIntoAStandingTriggerIsReportedOnce) {
    GameObject& zone = MakeSphere("Zone", {6, 1, 0}, 1.0f, true);
    auto& zoneLog = zone.AddComponent<TriggerRecorder>();
    GameObject& unit = MakeUnit("Unit", {0, 0, 0});
    StepFrames(5, kFixedDt);
    EXPECT_TRUE(zoneLog.touched.empty());
    Walk(unit, {0.05f, 0, 0}, 120);   // into the zone and half way through
    EXPECT_EQ(zoneLog.touched.size(), 1u);
}

TEST_F(MovingVolumeTest, AStandingPieceFollowsChangesToItsSizeAndPlace) {
    GameObject& piece = MakeBox("Piece", {0, 0.5f, 0});
    FixedStep();
    EXPECT_FALSE(RayDown(3, 0));
    piece.GetComponent<BoxCollider>()->size = {8, 1, 1};
    FixedStep();
    EXPECT_TRUE(RayDown(3, 0));
    piece.transform().SetPosition({0, 0.5f, 20});
    FixedStep();
    EXPECT_FALSE(RayDown(3, 0));
    EXPECT_TRUE(RayDown(3, 20));
}

}  // namespace
}  // namespace engine
