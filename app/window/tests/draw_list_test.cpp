// The world's draw list without a GPU: what the camera cannot see is left out, round shapes
// get coarser with their size on screen, and batches come in drawing order.
#include "app/window/draw_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "support/scene_test.h"

namespace app::window {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Holds a camera in a scene and a DrawList that the tests fill with Build and then read through
// ordered(). The view is 1280 x 720 pixels, so at depth 10 it reaches about 5.8 units up and down
// and 10.3 to each side.
class DrawListTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Screen::width = kWidth;
        engine::Screen::height = kHeight;
        // At the origin looking along +z, 60 degrees high.
        engine::GameObject& eye = scene().CreateGameObject("Main Camera");
        camera = &eye.AddComponent<engine::Camera>();
    }
    // An alpha below 1 puts the shape among the blended ones. Material::Create is called for each
    // shape, so a test that expects a shared batch also checks that separate calls do not split
    // it.
    engine::GameObject& AddShape(engine::MeshKind kind, glm::vec3 position, float alpha = 1.0f) {
        engine::GameObject& object = scene().CreateGameObject("Shape");
        object.transform().localPosition = position;
        object.AddComponent<engine::MeshRenderer>(kind, engine::Material::Create("Paint", {1, 1, 1, alpha}));
        return object;
    }
    int Instances() const {
        int count = 0;
        for (const DrawBatch* batch : list.ordered()) count += static_cast<int>(batch->instances.size());
        return count;
    }

    engine::Camera* camera = nullptr;
    DrawList list;
};

TEST_F(DrawListTest, LeavesOutWhatTheCameraCannotSee) {
    struct Case {
        glm::vec3 position;
        bool seen;
        const char* where;
    };
    // The last centre lies at x = -(10 x 0.577 x 1280 / 720) - 0.3, about -10.56, while the left
    // edge is at -10.26. Culling by the centre alone would drop it, so the case needs the shape's
    // extent to count.
    const Case cases[] = {
        {{0, 0, 10}, true, "straight ahead"},
        {{0, 0, -10}, false, "behind"},
        {{40, 0, 10}, false, "far to the right"},
        {{0, -40, 10}, false, "far below"},
        {{0, 0, 2000}, false, "past the far plane"},
        // Its centre is just outside the left edge, but its side reaches into the view.
        {{-10.0f * std::tan(glm::radians(30.0f)) * kWidth / kHeight - 0.3f, 0, 10}, true, "half in at the edge"},
    };
    for (const Case& c : cases) {
        engine::GameObject& shape = AddShape(engine::MeshKind::Sphere, c.position);
        list.Build(*camera, kWidth, kHeight, nullptr);
        EXPECT_EQ(Instances(), c.seen ? 1 : 0) << c.where;
        EXPECT_EQ(list.culled(), c.seen ? 0 : 1) << c.where;
        // The counts expect a single shape in the scene, so this one has to be gone before the
        // next case is built.
        engine::Destroy(shape);
        Step();
    }
}

// With 60 degrees over 720 pixels, one unit spans about 623.5 / z pixels: 208 at depth 3, 21 at 30
// and 2 at 300, which should bring out three different levels.
TEST_F(DrawListTest, RoundShapesGetCoarserWithDistance) {
    const float distances[] = {3.0f, 30.0f, 300.0f};
    for (float z : distances) AddShape(engine::MeshKind::Sphere, {0, 0, z});
    AddShape(engine::MeshKind::Box, {0, 0, 300.0f});
    list.Build(*camera, kWidth, kHeight, nullptr);

    // -1 matches no level, so a sphere missing from the list fails the checks below.
    int details[3] = {-1, -1, -1};
    std::int64_t triangles = 0;
    for (const DrawBatch* batch : list.ordered()) {
        triangles += static_cast<std::int64_t>(batch->instances.size()) *
                     PrimitiveTriangles(static_cast<engine::MeshKind>(batch->mesh), batch->detail);
        if (batch->mesh == static_cast<int>(engine::MeshKind::Box)) {
            EXPECT_EQ(batch->detail, 0) << "a box has one level";
            // The box stands at depth 300 like the last sphere, so without this skip its level
            // could overwrite details[2].
            continue;
        }
        for (const DrawInstance& instance : batch->instances)
            for (int i = 0; i < 3; ++i)
                if (std::abs(instance.model[3].z - distances[i]) < 1e-3f) details[i] = batch->detail;
    }
    EXPECT_EQ(details[0], 0) << "near: the finest";
    EXPECT_EQ(details[1], 1);
    EXPECT_EQ(details[2], 2) << "far: the coarsest";
    EXPECT_EQ(list.triangles(), triangles);
    EXPECT_EQ(list.ordered().size(), 4u) << "one batch per shape and level";
}

