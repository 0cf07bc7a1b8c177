/*
 * Builds indexed triangle meshes for the primitive shapes and answers questions about them without
 * a mesh in hand. BuildPrimitive picks a builder by kind: flat shapes are put together from
 * AddQuad, round ones from AddRevolution, with AddCap closing the open ends of cylinder and cone.
 * The helpers append to the mesh they are given, offsetting indices by the vertices already there,
 * so parts can be combined in one mesh. Triangle counts are taken from built meshes, while
 * bounding radii are written by hand and must be changed together with the shapes.
 */
#include "app/window/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <numbers>

#include <glm/geometric.hpp>

namespace app::window {

namespace {

// Segments around the y axis and rings per half sphere at each level of detail, finest first.
constexpr int kSegmentsAt[kDetailLevels] = {24, 12, 6};
// Rings from pole to equator, excluding the pole itself: the finest sphere has 2 * 8 + 1 = 17
// rings of 25 vertices, 425 in all, well within 16-bit indices.
constexpr int kRingsPerHalfAt[kDetailLevels] = {8, 4, 2};
constexpr float kPi = std::numbers::pi_v<float>;

// Corners must go round the edge in order, since the quad is split along a-c into a, b, c and a,
// c, d. The normal is stored as given, not worked out from the corners.
void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({a, normal, {0, 0}});
    mesh.vertices.push_back({b, normal, {1, 0}});
    mesh.vertices.push_back({c, normal, {1, 1}});
    mesh.vertices.push_back({d, normal, {0, 1}});
    for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData Box() {
    MeshData mesh;
    const float h = 0.5f;
    // Each face gets four vertices of its own, 24 in all, because a corner shared by three faces
    // would need three normals. For axis 0 and sign -1, n is (-1, 0, 0), u runs along y and v
    // along z, giving corners at x = -0.5 with y and z at plus or minus 0.5.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            AddQuad(mesh, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return mesh;
}

// Rings of a surface of revolution about y: each ring is (radius, height, normal y-part,
// normal radial part). Consecutive rings are joined by quads.
struct Ring {
    float radius;
    float y;
    // Brace lists fill the radial part before the y part. The pair need not be of unit length, as
    // AddRevolution normalises it, but both must not be 0.
    float normalRadial;
    float normalY;
};

// Rings are listed from top to bottom, and there must be at least two, because the texture's v
// coordinate divides by their number less one.
void AddRevolution(MeshData& mesh, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        // The last vertex repeats the position of the first so that u can reach 1 at the seam;
        // sharing one vertex would squeeze the whole texture backwards into the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.0f * kPi * static_cast<float>(s) / segments;
            const float cx = std::cos(angle), cz = std::sin(angle);
            const Ring& ring = rings[r];
            mesh.vertices.push_back(
                {{ring.radius * cx, ring.y, ring.radius * cz},
                 glm::normalize(glm::vec3(ring.normalRadial * cx, ring.normalY, ring.normalRadial * cz)),
                 {static_cast<float>(s) / segments, static_cast<float>(r) / static_cast<float>(rings.size() - 1)}});
        }
    }
    // A ring shrunk to a point (a pole, a cone's tip) makes one triangle of each quad beside it
    // a sliver of no area: those are left out, as the GPU would draw nothing for them anyway.
    const auto isPoint = [](const Ring& ring) { return std::abs(ring.radius) < 1e-6f; };
    // Vertex s of ring r sits at r * stride + s. With 6 segments the stride is 7, so quad 2 below
    // ring 1 has a = 9 and b = 16, and its triangles are 9, 16, 10 and 10, 16, 17.
    const int stride = segments + 1;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const bool upperPoint = isPoint(rings[r]), lowerPoint = isPoint(rings[r + 1]);
        for (int s = 0; s < segments; ++s) {
            const int a = static_cast<int>(r) * stride + s;
            const int b = a + stride;
            if (!upperPoint)
                for (int i : {a, b, a + 1}) mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
            if (!lowerPoint)
                for (int i : {a + 1, b, b + 1}) mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
        }
    }
}

// A fan around a centre vertex. The rim is not shared with the side wall, whose normals point
// outwards, so the edge stays sharp. The rim's repeated last vertex lets centre + 2 + s close the
// circle without wrapping round.
void AddCap(MeshData& mesh, float y, float radius, float normalY, int segments) {
    const auto centre = static_cast<std::uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, normalY, 0.0f}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * kPi * static_cast<float>(s) / segments;
        const float cx = std::cos(angle), cz = std::sin(angle);
        mesh.vertices.push_back({{radius * cx, y, radius * cz}, {0.0f, normalY, 0.0f},
                                 {0.5f + 0.5f * cx, 0.5f + 0.5f * cz}});
    }
    for (int s = 0; s < segments; ++s) {
        mesh.indices.push_back(centre);
        mesh.indices.push_back(static_cast<std::uint16_t>(centre + 1 + s));
        mesh.indices.push_back(static_cast<std::uint16_t>(centre + 2 + s));
    }
}

