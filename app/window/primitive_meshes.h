// The shapes the game's figures are built from, as triangle lists for the GPU. Sizes follow
// the engine's primitives: a unit cube, a sphere 1 across, a capsule and a cylinder 1 wide and
// 2 high, a cone 1 wide and 1 high, a 10 x 10 ground plane facing up and a 1 x 1 quad facing -z.
// All are centred on their origin (the plane and the quad lie in it).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh_kind.h"

namespace app::window {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
};

inline constexpr int kMeshKindCount = 7;  // Box .. Quad

// Round shapes come in levels of detail, 0 the finest: 24, 12 and 6 segments around, so that a
// figure a few pixels tall costs a few dozen triangles rather than hundreds. Flat-sided shapes
// (box, plane, quad) have one level and ignore `detail`.
inline constexpr int kDetailLevels = 3;

MeshData BuildPrimitive(engine::MeshKind kind, int detail = 0);
bool HasDetailLevels(engine::MeshKind kind);
int SegmentsAt(int detail);  // around the y axis
int PrimitiveTriangles(engine::MeshKind kind, int detail);
// The radius of a sphere about the origin holding the whole shape.
float PrimitiveBoundingRadius(engine::MeshKind kind);

}  // namespace app::window
