/*
 * Checks how objects and components leave a scene and what the lookups by name and tag return
 * meanwhile. Destroy only marks its target; the removal happens at the end of the frame, which the
 * tests reach with Step, and from then on each Ref to it reads as null. The tests therefore look
 * once before the step and once after it. Lookups answer in creation order and skip inactive
 * objects unless asked to include them, and one test repeats them from inside OnDestroy, while the
 * removal is under way.
 */
#include "engine/core/game_object.h"
#include "support/scene_test.h"

namespace {

using engine::GameObject;
using engine::Ref;

class Marker : public engine::Component {};

class DestroyTest : public engine::testing::SceneTest {};

TEST_F(DestroyTest, ObjectsStayPresentUntilTheEndOfTheFrame) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    // A Ref does not keep its object alive. It turns false once the object is gone, so it can be
    // asked where the plain reference no longer may be used.
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    engine::Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parentRef->IsDestroyPending());
    EXPECT_EQ(GameObject::Find("child"), &child);   // still found within the frame
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);                         // children go with it
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    EXPECT_EQ(scene().Objects().size(), 0u);
}

TEST_F(DestroyTest, ADestroyedComponentLeavesItsObject) {
    auto& object = GameObject::Create("o");
    Ref<Marker> marker(object.AddComponent<Marker>());
    engine::Destroy(*marker);
    // Like an object, a component is still found until the frame ends, and its object outlives it.
    EXPECT_NE(object.GetComponent<Marker>(), nullptr);
    Step();
    EXPECT_FALSE(marker);
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
}

TEST_F(DestroyTest, DelayedDestroyWaitsInGameTime) {
    Ref<GameObject> ref(GameObject::Create("o"));
    engine::Destroy(*ref, 0.5f);
    // 0.4 s of the 0.5 s delay pass here. The next second runs at time scale 0 and adds nothing,
    // and the last 0.2 s bring the total to 0.6 s.
    StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    engine::Time::timeScale = 0.0f;
    StepSeconds(1.0f);
    EXPECT_TRUE(ref);
    engine::Time::timeScale = 1.0f;
    StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, HandlesCompareByIdentityEvenAfterDestruction) {
    auto& a = GameObject::Create("a");
    Ref<GameObject> first(a);
    Ref<GameObject> second(a);
    Ref<GameObject> other(GameObject::Create("b"));
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first == other);
    engine::Destroy(a);
    Step();
    // Both handles now read as null but still equal each other.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first == nullptr);
}

TEST_F(DestroyTest, FindAndTagsSeeActiveObjectsInCreationOrder) {
    auto& a = GameObject::Create("unit");
    auto& b = GameObject::Create("unit");
    auto& c = GameObject::Create("other");
    for (auto* o : {&a, &b, &c}) o->SetTag("Enemy");
    // The first unit is off, so the lookup falls to the second.
    a.SetActive(false);
    EXPECT_EQ(GameObject::Find("unit"), &b);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{&b, &c}));
    // Back on, the first object takes precedence again: its place comes from when it was created,
    // not from when it was activated. The new name and tag set below must likewise move their
    // objects in the indexes at once.
    a.SetActive(true);
    c.SetName("unit");
    b.SetTag("Player");
    EXPECT_EQ(GameObject::Find("unit"), &a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{&a, &c}));
    EXPECT_EQ(scene().FindIncludingInactive("other"), nullptr);
}

TEST_F(DestroyTest, ActiveInHierarchyFollowsTheParents) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // The search includes the parent itself, but with the parent off neither its own Transform nor
    // the child's counts unless inactive ones are asked for.
    EXPECT_EQ(parent.GetComponentInChildren<engine::Transform>(), nullptr);
    EXPECT_NE(parent.GetComponentInChildren<engine::Transform>(true), nullptr);
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
}


// Destroyed objects leave the name and tag indexes at the end of the frame in one pass; the
// lookups made meanwhile (from OnDestroy) must already miss them, as they did when each left
// on its own.
class RecordsFindOnDestroy : public engine::Component {
public:
    // Must be set before the object is destroyed, and the list has to outlive the component, since
    // OnDestroy writes to it unchecked.
    std::vector<GameObject*>* seen = nullptr;
protected:
    // Adds three entries for each destroyed object: the first active unit, the first unit of any
    // state, and the first one tagged Enemy.
    void OnDestroy() override {
        seen->push_back(GameObject::Find("unit"));
        seen->push_back(scene().FindIncludingInactive("unit"));
        auto tagged = GameObject::FindGameObjectsWithTag("Enemy");
        seen->push_back(tagged.empty() ? nullptr : tagged.front());
    }
};

TEST_F(DestroyTest, LookupsMissObjectsDestroyedEarlierInTheSameEndOfFrame) {
    std::vector<GameObject*> seen;
    std::vector<GameObject*> units;
    for (int i = 0; i < 4; ++i) {
        auto& unit = GameObject::Create("unit");
        unit.SetTag("Enemy");
        unit.AddComponent<RecordsFindOnDestroy>().seen = &seen;
        units.push_back(&unit);
    }
    // Leaves units 0 to 2 active, with the last one reachable only by the lookup that includes
    // inactive objects.
    units[3]->SetActive(false);
    engine::Destroy(*units[0]);
    engine::Destroy(*units[1]);
    Step();
    // Unit 0 still finds itself in its own OnDestroy, which gives the first three entries. When
    // unit 1 is asked, unit 0 is already missing from all three lookups, so it finds itself as
    // well.
    EXPECT_EQ(seen, (std::vector<GameObject*>{units[0], units[0], units[0], units[1], units[1], units[1]}));
    EXPECT_EQ(GameObject::Find("unit"), units[2]);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{units[2]}));
    // With units 0 and 1 gone and this one renamed, the inactive unit 3 is the only one left under
    // the old name.
    units[2]->SetName("renamed");
    EXPECT_EQ(scene().FindIncludingInactive("unit"), units[3]);
    auto& later = GameObject::Create("unit");
    units[3]->SetActive(true);
    EXPECT_EQ(GameObject::Find("unit"), units[3]);   // creation order still decides
    engine::Destroy(*units[3]);
    Step();
    EXPECT_EQ(GameObject::Find("unit"), &later);
    // The renamed object keeps its tag, unit 3 has gone, and the later one was never tagged.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{units[2]}));
    // The rest go now, while the list their OnDestroy writes to still exists.
    engine::Destroy(*units[2]);
    Step();
}

}  // namespace
