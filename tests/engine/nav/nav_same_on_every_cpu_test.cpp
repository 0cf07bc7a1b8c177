// Digests recorded on x86-64 that the arm64 build (scripts/cross-arm64, under qemu) must give
// too: the bake and the crowd steps round the same on both CPUs. A change of the bake or of
// the steering changes them on purpose: record the new values from an x86-64 run then.
#include <cstdint>
#include <ios>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "support/scene_test.h"

namespace engine {
namespace {

constexpr std::uint64_t kRecordedMesh = 0x6491c1e1e37cf1c6ull;
constexpr std::uint64_t kRecordedCrowd = 0x48c5515ff6853fd4ull;

class NavSameOnEveryCpuTest : public testing::SceneTest {
protected:
    NavMesh& nav() { return scene().System<NavMesh>(); }

    // The battlefield's 200 x 40 with a raised terrace, castle pieces and a turned rock: edges
    // off the cell grid, several polygons and a detail surface of two heights.
    void MakeGround() {
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition({0.13f, -0.5f, 0.07f});
        ground.transform().localScale = {200.3f, 1, 40.7f};
        ground.AddComponent<NavMeshWalkable>();
        GameObject& terrace = GameObject::Create("Terrace");
        terrace.transform().SetPosition({60.3f, -0.2f, 10.1f});
        terrace.transform().localScale = {20.1f, 1, 15.3f};
        terrace.AddComponent<NavMeshWalkable>();
        struct Piece { glm::vec3 at, size; float turn; };
        for (const Piece& p : {Piece{{-80.2f, 1, 0.3f}, {6.1f, 2, 14.3f}, 0.0f},
                               Piece{{80.7f, 1, -0.4f}, {6.3f, 2, 14.1f}, 0.0f},
                               Piece{{10.3f, 1, -6.2f}, {5.1f, 2, 3.3f}, 0.52f},
                               Piece{{-20.1f, 1, 8.9f}, {3.7f, 2, 9.3f}, -0.3f}}) {
            GameObject& piece = GameObject::Create("Piece");
            piece.transform().SetPosition(p.at);
            piece.transform().SetRotation(glm::angleAxis(p.turn, glm::vec3(0, 1, 0)));
            piece.transform().localScale = p.size;
            piece.AddComponent<NavMeshObstacle>();
        }
    }
};

std::uint64_t Mix(std::uint64_t digest, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
    return digest;
}

TEST_F(NavSameOnEveryCpuTest, TheBakedMeshIsTheRecordedOne) {
    MakeGround();
    ASSERT_TRUE(nav().Build());
    ASSERT_GT(nav().polygonCount(), 4);
    EXPECT_EQ(nav().meshDigest(), kRecordedMesh) << std::hex << nav().meshDigest();
}

// Two groups march through each other round the obstacles, meet walls, slow down to stop.
TEST_F(NavSameOnEveryCpuTest, ACrowdEndsWhereItEndedWhenRecorded) {
    MakeGround();
    ASSERT_TRUE(nav().Build());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 48; ++i) {
        const bool west = i % 2 == 0;
        GameObject& unit = GameObject::Create("Unit");
        unit.transform().SetPosition({west ? -35.0f + 0.7f * (i % 6) : 35.0f - 0.7f * (i % 6), 0,
                                      -12.0f + 0.53f * static_cast<float>(i)});
        auto& agent = unit.AddComponent<NavMeshAgent>();
        agent.speed = 3.0f + 0.05f * static_cast<float>(i % 7);
        agent.stoppingDistance = 0.5f * static_cast<float>(i % 3);
        agents.push_back(&agent);
    }
    for (int i = 0; i < 48; ++i)
        ASSERT_TRUE(agents[i]->SetDestination({i % 2 == 0 ? 35.0f : -35.0f, 0, 11.0f - 0.45f * static_cast<float>(i)}));
    StepFrames(1500);
    std::uint64_t digest = 14695981039346656037ull;
    for (NavMeshAgent* agent : agents) {
        const glm::vec3 p = agent->transform().position();
        const glm::vec3 v = agent->velocity();
        digest = Mix(digest, &p, sizeof p);
        digest = Mix(digest, &v, sizeof v);
    }
    EXPECT_EQ(digest, kRecordedCrowd) << std::hex << digest;
    // And it did walk: most are past the middle, on their way.
    int across = 0;
    for (int i = 0; i < 48; ++i) across += (i % 2 == 0) == (agents[i]->transform().position().x > 0.0f);
    EXPECT_GT(across, 40) << across;
}

}  // namespace
}  // namespace engine
