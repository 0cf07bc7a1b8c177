/*
 * Builds each primitive shape at each level of detail and checks its geometry: extent, normals,
 * indices, triangle areas and triangle counts. Level 0 is the finest, and higher levels use fewer
 * triangles for round shapes. PrimitiveTriangles and PrimitiveBoundingRadius answer without being
 * handed a mesh, so they are compared with what BuildPrimitive really returns; a change to the one
 * must be matched in the others.
 */
#include "app/window/primitive_meshes.h"

#include <cmath>
#include <numbers>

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
    // Capsules and cylinders are two units tall with a radius of 0.5, and the plane is ten units
    // wide, while the other shapes fit a unit cube.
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
      for (int detail = 0; detail < kDetailLevels; ++detail) {
        const MeshData mesh = BuildPrimitive(c.kind, detail);
        ASSERT_FALSE(mesh.vertices.empty());
        // The bounds start inside out, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << static_cast<int>(c.kind);
        }
        // A coarse circle falls short of the true outline by at most r (1 - cos(pi / n)).
        const float shortBy = 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(SegmentsAt(detail))));
        // With 8 segments, for example, the shortfall is 0.5 * (1 - cos(22.5 degrees)), about
        // 0.038. The same slack is given to the flat shapes.
        const float tolerance = 1e-4f + shortBy;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], tolerance) << "kind " << static_cast<int>(c.kind) << " axis " << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], tolerance) << "kind " << static_cast<int>(c.kind) << " axis " << axis;
        }
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // An index past the last vertex would make the GPU read outside the vertex data.
        for (auto index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
        EXPECT_EQ(PrimitiveTriangles(c.kind, detail), static_cast<int>(mesh.indices.size() / 3));
        // The bounding radius the culling uses holds every vertex.
        for (const MeshVertex& v : mesh.vertices)
            EXPECT_LE(glm::length(v.position), PrimitiveBoundingRadius(c.kind) + 1e-4f) << static_cast<int>(c.kind);
      }
    }
}

TEST(PrimitiveMeshes, CoarserLevelsOfRoundShapesCostFewerTriangles) {
    for (auto kind : {engine::MeshKind::Sphere, engine::MeshKind::Capsule, engine::MeshKind::Cylinder,
                      engine::MeshKind::Cone}) {
        // Starts at 1 because each level is compared with the finer one before it, and an equal
        // count fails too.
        for (int detail = 1; detail < kDetailLevels; ++detail)
            EXPECT_LT(PrimitiveTriangles(kind, detail), PrimitiveTriangles(kind, detail - 1)) << static_cast<int>(kind);
    }
    EXPECT_LE(PrimitiveTriangles(engine::MeshKind::Sphere, kDetailLevels - 1), 64) << "a speck-sized sphere stays cheap";
}

TEST(PrimitiveMeshes, EveryTriangleCoversSomeArea) {
    // Slivers at poles, tips or between coinciding rings cost the GPU and draw nothing.
    for (int k = 0; k < kMeshKindCount; ++k) {
        for (int detail = 0; detail < kDetailLevels; ++detail) {
            const MeshData mesh = BuildPrimitive(static_cast<engine::MeshKind>(k), detail);
            for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                const glm::vec3 a = mesh.vertices[mesh.indices[t]].position;
                const glm::vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
                const glm::vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
                // The cross product's length is twice the triangle's area, and it is zero when two
                // corners coincide or all three lie on a line.
                EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1e-5f)
                    << "kind " << k << " detail " << detail << " triangle " << t / 3;
            }
        }
    }
}

TEST(PrimitiveMeshes, NormalsPointOutOfClosedShapes) {
    // These shapes are convex and centred on the origin, so an outward normal never leans back
    // towards it and its dot product with the position is not negative. The small negative limit
    // allows for rounding.
    for (auto kind : {engine::MeshKind::Box, engine::MeshKind::Sphere, engine::MeshKind::Capsule,
                      engine::MeshKind::Cylinder, engine::MeshKind::Cone}) {
        for (int detail = 0; detail < kDetailLevels; ++detail)
            for (const MeshVertex& v : BuildPrimitive(kind, detail).vertices)
                EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << "kind " << static_cast<int>(kind);
    }
    // The loop's reference to the vertices keeps the whole returned mesh alive until the loop
    // ends. The plane is flat, so its single normal is compared exactly.
    for (const MeshVertex& v : BuildPrimitive(engine::MeshKind::Plane).vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace app::window