TEST_F(DrawListTest, DetailIsTheCoarsestWithinHalfAPixelOfTheOutline) {
    // The greatest distance between a circle and the regular polygon drawn in its place, found at
    // the middle of a side, in pixels like `radius`. With 32 segments, for example, a radius of 60
    // leaves 60 x (1 - cos(pi / 32)), about 0.29.
    auto gap = [](float radius, int detail) {
        return radius * (1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(SegmentsAt(detail))));
    };
    for (float radius : {0.5f, 2.0f, 3.7f, 3.8f, 10.0f, 14.8f, 15.0f, 60.0f, 500.0f}) {
        const int detail = DrawList::DetailFor(radius);
        // Level 0 is exempt, as a radius too large for it has no finer level to go to.
        if (detail > 0) {
            EXPECT_LE(gap(radius, detail), 0.5f) << radius;
        }
        // One level coarser must miss the limit, or the choice was finer than needed; the last
        // level has none coarser.
        if (detail < kDetailLevels - 1) {
            EXPECT_GT(gap(radius, detail + 1), 0.5f) << radius;
        }
    }
}

TEST_F(DrawListTest, ManyAlikeShapesShareABatchAndSeeThroughOnesComeLastFarFirst) {
    for (int i = 0; i < 100; ++i) AddShape(engine::MeshKind::Capsule, {static_cast<float>(i % 10) - 5.0f, 0, 40.0f});
    // Added at depths 20, 30 and 25, so neither the order of adding nor its reverse gives the
    // expected 30, 25, 20.
    AddShape(engine::MeshKind::Box, {0, 0, 20}, 0.5f);
    AddShape(engine::MeshKind::Box, {1, 0, 30}, 0.5f);
    AddShape(engine::MeshKind::Box, {-1, 0, 25}, 0.5f);
    list.Build(*camera, kWidth, kHeight, nullptr);

    // Capsules at the same depth share one level and so one batch. The blended boxes follow, since
    // they have to mix with what is already drawn behind them.
    ASSERT_EQ(list.ordered().size(), 2u);
    const DrawBatch& opaque = *list.ordered()[0];
    const DrawBatch& blended = *list.ordered()[1];
    EXPECT_FALSE(opaque.blended);
    EXPECT_EQ(opaque.instances.size(), 100u);
    ASSERT_TRUE(blended.blended);
    ASSERT_EQ(blended.instances.size(), 3u);
    EXPECT_FLOAT_EQ(blended.instances[0].model[3].z, 30.0f);
    EXPECT_FLOAT_EQ(blended.instances[1].model[3].z, 25.0f);
    EXPECT_FLOAT_EQ(blended.instances[2].model[3].z, 20.0f);
}

TEST_F(DrawListTest, SeeThroughShapesAtOneDepthKeepTheirOrderAndUnplacedOnesComeLast) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Added first, so it ends up last only if the list moves it there. NaN compares false with any
    // number, so a plain depth comparison would not place it reliably.
    AddShape(engine::MeshKind::Box, {nan, 0, 20}, 0.5f);
    for (int i = 0; i < 40; ++i) AddShape(engine::MeshKind::Box, {static_cast<float>(i % 5) - 2.0f, 0, 25}, 0.01f * static_cast<float>(i + 1));
    AddShape(engine::MeshKind::Box, {0, 0, 30}, 0.9f);
    list.Build(*camera, kWidth, kHeight, nullptr);
    ASSERT_EQ(list.ordered().size(), 1u);
    const std::vector<DrawInstance>& drawn = list.ordered()[0]->instances;
    ASSERT_EQ(drawn.size(), 42u);
    EXPECT_FLOAT_EQ(drawn.front().color.a, 0.9f) << "the farthest first";
    for (int i = 0; i < 40; ++i) EXPECT_FLOAT_EQ(drawn[static_cast<std::size_t>(i + 1)].color.a, 0.01f * static_cast<float>(i + 1));
    EXPECT_TRUE(std::isnan(drawn.back().model[3].x)) << "a shape at no number is drawn last";
}

