// The kept world matrix: always the same bits as composing the chain anew (the simulation reads
// transforms, so a cached value that differed by a rounding would change battles), and a stamp
// that moves exactly when the matrix may have changed.
#include <cstring>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "support/scene_test.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The world matrix worked out from scratch through every ancestor.
glm::mat4 Composed(const Transform& t) {
    // The product must be formed in this order and grouping. Float multiplication rounds at each
    // step, so a result that is equal on paper could still differ in its last bits.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
                            glm::scale(glm::mat4(1.0f), t.localScale);
    return t.parent() ? Composed(*t.parent()) * local : local;
}

// Comparing bytes is stricter than ==: it tells 0.0 from -0.0, and it accepts a NaN that has the
// same bits on both sides.
bool SameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof(glm::mat4)) == 0; }

// Transforms are held as plain pointers to objects the scene owns. The uneven scale and the turns
// in the chain give the matrices values that need rounding, so a different order of work would
// show.
class TransformWorldCacheTest : public engine::testing::SceneTest {
protected:
    // root > middle > leaf, and a second root to move the leaf under.
    void SetUp() override {
        SceneTest::SetUp();
        root = &GameObject::Create("root").transform();
        middle = &GameObject::Create("middle", root).transform();
        leaf = &GameObject::Create("leaf", middle).transform();
        other = &GameObject::Create("other").transform();
        root->localPosition = {3.0f, 0.5f, -2.0f};
        root->SetEulerAngles({0.0f, 33.0f, 0.0f});
        middle->localPosition = {0.1f, 1.2f, 0.0f};
        middle->SetLocalEulerAngles({17.0f, 0.0f, 5.0f});
        middle->localScale = {1.3f, 0.7f, 1.1f};
        leaf->localPosition = {0.0f, -0.4f, 0.25f};
        other->localPosition = {-7.0f, 0.0f, 1.0f};
        other->localScale = glm::vec3(0.5f);
    }

    Transform* root = nullptr;
    Transform* middle = nullptr;
    Transform* leaf = nullptr;
    Transform* other = nullptr;
};

TEST_F(TransformWorldCacheTest, MatrixMatchesTheComposedChainBitForBitAfterEachChange) {
    // Changes are applied one after another to the same four transforms, so each case starts from
    // the state the earlier ones left.
    struct Case {
        std::string what;
        std::function<void()> change;
        bool leafMoves;  // whether the leaf's matrix may change
    };
    // The order matters: the other root is moved while the leaf still hangs under middle, so the
    // leaf's stamp must hold. Placed after the leaf's move under it, the same change would have to
    // alter the stamp.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"root moved", [this] { root->localPosition.x += 0.75f; }, true},
        {"middle turned", [this] { middle->localRotation = glm::angleAxis(0.3f, glm::vec3(0, 1, 0)); }, true},
        {"leaf scaled", [this] { leaf->localScale = {2.0f, 1.0f, 0.5f}; }, true},
        {"zero made negative zero", [this] { leaf->localPosition.x = -0.0f; }, true},
        {"the other root moved", [this] { other->localPosition.z = 9.0f; }, false},
        {"leaf moved under the other root", [this] { leaf->SetParent(other, false); }, true},
        {"leaf unparented, world pose kept", [this] { leaf->SetParent(nullptr); }, true},
        {"leaf put back under middle", [this] { leaf->SetParent(middle); }, true},
        {"set position through the parents", [this] { leaf->SetPosition({1.0f, 2.0f, 3.0f}); }, true},
    };
    for (const Case& c : cases) {
        // Stamps are compared just for being equal or not, so the test depends on no particular
        // value or step size.
        const std::uint64_t before = leaf->worldStamp();
        c.change();
        for (const Transform* t : {root, middle, leaf, other})
            EXPECT_TRUE(SameBits(t->localToWorldMatrix(), Composed(*t))) << c.what << ": " << t->gameObject().name();
        if (c.leafMoves)
            EXPECT_NE(leaf->worldStamp(), before) << c.what;
        else
            EXPECT_EQ(leaf->worldStamp(), before) << c.what << ": nothing it depends on changed";
    }
}

TEST_F(TransformWorldCacheTest, ManyPosesMatchTheComposedChainBitForBit) {
    engine::Random::InitState(5);
    // The position value is drawn even when -0.0 replaces it, so each call starts with the same
    // kind of draw.
    auto value = [] {
        const float v = engine::Random::Range(-40.0f, 40.0f);
        return engine::Random::Range(0, 8) == 0 ? -0.0f : v;  // negative zeros now and then
    };
    for (int pose = 0; pose < 300; ++pose) {
        // All three levels change before the matrix is read once, so the leaf has to notice
        // several changes at the same time.
        for (Transform* t : {root, middle, leaf}) {
            t->localPosition = {value(), value(), value()};
            // The 0.5 leaves a length to normalize even if all four draws are -0.0. Which draw
            // goes to which argument is up to the compiler, but both sides of the comparison use
            // the same pose.
            t->localRotation = glm::normalize(glm::quat(value(), value(), value(), value() + 0.5f));
            // Scales fall between about -4 and 4, so mirrored and zero axes occur too.
            t->localScale = glm::vec3(value(), value(), value()) * 0.1f;
        }
        ASSERT_TRUE(SameBits(leaf->localToWorldMatrix(), Composed(*leaf))) << "pose " << pose;
    }
}

TEST_F(TransformWorldCacheTest, NewParentInTheFreedPlaceOfTheOldIsNotMistakenForIt) {
    Transform& holder = GameObject::Create("holder").transform();
    holder.localPosition = {5.0f, 0.0f, 0.0f};
    leaf->SetParent(&holder, false);
    // Reading the matrix here makes the leaf work it out under holder, so there is an old result
    // that could be mistaken for the new one.
    const glm::mat4 underHolder = leaf->localToWorldMatrix();
    // The leaf is taken out first, so destroying holder does not take it along as a child.
    leaf->SetParent(nullptr, false);
    Destroy(holder.gameObject());
    // Destruction waits for the end of the frame, so the old transform is not gone until this
    // step.
    Step();
    // Transforms are kept in slabs: the next one most likely takes the freed block.
    Transform& replacement = GameObject::Create("replacement").transform();
    // Holder stood at x = 5, so a matrix kept from it would be visibly wrong here.
    replacement.localPosition = {-5.0f, 0.0f, 0.0f};
    leaf->SetParent(&replacement, false);
    EXPECT_TRUE(SameBits(leaf->localToWorldMatrix(), Composed(*leaf)));
    EXPECT_FALSE(SameBits(leaf->localToWorldMatrix(), underHolder));
}

TEST_F(TransformWorldCacheTest, DerivedQueriesSeeChangesMadeBetweenThem) {
    const glm::vec3 before = leaf->position();
    // A plain field write, with no setter to announce it: the next query has to find the change by
    // itself.
    root->localPosition.y += 1.0f;
    // The root has a yaw and no scale, so raising it by 1 raises the leaf by the same 1 in world
    // space.
    EXPECT_FLOAT_EQ(leaf->position().y, before.y + 1.0f);
    EXPECT_EQ(leaf->TransformPoint(glm::vec3(0.0f)), leaf->position());
    const glm::vec3 back = leaf->InverseTransformPoint(leaf->position());
    EXPECT_NEAR(glm::length(back), 0.0f, 1e-5f);
}

}  // namespace
