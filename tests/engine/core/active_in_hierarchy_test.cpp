// activeInHierarchy is remembered between calls; every way the answer can change must show at
// once, for the object and for everything below it.
#include "engine/core/game_object.h"

#include "engine/core/scene.h"
#include "support/scene_test.h"

namespace engine {
namespace {

class ActiveInHierarchyTest : public testing::SceneTest {
protected:
    // root > middle > leaf, and a separate inactive holder.
    void SetUp() override {
        SceneTest::SetUp();
        root = &GameObject::Create("Root");
        middle = &GameObject::Create("Middle", &root->transform());
        leaf = &GameObject::Create("Leaf", &middle->transform());
        // Has no parent, so switching it off leaves the other three active until a test moves one
        // of them under it.
        holder = &GameObject::Create("Holder");
        holder->SetActive(false);
        ASSERT_TRUE(leaf->activeInHierarchy());   // asked once so the answer is remembered
    }
    GameObject* root = nullptr;
    GameObject* middle = nullptr;
    GameObject* leaf = nullptr;
    GameObject* holder = nullptr;
};

TEST_F(ActiveInHierarchyTest, FollowsActivationOfAnyAncestor) {
    // Only the root is switched, but the answers remembered two levels down must change with it.
    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(middle->activeInHierarchy());
    // Switched while the root is already off, so no answer changes yet. It matters once the root
    // comes back on and middle has to keep the leaf inactive.
    middle->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "its parent is still off";
    EXPECT_TRUE(root->activeInHierarchy());
    middle->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(ActiveInHierarchyTest, FollowsReparenting) {
    // The leaf moves along with middle, and both take on the holder's state. The root loses a
    // child but stays active.
    middle->transform().SetParent(&holder->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(middle->activeInHierarchy());
    EXPECT_TRUE(root->activeInHierarchy());
    // A null parent makes the leaf a top-level object, which depends on its own switch alone.
    leaf->transform().SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    leaf->transform().SetParent(&middle->transform(), false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Middle and leaf are both below the holder again, so switching it on must reach the leaf
    // through middle.
    holder->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
}

TEST_F(ActiveInHierarchyTest, ChildrenCreatedUnderAnInactiveParentStartInactive) {
    GameObject& late = GameObject::Create("Late", &holder->transform());
    EXPECT_FALSE(late.activeInHierarchy());
    // Find skips inactive objects, so it shows whether the scene's own lookups agree with the
    // flag.
    EXPECT_EQ(GameObject::Find("Late"), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(GameObject::Find("Late"), &late);
}

TEST_F(ActiveInHierarchyTest, UpdatesStopAndResumeWithAnAncestor) {
    // Counts the frames in which the scene updated it, one for each step while its object is
    // active.
    struct Counter final : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto& counter = leaf->AddComponent<Counter>();
    StepFrames(2);
    EXPECT_EQ(counter.updates, 2);
    root->SetActive(false);
    StepFrames(2);
    // The two frames under the inactive root add nothing. The two after the move bring the count
    // to 4.
    EXPECT_EQ(counter.updates, 2);
    middle->transform().SetParent(nullptr);   // out from under the inactive root
    StepFrames(2);
    EXPECT_EQ(counter.updates, 4);
}

TEST_F(ActiveInHierarchyTest, ADestroyedChildLeavesItsParentAndReadsAsItself) {
    // The root is off so that middle reads inactive before it is destroyed. Being marked for
    // destruction must not change that answer.
    root->SetActive(false);
    EXPECT_FALSE(middle->activeInHierarchy());
    Destroy(*middle);
    EXPECT_FALSE(middle->activeInHierarchy()) << "still present until the end of the frame";
    Step();
    EXPECT_EQ(root->transform().childCount(), 0);
}

}  // namespace
}  // namespace engine
