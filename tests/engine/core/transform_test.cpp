/*
 * Pins down the conventions of Transform: which way Euler angles turn, how a parent's pose reaches
 * its children, and in which space moves and turns apply. Each test builds fresh objects, changes
 * them and compares positions or forward vectors within 1e-4 per component.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/core/game_object.h"
#include "support/scene_test.h"

namespace {

using engine::GameObject;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << actual.x << "," << actual.y << "," << actual.z << " vs " << expected.x << ","
        << expected.y << "," << expected.z;
}

class TransformTest : public engine::testing::SceneTest {};

TEST_F(TransformTest, EulerAnglesTurnAsOnTheLeftHandedPlatform) {
    struct Case { glm::vec3 euler; glm::vec3 forward; };
    // Forward starts as +z. A yaw of 90 brings it to +x, and a positive pitch tips it down.
    for (auto [euler, forward] : {Case{{0, 90, 0}, {1, 0, 0}}, Case{{90, 0, 0}, {0, -1, 0}},
                                  Case{{0, 180, 0}, {0, 0, -1}}, Case{{0, -90, 0}, {-1, 0, 0}}}) {
        auto& t = GameObject::Create("t").transform();
        t.SetEulerAngles(euler);
        ExpectNear(t.forward(), forward);
    }
    auto& t = GameObject::Create("t").transform();
    t.SetEulerAngles({10, 200, 30});
    ExpectNear(t.eulerAngles(), {10, 200, 30});
    t.SetEulerAngles({0, -90, 0});
    // Angles are read back from 0 up to 360, so -90 comes out as 270.
    ExpectNear(t.eulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, ChildrenFollowTheParentsPose) {
    auto& parent = GameObject::Create("parent").transform();
    auto& child = GameObject::Create("child", &parent).transform();
    child.localPosition = {0, 0, 2};
    parent.localPosition = {10, 0, 0};
    parent.SetEulerAngles({0, 90, 0});
    parent.localScale = glm::vec3(2.0f);
    // The parent's scale makes the offset (0, 0, 2) into (0, 0, 4), its yaw turns that to (4, 0,
    // 0), and its position adds 10.
    ExpectNear(child.position(), {14, 0, 0});
    child.SetPosition({10, 0, 0});
    ExpectNear(child.localPosition, {0, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOnlyWhenAsked) {
    auto& parent = GameObject::Create("parent").transform();
    parent.localPosition = {5, 0, 0};
    auto& a = GameObject::Create("a").transform();
    auto& b = GameObject::Create("b").transform();
    a.localPosition = b.localPosition = {1, 2, 3};
    a.SetParent(&parent, true);
    b.SetParent(&parent, false);
    ExpectNear(a.position(), {1, 2, 3});
    // b keeps its local (1, 2, 3), so the parent's 5 moves it to x = 6, while a had its local
    // position rewritten to stay put.
    ExpectNear(b.position(), {6, 2, 3});
    EXPECT_EQ(parent.Find("b"), &b);
    EXPECT_EQ(parent.childCount(), 2);
}

TEST_F(TransformTest, TranslateAndRotateInSelfSpaceAndLookAt) {
    auto& t = GameObject::Create("t").transform();
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 1});
    ExpectNear(t.position(), {1, 0, 0});
    t.Translate({0, 0, 1}, engine::Space::World);
    ExpectNear(t.position(), {1, 0, 1});
    // This adds to the yaw of 90 already there, giving 180, which faces -z.
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), {0, 0, -1});
    t.LookAt({1, 0, 11});
    ExpectNear(t.forward(), {0, 0, 1});
    t.LookAt({-9, 0, 1});
    ExpectNear(t.forward(), {-1, 0, 0});
}

}  // namespace