// A sphere of radius 0.5, or a capsule when the halves are pulled `stretch` apart each.
MeshData Sphere(float stretch, int detail) {
    const int kRingsPerHalf = kRingsPerHalfAt[detail];
    std::vector<Ring> rings;
    for (int half = 0; half < 2; ++half) {
        // A sphere's halves meet at one ring; a capsule's are joined by the band between two.
        for (int i = half == 1 && stretch == 0.0f ? 1 : 0; i <= kRingsPerHalf; ++i) {
            // The angle runs from 0 at the top pole through a quarter turn at the equator to a
            // half turn at the bottom. There the float sine is not exactly 0, which is why
            // AddRevolution tests for a point with a tolerance.
            const float phi = kPi * 0.5f * (static_cast<float>(half) + static_cast<float>(i) / kRingsPerHalf);
            const float offset = half == 0 ? stretch : -stretch;
            rings.push_back({0.5f * std::sin(phi), 0.5f * std::cos(phi) + offset, std::sin(phi),
                             std::cos(phi)});
        }
    }
    MeshData mesh;
    AddRevolution(mesh, rings, kSegmentsAt[detail]);
    return mesh;
}

MeshData Cylinder(int detail) {
    MeshData mesh;
    const int segments = kSegmentsAt[detail];
    // Both rings have a purely radial normal, so the wall is shaded as round although it is a
    // single band of quads.
    AddRevolution(mesh, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}}, segments);
    AddCap(mesh, 1.0f, 0.5f, 1.0f, segments);
    AddCap(mesh, -1.0f, 0.5f, -1.0f, segments);
    return mesh;
}

MeshData Cone(int detail) {
    MeshData mesh;
    const int segments = kSegmentsAt[detail];
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const float nr = 1.0f, ny = 0.5f;
    // The tip is a full ring of radius 0 rather than one vertex, so each segment keeps its own
    // normal there.
    AddRevolution(mesh, {{0.0f, 0.5f, nr, ny}, {0.5f, -0.5f, nr, ny}}, segments);
    AddCap(mesh, -0.5f, 0.5f, -1.0f, segments);
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    AddQuad(mesh, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    AddQuad(mesh, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return mesh;
}

}  // namespace

MeshData BuildPrimitive(engine::MeshKind kind, int detail) {
    // Must come before the builders, which index the detail tables unchecked. Too high a level
    // gives the coarsest mesh, a negative one the finest.
    detail = std::clamp(detail, 0, kDetailLevels - 1);
    switch (kind) {
        case engine::MeshKind::Box: return Box();
        case engine::MeshKind::Sphere: return Sphere(0.0f, detail);
        case engine::MeshKind::Capsule: return Sphere(0.5f, detail);
        case engine::MeshKind::Cylinder: return Cylinder(detail);
        case engine::MeshKind::Cone: return Cone(detail);
        case engine::MeshKind::Plane: return Plane();
        case engine::MeshKind::Quad: return Quad();
    }
    return Box();
}

}  // namespace app::window

namespace app::window {

bool HasDetailLevels(engine::MeshKind kind) {
    switch (kind) {
        case engine::MeshKind::Sphere:
        case engine::MeshKind::Capsule:
        case engine::MeshKind::Cylinder:
        case engine::MeshKind::Cone: return true;
        case engine::MeshKind::Box:
        case engine::MeshKind::Plane:
        case engine::MeshKind::Quad: return false;
    }
    return false;
}

int SegmentsAt(int detail) { return kSegmentsAt[std::clamp(detail, 0, kDetailLevels - 1)]; }

// The first call builds every kind at every level, 21 meshes, and later calls only look up the
// table. Kinds must therefore be numbered from 0 without gaps, and kMeshKindCount must grow with
// them.
int PrimitiveTriangles(engine::MeshKind kind, int detail) {
    // Built once: the draw list counts triangles for every instance of every frame.
    static const auto counts = [] {
        std::array<std::array<int, kDetailLevels>, kMeshKindCount> table{};
        for (int k = 0; k < kMeshKindCount; ++k)
            for (int d = 0; d < kDetailLevels; ++d)
                table[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)] = static_cast<int>(
                    BuildPrimitive(static_cast<engine::MeshKind>(k), d).indices.size() / 3);
        return table;
    }();
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kMeshKindCount) return 0;
    return counts[static_cast<std::size_t>(k)][static_cast<std::size_t>(std::clamp(detail, 0, kDetailLevels - 1))];
}

// Distance from the origin to the farthest vertex: the capsule reaches 0.5 of stretch plus 0.5 of
// radius, the cone's rim and the quad's corners lie at sqrt(0.5^2 + 0.5^2), and the plane's
// corners at sqrt(5^2 + 5^2).
float PrimitiveBoundingRadius(engine::MeshKind kind) {
    switch (kind) {
        case engine::MeshKind::Box: return 0.8660254f;    // half the cube's diagonal
        case engine::MeshKind::Sphere: return 0.5f;
        case engine::MeshKind::Capsule: return 1.0f;
        case engine::MeshKind::Cylinder: return 1.1180340f;  // rim of a cap: sqrt(0.5^2 + 1)
        case engine::MeshKind::Cone: return 0.7071068f;
        case engine::MeshKind::Plane: return 7.0710678f;
        case engine::MeshKind::Quad: return 0.7071068f;
    }
    return 1.0f;
}

}  // namespace app::window
