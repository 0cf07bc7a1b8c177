// The crowd's steering settings: agents standing still are left out of steering and are not
// shoved, re-plans beyond the per-frame budget wait their turn and are all served, and walkers
// still get where they are sent through a crowd.
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "support/scene_test.h"

namespace engine {
namespace {

// A flat 200 x 40 field with its top at y = 0, like the battlefield.
class NavCrowdTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.transform().localScale = {200, 1, 40};
        ground.AddComponent<NavMeshWalkable>();
        nav().Build();
    }

    NavMesh& nav() { return scene().System<NavMesh>(); }

    NavMeshAgent& SpawnAgent(glm::vec3 position) {
        GameObject& unit = GameObject::Create("Unit");
        unit.transform().SetPosition(position);
        return unit.AddComponent<NavMeshAgent>();
    }

    static float FlatDistance(glm::vec3 a, glm::vec3 b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
};

// A striker that has halted holds its spot while a pack of walkers presses onto it from both
// sides; with every agent steered alike, as the crowd does by default, it gets shoved.
TEST_F(NavCrowdTest, AStandingAgentIsNotShovedByWalkers) {
    struct Case { bool tuned; bool holds; };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.tuned ? "tuned" : "detour defaults");
        nav().crowdSettings = c.tuned ? NavMeshCrowdSettings{} : NavMeshCrowdSettings::DetourDefaults();
        NavMeshAgent& striker = SpawnAgent({0, 0, 0});
        striker.Stop();
        std::vector<NavMeshAgent*> walkers;
        for (int i = 0; i < 6; ++i) {
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            NavMeshAgent& walker =
                SpawnAgent({side * (6.0f + 1.5f * static_cast<float>(i)), 0, 0.3f * side});
            walker.SetDestination({0, 0, 0});   // right onto the striker
            walkers.push_back(&walker);
        }
        StepSeconds(8.0f);
        const float moved = FlatDistance(striker.transform().position(), {0, 0, 0});
        if (c.holds) {
            EXPECT_LT(moved, 0.01f);
        } else {
            EXPECT_GT(moved, 0.05f);
        }
        for (NavMeshAgent* walker : walkers)   // they did come up against it
            EXPECT_LT(FlatDistance(walker->transform().position(), {0, 0, 0}), 6.0f);
        for (GameObject* object : scene().Objects())
            if (object->GetComponent<NavMeshAgent>()) Destroy(*object);
        Step();
    }
}

// Ten re-plans in one frame with room for three a frame: the rest wait, walking their old
// paths, and every one is served within the next frames, to the latest destination asked.
TEST_F(NavCrowdTest, RePlansBeyondTheBudgetWaitAndAreAllServed) {
    nav().crowdSettings.pathPlansPerFrame = 3;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        NavMeshAgent& agent = SpawnAgent({-60.0f, 0, -15.0f + 3.0f * static_cast<float>(i)});
        ASSERT_TRUE(agent.SetDestination({-40.0f, 0, agent.transform().position().z}));
        agents.push_back(&agent);   // first plans are never held back
        EXPECT_FALSE(agent.pathPending());
    }
    Step();
    int pending = 0;
    for (NavMeshAgent* agent : agents) {
        EXPECT_TRUE(agent->SetDestination({60.0f, 0, agent->transform().position().z}));
        pending += agent->pathPending() ? 1 : 0;
    }
    EXPECT_EQ(pending, 7);
    // A waiting agent's newest destination is the one it gets.
    agents.back()->SetDestination({70.0f, 0, 0});
    Step();
    Step();
    Step();
    for (NavMeshAgent* agent : agents) EXPECT_FALSE(agent->pathPending());
    for (size_t i = 0; i + 1 < agents.size(); ++i)
        EXPECT_NEAR(agents[i]->destination().x, 60.0f, 0.5f) << "agent " << i;
    EXPECT_NEAR(agents.back()->destination().x, 70.0f, 0.5f);
    EXPECT_NEAR(agents.back()->destination().z, 0.0f, 0.5f);
}

