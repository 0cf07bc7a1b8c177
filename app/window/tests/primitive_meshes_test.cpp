#include "app/window/primitive_meshes.h"

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace app::window {
namespace {

TEST(PrimitiveMeshes, EachShapeHasTheEngineSize) {
    struct Case {
        engine::MeshKind kind;
        glm::vec3 min;
        glm::vec3 max;
    };
    const Case cases[] = {
        {engine::MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {engine::MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {engine::MeshKind::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {engine::MeshKind::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {engine::MeshKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {engine::MeshKind::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {engine::MeshKind::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        const MeshData mesh = BuildPrimitive(c.kind);
        ASSERT_FALSE(mesh.vertices.empty());
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << static_cast<int>(c.kind);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << "kind " << static_cast<int>(c.kind) << " axis " << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << "kind " << static_cast<int>(c.kind) << " axis " << axis;
        }
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (auto index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    }
}

TEST(PrimitiveMeshes, NormalsPointOutOfClosedShapes) {
    for (auto kind : {engine::MeshKind::Box, engine::MeshKind::Sphere, engine::MeshKind::Capsule,
                      engine::MeshKind::Cylinder, engine::MeshKind::Cone}) {
        for (const MeshVertex& v : BuildPrimitive(kind).vertices)
            EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << "kind " << static_cast<int>(kind);
    }
    for (const MeshVertex& v : BuildPrimitive(engine::MeshKind::Plane).vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace app::window
