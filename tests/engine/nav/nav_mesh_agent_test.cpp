/*
 * Runs NavMesh and NavMeshAgent in a real scene, stepping frames and looking at where objects end
 * up. A test lays walkable ground, bakes the mesh with Build or lets the first agent cause it,
 * spawns agents and gives them destinations. Stepping then moves the agents' transforms. Ground
 * and obstacles have to stand before the bake that should include them. The cases cover walking,
 * stopping, warping, leaving and rejoining the crowd, crowd growth, refused input and the reuse of
 * earlier bakes.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "support/scene_test.h"

namespace engine {
namespace {

// A flat 200 x 40 field with its top at y = 0, centred on the origin, like the battlefield.
class NavTest : public testing::SceneTest {
protected:
    NavMesh& nav() { return scene().System<NavMesh>(); }

    // The box is 1 high and centred at y = -0.5, which puts its top at 0. By default it covers x
    // from -100 to 100 and z from -20 to 20. It must be made before Build to be part of the mesh.
    GameObject& MakeGround(glm::vec3 centre = {0, -0.5f, 0}, glm::vec3 scale = {200, 1, 40}) {
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition(centre);
        ground.transform().localScale = scale;
        ground.AddComponent<NavMeshWalkable>();
        return ground;
    }

    // The position is set before the component is added, because the agent joins the mesh as it is
    // added, at the place where the object then stands.
    NavMeshAgent& SpawnAgent(glm::vec3 position, float speed = 3.5f) {
        GameObject& unit = GameObject::Create("Unit");
        unit.transform().SetPosition(position);
        auto& agent = unit.AddComponent<NavMeshAgent>();
        agent.speed = speed;
        return agent;
    }

    // Leaves out y, since the baked surface need not lie at exactly the height of the ground.
    static float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }
};

TEST_F(NavTest, BuildBakesTheTopOfWalkableBoxes) {
    MakeGround();
    ASSERT_TRUE(nav().Build());
    EXPECT_GT(nav().polygonCount(), 0);

    struct Case { glm::vec3 point; float maxDistance; bool found; };
    // The first point is 3 above the surface, so a reach of 5 finds it and a reach of 2 does not.
    // The third is 50 beyond the end at x = 100.
    for (auto [point, maxDistance, found] : {Case{{10, 3, 5}, 5.0f, true},     // above the field
                                             Case{{10, 3, 5}, 2.0f, false},    // too far above
                                             Case{{150, 0, 0}, 5.0f, false},   // beyond its end
                                             Case{{-99, 0, 0}, 2.0f, true}}) { // near the edge
        const auto sampled = nav().SamplePosition(point, maxDistance);
        EXPECT_EQ(sampled.has_value(), found) << point.x << "," << point.y << "," << point.z;
        // An empty result has no height to check, and reading through it would be undefined.
        if (sampled) {
            EXPECT_NEAR(sampled->y, 0.0f, 0.3f);
        }
    }
}

TEST_F(NavTest, GroundTakesItsSizeFromScaleOrExplicitBox) {
    GameObject& ground = GameObject::Create("Ground");
    auto& walkable = ground.AddComponent<NavMeshWalkable>();
    // The box has no height, so its top lies at the centre's y of 2. Along x, 100 plus and minus
    // 15 gives 85 to 115.
    walkable.size = {30, 0, 10};
    walkable.center = {100, 2, 0};   // top at y = 2, spanning x 85 .. 115
    ASSERT_TRUE(nav().Build());
    EXPECT_TRUE(nav().SamplePosition({110, 2, 0}, 0.5f).has_value());
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 5.0f).has_value());
}

TEST_F(NavTest, WithoutGroundAgentsStayOffTheMesh) {
    EXPECT_FALSE(nav().Build());
    EXPECT_TRUE(log.Contains("NavMesh.Build: no walkable ground"));
    NavMeshAgent& agent = SpawnAgent({0, 0, 0});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
    // Refused again for the same reason, but the log must hold the line once.
    EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
    EXPECT_EQ(log.Count("SetDestination: the agent is not on the navigation mesh"), 1);
    Step();
    // Compared exactly: stepping must not write to the transform of an agent that is off the mesh.
    EXPECT_EQ(agent.transform().position(), glm::vec3(0, 0, 0));
}

TEST_F(NavTest, FirstAgentBakesTheMeshWhenNobodyDid) {
    MakeGround();
    NavMeshAgent& agent = SpawnAgent({0, 0, 0});
    // Build was not called here; adding the agent caused the bake.
    EXPECT_TRUE(nav().built());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_GE(nav().crowdCapacity(), 1000);
}

TEST_F(NavTest, AgentArrivesAndHaltsWithinStoppingDistance) {
    MakeGround();
    nav().Build();
    for (float stop : {0.0f, 3.0f, 8.0f}) {
        NavMeshAgent& agent = SpawnAgent({-20, 0, 0});
        agent.stoppingDistance = stop;
        const glm::vec3 goal{20, 0, 5};
        ASSERT_TRUE(agent.SetDestination(goal));
        // The straight way is sqrt(40 * 40 + 5 * 5), about 40.3. The distance is there right after
        // SetDestination, before any step.
        EXPECT_NEAR(agent.remainingDistance(), FlatDistance({-20, 0, 0}, goal), 0.5f) << "stop " << stop;
        // At 3.5 units a second the walk takes about 12 seconds, so the agent has long been at
        // rest when it is measured.
        StepSeconds(25.0f);
        const float left = FlatDistance(agent.transform().position(), goal);
        // For a stop of 3 the agent must rest between 2.4 and 3.15 from the goal. For a stop of 0
        // the lower bound is negative and always holds.
        EXPECT_LE(left, stop + 0.15f) << "stop " << stop;
        EXPECT_GE(left, stop - 0.6f) << "stop " << stop;   // brakes at the distance, not past it
        EXPECT_LE(agent.remainingDistance(), stop + 0.1f) << "stop " << stop;
        EXPECT_LT(glm::length(agent.velocity()), 0.05f) << "stop " << stop;
        Destroy(agent.gameObject());
        // The step carries out the destruction, so the next agent starts from the same spot
        // without the last one in the crowd.
        Step();
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(NavTest, TopSpeedIsRespected) {
    MakeGround();
    nav().Build();
    for (float speed : {2.0f, 5.0f}) {
        NavMeshAgent& agent = SpawnAgent({-80, 0, 0}, speed);
        agent.acceleration = 1000.0f;   // at full speed at once, so distance = speed * time
        agent.SetDestination({90, 0, 0});
        StepSeconds(4.0f);
        // At speed 2 that is 8 units and at speed 5 it is 20, both far short of the goal at 170,
        // so braking plays no part.
        EXPECT_NEAR(agent.transform().position().x + 80.0f, speed * 4.0f, 0.3f) << "speed " << speed;
        EXPECT_NEAR(glm::length(agent.velocity()), speed, 0.05f);
        Destroy(agent.gameObject());
        Step();
    }
}

TEST_F(NavTest, StopHaltsAndResumeGoesOnAlongThePath) {
    MakeGround();
    nav().Build();
    NavMeshAgent& agent = SpawnAgent({-50, 0, 0});
    agent.SetDestination({50, 0, 0});
    StepSeconds(1.0f);
    agent.Stop();
    StepSeconds(1.0f);   // braking at 8 from 3.5 takes under half a second
    const glm::vec3 halted = agent.transform().position();
    StepSeconds(1.0f);
    EXPECT_LT(glm::distance(agent.transform().position(), halted), 0.01f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    // Stop holds the agent but keeps its path, which is what lets Resume go on without a new
    // destination.
    EXPECT_TRUE(agent.hasPath());

    agent.Resume();
    StepSeconds(1.0f);
    // Speeding up at 8 to 3.5 covers about 0.8 and the rest of the second about 2, so 1 leaves
    // ample room.
    EXPECT_GT(agent.transform().position().x, halted.x + 1.0f);
    EXPECT_FALSE(agent.isStopped);
}

TEST_F(NavTest, NoMovementWhileTimeStandsStill) {
    MakeGround();
    nav().Build();
    NavMeshAgent& agent = SpawnAgent({0, 0, 0});
    agent.SetDestination({30, 0, 0});
    StepSeconds(0.5f);
    const glm::vec3 before = agent.transform().position();
    // The scale is global to the program. The check that follows does not end the test on failure,
    // so the value is still put back to 1.
    Time::timeScale = 0.0f;
    StepSeconds(2.0f);
    // Exact equality: with no time passing, not even a tiny correction may reach the transform.
    EXPECT_EQ(agent.transform().position(), before);
    Time::timeScale = 1.0f;
    StepSeconds(0.5f);
    EXPECT_GT(agent.transform().position().x, before.x);
}

TEST_F(NavTest, WarpMovesAtOnceAndKeepsTheDestination) {
    MakeGround();
    nav().Build();
    NavMeshAgent& agent = SpawnAgent({-50, 0, 0});
    agent.SetDestination({50, 0, 0});
    StepSeconds(0.5f);
    ASSERT_TRUE(agent.Warp({40, 0, 3}));
    EXPECT_EQ(agent.transform().position(), glm::vec3(40, 0, 3));
    // The remaining way is measured from the new place: sqrt(10 * 10 + 3 * 3) is about 10.4, where
    // the old place would give about 100.
    EXPECT_NEAR(agent.remainingDistance(), FlatDistance({40, 0, 3}, {50, 0, 0}), 0.5f);
    StepSeconds(6.0f);
    EXPECT_LT(FlatDistance(agent.transform().position(), {50, 0, 0}), 0.2f);

    // This point is 400 beyond the end of the ground. The failed warp also takes the agent off the
    // mesh, so callers cannot count on it staying where it was.
    EXPECT_FALSE(agent.Warp({500, 0, 0}));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(log.Contains("not close enough to the navigation mesh"));
}

TEST_F(NavTest, TransformMovedByGameCodeCountsAsWarp) {
    MakeGround();
    nav().Build();
    NavMeshAgent& agent = SpawnAgent({-50, 0, 0});
    agent.SetDestination({-40, 0, 0});
    Step();
    agent.transform().SetPosition({20, 0, 0});   // a spawn offset applied after the agent joined
    agent.SetDestination({30, 0, 0});
    // From 20 to 30 is 10. If the agent still counted from its old place near -50, this would be
    // about 80.
    EXPECT_NEAR(agent.remainingDistance(), 10.0f, 0.3f);
    StepSeconds(6.0f);
    EXPECT_LT(FlatDistance(agent.transform().position(), {30, 0, 0}), 0.2f);
}

TEST_F(NavTest, DestroyedOrDisabledAgentsLeaveTheCrowd) {
    MakeGround();
    nav().Build();
    NavMeshAgent& first = SpawnAgent({0, 0, 0});
    NavMeshAgent& second = SpawnAgent({5, 0, 0});
    EXPECT_EQ(nav().agentCount(), 2);

    Destroy(first.gameObject());
    EXPECT_EQ(nav().agentCount(), 2);   // destruction waits for the end of the frame
    Step();
    EXPECT_EQ(nav().agentCount(), 1);

    // Disabling takes the agent out at once, unlike Destroy, which waits for the step.
    second.SetEnabled(false);
    EXPECT_EQ(nav().agentCount(), 0);
    EXPECT_FALSE(second.isOnNavMesh());
    second.transform().SetPosition({30, 0, 0});
    second.SetEnabled(true);   // back in, where the object stands now
    EXPECT_EQ(nav().agentCount(), 1);
    // The path does not survive leaving the crowd, so the agent needs a new destination after it
    // is enabled again.
    EXPECT_FALSE(second.hasPath());
    Step();
    // The agent stood at x = 5 before. Staying at 30 after a step shows that it is not pulled back
    // to its old place in the crowd.
    EXPECT_LT(FlatDistance(second.transform().position(), {30, 0, 0}), 0.05f);

    second.gameObject().SetActive(false);
    EXPECT_EQ(nav().agentCount(), 0);
}

TEST_F(NavTest, CrowdGrowsPastAThousandAndKeepsEveryAgent) {
    MakeGround();
    nav().Build();
    const int initialCapacity = nav().crowdCapacity();
    std::vector<NavMeshAgent*> agents;
    constexpr int kAgents = 1500;
    for (int i = 0; i < kAgents; ++i) {
        // Rows of 150 agents, 1.2 apart, run from x = -95 to 83.8. Ten rows, 3.6 apart, run from z
        // = -18 to 14.4, so the whole crowd fits on the ground.
        NavMeshAgent* agent = &SpawnAgent({-95.0f + (i % 150) * 1.2f, 0, -18.0f + (i / 150) * 3.6f});
        if (i == 0) agent->SetDestination({95, 0, -18});   // planned before the crowd grows
        agents.push_back(agent);
    }
    EXPECT_EQ(nav().agentCount(), kAgents);
    EXPECT_GE(nav().crowdCapacity(), kAgents);
    EXPECT_GT(nav().crowdCapacity(), initialCapacity);
    // The path was planned at the smaller capacity, so it has to be carried over when the crowd
    // grows.
    EXPECT_TRUE(agents[0]->hasPath());
    // Starts at 1 so that the first agent keeps its far destination, whose progress is checked at
    // the end.
    for (size_t i = 1; i < agents.size(); ++i)
        agents[i]->SetDestination(agents[i]->transform().position() + glm::vec3(0, 0, 1));
    StepFrames(60);
    int onMesh = 0;
    for (NavMeshAgent* agent : agents) onMesh += agent->isOnNavMesh();
    EXPECT_EQ(onMesh, kAgents);
    // It began at x = -95, so passing -94 shows that it walks on after the growth instead of
    // merely holding a path.
    EXPECT_GT(agents[0]->transform().position().x, -94.0f);
}

TEST_F(NavTest, AgentsWalkAroundObstacles) {
    MakeGround();
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({0, 1, -5});
    // Centred at z = -5 and 30 long, the wall covers z from -20 to 10 and x from -1 to 1.
    wall.transform().localScale = {2, 2, 30};   // leaves a gap only near z = +20
    wall.AddComponent<NavMeshObstacle>();
    ASSERT_TRUE(nav().Build());
    // The origin is inside the wall and at least 1 from its sides, so a reach of 0.5 finds no
    // mesh.
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 0.5f).has_value());
    // A value from Raycast means that something is in the way. At z = 0 the line meets the wall,
    // at z = 15 it passes the end.
    EXPECT_TRUE(nav().Raycast({-10, 0, 0}, {10, 0, 0}).has_value());
    EXPECT_FALSE(nav().Raycast({-10, 0, 15}, {10, 0, 15}).has_value());

    NavMeshAgent& agent = SpawnAgent({-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    // The straight line would be 20.
    EXPECT_GT(agent.remainingDistance(), 30.0f);   // round the end of the wall, not through it
    // Tracks how near the agent came to x = 0. Without it, an agent that never reached the wall
    // would pass the check in the loop.
    float minAbsX = 100.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step();
        const glm::vec3 p = agent.transform().position();
        // Within the wall's thickness, the agent may be found only beyond its end at z = 10.
        if (std::abs(p.x) < 1.0f) {
            EXPECT_GT(p.z, 10.0f) << "crossed the wall at z " << p.z;
        }
        minAbsX = std::min(minAbsX, std::abs(p.x));
    }
    EXPECT_LT(minAbsX, 1.0f);
    EXPECT_LT(FlatDistance(agent.transform().position(), {10, 0, 0}), 0.2f);
}

TEST_F(NavTest, HeadingTurnsTowardsTheVelocityAtAngularSpeed) {
    MakeGround();
    nav().Build();
    NavMeshAgent& agent = SpawnAgent({0, 0, 0});
    agent.angularSpeed = 90.0f;
    // The velocity points along +x almost at once, so the turn starts with the walk and its angle
    // can be worked out from time.
    agent.acceleration = 1000.0f;
    agent.transform().SetEulerAngles({0, 0, 0});   // facing +z; the walk goes +x
    agent.SetDestination({50, 0, 0});
    StepSeconds(0.5f);
    glm::vec3 forward = agent.transform().forward();
    // With x first and z second, this is the yaw away from +z: (0, 0, 1) gives 0 and (1, 0, 0)
    // gives 90 degrees.
    const float turnedDegrees = glm::degrees(std::atan2(forward.x, forward.z));
    // 90 degrees a second for half a second.
    EXPECT_NEAR(turnedDegrees, 45.0f, 3.0f);
    StepSeconds(1.0f);
    forward = agent.transform().forward();
    // In 1.5 seconds the agent could turn 135 degrees, but it stops at the 90 that its walk calls
    // for.
    EXPECT_GT(forward.x, 0.99f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);

    agent.updateRotation = false;
    agent.SetDestination({50, 0, -30});
    StepSeconds(1.0f);
    // The new way runs towards -z as well, where following it would bring x down to about 0.83.
    // The old facing must stay.
    EXPECT_GT(agent.transform().forward().x, 0.99f);
}

TEST_F(NavTest, RebuildKeepsAgentsAndTheirDestinations) {
    MakeGround();
    nav().Build();
    NavMeshAgent& agent = SpawnAgent({-30, 0, 0});
    agent.SetDestination({30, 0, 0});
    StepSeconds(1.0f);
    const float before = agent.transform().position().x;
    // Builds while the agent is on its way, so it has to be put on the new mesh and its path found
    // again.
    ASSERT_TRUE(nav().Build());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.hasPath());
    StepSeconds(1.0f);
    // A second at 3.5 leaves room above 2, so the rebuild may cost a little time but not the
    // journey.
    EXPECT_GT(agent.transform().position().x, before + 2.0f);
}

TEST_F(NavTest, BadInputsAreRefusedWithALogLine) {
    MakeGround();
    nav().Build();
    NavMeshAgent& agent = SpawnAgent({0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(agent.SetDestination({nan, 0, 0}));
    EXPECT_TRUE(log.Contains("SetDestination: bad destination"));
    EXPECT_FALSE(agent.Warp({0, nan, 0}));
    EXPECT_TRUE(log.Contains("Warp: bad position"));
    // A negative reach is answered with an empty result.
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, -1.0f).has_value());
    EXPECT_FALSE(agent.SetDestination({0, 0, 500}));   // nowhere near the ground
    EXPECT_FALSE(agent.SetDestination({0, 0, 500}));
    // Two refusals in a row for the same reason leave one line, so a caller that retries each
    // frame does not flood the log.
    EXPECT_EQ(log.Count("no path to the destination"), 1);
    // A refused destination or warp with bad numbers leaves the agent where it was, unlike a warp
    // to a real point far from the mesh.
    EXPECT_TRUE(agent.isOnNavMesh());

    agent.speed = -3.0f;   // a broken template value stands still instead of walking backwards
    agent.SetDestination({10, 0, 0});
    StepSeconds(1.0f);
    EXPECT_LT(FlatDistance(agent.transform().position(), {0, 0, 0}), 0.05f);
}

TEST_F(NavTest, ResetPathHaltsAndClearsTheRemainingDistance) {
    MakeGround();
    nav().Build();
    NavMeshAgent& agent = SpawnAgent({0, 0, 0});
    agent.SetDestination({40, 0, 0});
    StepSeconds(1.0f);
    // Unlike Stop, this drops the path itself, so there is nothing left to resume.
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    // Exactly 0, at once and before any step, even though the agent may still be braking.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    StepSeconds(1.0f);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
}

TEST_F(NavTest, ChasingAMovingTargetFollowsIt) {
    MakeGround();
    nav().Build();
    NavMeshAgent& agent = SpawnAgent({-40, 0, 0});
    agent.stoppingDistance = 2.0f;
    glm::vec3 target{-20, 0, 0};
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // The target moves at about 1.1 units a second against the agent's 3.5. After 20 seconds
        // it is at (0, 0, 10), still on the ground.
        target += glm::vec3(1.0f / 60.0f, 0, 0.5f / 60.0f);   // walks away slower than the agent
        // A new destination each frame must not keep the agent from making headway.
        agent.SetDestination(target);
        Step();
    }
    // The stopping distance of 2 plus some slack, since the target keeps moving away.
    EXPECT_LT(FlatDistance(agent.transform().position(), target), 2.5f);
    EXPECT_NEAR(agent.destination().x, target.x, 0.1f);
}

TEST_F(NavTest, TextFormNamesTheObject) {
    MakeGround();
    NavMeshAgent& agent = SpawnAgent({0, 0, 0});
    EXPECT_EQ(agent.ToString(), "Unit (NavMeshAgent)");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A ground baked before is taken from the kept meshes; any change of what the mesh is built
// from (here an obstacle moved) bakes anew, and going back takes the earlier mesh again. A
// bake runs away from the frame; the first use of the mesh takes it in, as if baked at once.
TEST_F(NavTest, BakesAreKeptByWhatTheMeshIsBuiltFrom) {
    // Kept bakes are shared by the whole program, so those of earlier tests are dropped to let the
    // counts start from none.
    NavMesh::ForgetKeptBakes();
    MakeGround();
    ASSERT_TRUE(nav().Build());
    const int polygons = nav().polygonCount();
    ASSERT_TRUE(nav().Build());
    // The second Build had the same ground, so it took the kept mesh and added no other.
    EXPECT_EQ(NavMesh::KeptBakeCount(), 1);
    EXPECT_EQ(nav().polygonCount(), polygons);

    GameObject& rock = GameObject::Create("Rock");
    rock.AddComponent<NavMeshObstacle>().size = {4, 4, 4};
    // The reach is well below the rock's half width of 2, so a point at its centre cannot find the
    // mesh beside it.
    const auto blocked = [&](glm::vec3 at) { return !nav().SamplePosition(at, 0.5f).has_value(); };
    // Within this test the name hides the fixture's Step(), so frames cannot be stepped by that
    // plain name below.
    struct Step {
        float rockX;
        int kept;  // meshes kept after the bake
    };
    // The bare ground is kept already. The rock at 0 makes two and at 30 makes three, and back at
    // 0 it finds the earlier mesh, so the count stays at three.
    for (const Step step : {Step{0, 2}, Step{30, 3}, Step{0, 3}}) {
        SCOPED_TRACE(step.rockX);
        rock.transform().SetPosition({step.rockX, 0, 0});
        ASSERT_TRUE(nav().Build());
        EXPECT_TRUE(blocked({step.rockX, 0, 0}));
        // Looks at the place where the rock is not: 30 while it stands at 0, and 0 while it stands
        // at 30. A mesh kept from the wrong position would be blocked there.
        EXPECT_FALSE(blocked({step.rockX == 0 ? 30.0f : 0.0f, 0, 0}));
        EXPECT_EQ(NavMesh::KeptBakeCount(), step.kept);  // a bake is kept once taken in
    }
}

}  // namespace
}  // namespace engine
