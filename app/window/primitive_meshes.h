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

MeshData BuildPrimitive(engine::MeshKind kind);

inline constexpr int kMeshKindCount = 7;  // Box .. Quad

}  // namespace app::window
