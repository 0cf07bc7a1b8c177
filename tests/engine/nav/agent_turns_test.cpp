// Turns queued in groups must leave every transform with the very bits of turning it alone.
#include "engine/nav/agent_turns.h"

#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "support/scene_test.h"

namespace {

using engine::AgentTurns;
using engine::GameObject;
using engine::Transform;

bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Turn {
    float headingDegrees;   // the transform's yaw before the turn
    glm::vec2 velocity;     // world x, z
    float maxTurn;          // radians
};

// Headings and velocities on and off the axes, small and large turns, clamped and not, signed
// zeros, a velocity straight behind and one the heading already follows.
std::vector<Turn> Turns() {
    std::vector<Turn> turns = {{0.0f, {0.0f, 1.0f}, 0.1f},     {0.0f, {-0.0f, -1.0f}, 0.1f},
                               {90.0f, {1.0f, 0.0f}, 0.05f},    {-135.0f, {3.0f, -0.2f}, 6.0f},
                               {179.9f, {-1e-3f, -2.0f}, 0.0f}, {45.0f, {1e-7f, 5.0f}, 0.02f}};
    for (int i = 0; i < 70; ++i)
        turns.push_back({static_cast<float>(i * 37 % 360) - 180.0f,
                         {static_cast<float>(i % 7) - 3.0f, static_cast<float>(i % 5) - 2.1f},
                         0.001f * static_cast<float>(i)});
    return turns;
}

class AgentTurnsTest : public engine::testing::SceneTest {};

TEST_F(AgentTurnsTest, QueuedTurnsGiveTheBitsOfTurningEachAlone) {
    const std::vector<Turn> turns = Turns();   // more than one group
    std::vector<Transform*> queued, alone;
    AgentTurns group;
    for (const Turn& turn : turns) {
        Transform& a = GameObject::Create("queued").transform();
        Transform& b = GameObject::Create("alone").transform();
        a.SetEulerAngles({0.0f, turn.headingDegrees, 0.0f});
        b.SetEulerAngles({0.0f, turn.headingDegrees, 0.0f});
        group.Queue(a, turn.velocity, turn.maxTurn);
        AgentTurns::TurnNow(b, turn.velocity, turn.maxTurn);
        queued.push_back(&a);
        alone.push_back(&b);
    }
    group.Flush();
    for (size_t i = 0; i < turns.size(); ++i)
        EXPECT_TRUE(SameBits(queued[i]->localRotation, alone[i]->localRotation)) << "turn " << i;
}

// Two agents on one object: the second turn starts from where the first left it (the first
// reaches the velocity's heading, so the second has next to nothing left to turn).
TEST_F(AgentTurnsTest, ATransformQueuedTwiceTurnsTwiceInOrder) {
    Transform& queued = GameObject::Create("queued").transform();
    Transform& alone = GameObject::Create("alone").transform();
    Transform& once = GameObject::Create("once").transform();
    const glm::vec2 velocity(0.19866933f, 0.98006658f);   // 0.2 radians off the heading
    AgentTurns::TurnNow(once, velocity, 0.3f);
    AgentTurns group;
    for (int i = 0; i < 2; ++i) {
        group.Queue(queued, velocity, 0.3f);
        AgentTurns::TurnNow(alone, velocity, 0.3f);
    }
    group.Flush();
    EXPECT_TRUE(SameBits(queued.localRotation, alone.localRotation));
    EXPECT_NEAR(glm::angle(queued.localRotation), glm::angle(once.localRotation), 1e-5f);
}

}  // namespace