TEST_F(DrawListTest, SeeThroughShapesComeFarFirstAndInTheirOrderAtEqualDepths) {
    // Many shapes over a few depths, mixed: the order must be the one a stable sort by depth gives.
    struct Shape {
        float z;
        float alpha;
    };
    std::vector<Shape> shapes;
    const float depths[] = {12.0f, 40.0f, 12.0f, 25.5f, 40.0f, 3.0f, 25.5f, 12.0f};
    for (int i = 0; i < 120; ++i) {
        // 5 and 8 share no factor, so eight steps in a row pick each entry once (0, 5, 2, 7, 4, 1,
        // 6, 3) and equal depths are spread through the list.
        const float z = depths[static_cast<std::size_t>(i * 5 % 8)];
        // Different for each shape, to tell them apart at equal depths, and at most 0.957, so that
        // they are all blended.
        const float alpha = 0.005f + 0.008f * static_cast<float>(i);
        AddShape(engine::MeshKind::Box, {static_cast<float>(i % 3) - 1.0f, 0, z}, alpha);
        shapes.push_back({z, alpha});
    }
    list.Build(*camera, kWidth, kHeight, nullptr);
    std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.z > b.z; });
    ASSERT_EQ(list.ordered().size(), 1u);
    const std::vector<DrawInstance>& drawn = list.ordered()[0]->instances;
    ASSERT_EQ(drawn.size(), shapes.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_FLOAT_EQ(drawn[i].model[3].z, shapes[i].z) << i;
        EXPECT_FLOAT_EQ(drawn[i].color.a, shapes[i].alpha) << i;
    }
}

TEST_F(DrawListTest, PartsFollowTheirParentsPose) {
    // The figure's parent is composed once and shared: its parts must still land where the
    // transform hierarchy puts them, and their normals stay those of the model.
    engine::GameObject& figure = scene().CreateGameObject("Figure");
    figure.transform().localPosition = {2, 0, 20};
    figure.transform().SetLocalEulerAngles({0, 90, 0});
    figure.transform().localScale = {2, 2, 2};
    // The yaw turns the parts' local z onto world x and the scale doubles it: (0, y, 1) lands at
    // (2 + 2, 2y, 20), at heights 0, 2 and 4.
    for (float y : {0.0f, 1.0f, 2.0f}) {
        engine::GameObject& part = AddShape(engine::MeshKind::Sphere, {0, y, 1});
        part.transform().SetParent(&figure.transform(), false);
    }
    list.Build(*camera, kWidth, kHeight, nullptr);
    ASSERT_EQ(Instances(), 3);
    for (const DrawBatch* batch : list.ordered()) {
        for (const DrawInstance& instance : batch->instances) {
            bool matched = false;
            for (const engine::Transform* part : figure.transform().children()) {
                const glm::mat4 expected = part->localToWorldMatrix();
                // Instances are paired with parts by position, since batches may hold them in
                // another order. The parts stand 2 units apart, so an instance cannot match two.
                if (glm::length(glm::vec3(expected[3]) - instance.model[3]) > 1e-4f) continue;
                matched = true;
                for (int column = 0; column < 4; ++column) {
                    for (int row = 0; row < 3; ++row)
                        EXPECT_NEAR(instance.model[column][row], expected[column][row], 1e-4f);
                    EXPECT_EQ(expected[column][3], column == 3 ? 1.0f : 0.0f) << "the row the instance leaves out";
                }
                // The inverse transpose keeps normals at right angles to the surface under any
                // scale; here a scale of 2 leaves the rotation times 0.5.
                const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(expected)));
                for (int i = 0; i < 9; ++i) EXPECT_NEAR(instance.normal[i], normal[i / 3][i % 3], 1e-4f);
            }
            EXPECT_TRUE(matched);
        }
    }
}

}  // namespace
}  // namespace app::window