// Forgetting the destination or leaving the crowd drops a waiting re-plan for good.
TEST_F(NavCrowdTest, AWaitingRePlanIsDroppedWithThePathOrTheAgent) {
    nav().crowdSettings.pathPlansPerFrame = 1;
    NavMeshAgent& first = SpawnAgent({-60, 0, -5});
    NavMeshAgent& second = SpawnAgent({-60, 0, 5});
    NavMeshAgent& third = SpawnAgent({-60, 0, 0});
    for (NavMeshAgent* agent : {&first, &second, &third}) agent->SetDestination({-50, 0, 0});
    Step();
    for (NavMeshAgent* agent : {&first, &second, &third}) agent->SetDestination({50, 0, 0});
    ASSERT_TRUE(second.pathPending());
    ASSERT_TRUE(third.pathPending());
    second.ResetPath();
    Destroy(third.gameObject());
    EXPECT_FALSE(second.pathPending());
    StepFrames(3);
    EXPECT_FALSE(second.hasPath());
    EXPECT_NEAR(first.destination().x, 50.0f, 0.5f);
}

// Two files cross the lane through each other with the tuned settings: everyone arrives.
// Lane steering and DetourCrowd's own update both bring two oncoming columns through each
// other, and around the end of a wall that forces a turn.
TEST_F(NavCrowdTest, WalkersReachTheirDestinationsThroughAnOncomingCrowd) {
    for (const bool lane : {true, false}) {
        SCOPED_TRACE(lane ? "lane steering" : "detour defaults");
        nav().crowdSettings = lane ? NavMeshCrowdSettings{} : NavMeshCrowdSettings::DetourDefaults();
        std::vector<std::pair<NavMeshAgent*, glm::vec3>> walkers;
        for (int i = 0; i < 20; ++i) {
            const bool left = i % 2 == 0;
            const float z = -6.0f + 1.2f * static_cast<float>(i / 2);
            NavMeshAgent& agent = SpawnAgent({left ? -20.0f : 20.0f, 0, z});
            agent.stoppingDistance = 1.0f;
            const glm::vec3 goal{left ? 20.0f : -20.0f, 0, z};
            agent.SetDestination(goal);
            walkers.emplace_back(&agent, goal);
        }
        StepSeconds(30.0f);
        for (const auto& [agent, goal] : walkers)
            EXPECT_LT(FlatDistance(agent->transform().position(), goal), 1.5f);
        for (GameObject* object : scene().Objects())
            if (object->GetComponent<NavMeshAgent>()) Destroy(*object);
        Step();
    }
}

TEST_F(NavCrowdTest, WalkersTurnRoundTheEndOfAWall) {
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({0, 1, -4});
    wall.transform().localScale = {2, 2, 32};   // open only beyond z = 12
    wall.AddComponent<NavMeshObstacle>();
    ASSERT_TRUE(nav().Build());
    for (const bool lane : {true, false}) {
        SCOPED_TRACE(lane ? "lane steering" : "detour defaults");
        nav().crowdSettings = lane ? NavMeshCrowdSettings{} : NavMeshCrowdSettings::DetourDefaults();
        std::vector<NavMeshAgent*> walkers;
        for (int i = 0; i < 6; ++i) {
            NavMeshAgent& agent = SpawnAgent({-12.0f - 1.5f * static_cast<float>(i % 3), 0, -6.0f + 2.0f * static_cast<float>(i / 3)});
            agent.stoppingDistance = 1.0f;
            agent.SetDestination({12, 0, -5});
            walkers.push_back(&agent);
        }
        for (int frame = 0; frame < 60 * 25; ++frame) {
            Step();
            for (NavMeshAgent* agent : walkers) {
                const glm::vec3 p = agent->transform().position();
                if (std::abs(p.x) < 1.0f) {
                    EXPECT_GT(p.z, 12.0f) << "through the wall at z " << p.z;
                }
            }
        }
        for (NavMeshAgent* agent : walkers)
            EXPECT_LT(FlatDistance(agent->transform().position(), {12, 0, -5}), 3.0f);
        for (GameObject* object : scene().Objects())
            if (object->GetComponent<NavMeshAgent>()) Destroy(*object);
        Step();
    }
}

}  // namespace
}  // namespace engine

