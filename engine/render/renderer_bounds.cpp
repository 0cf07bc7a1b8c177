/*
 * Works out boxes in three stages: a local box from the mesh kind or sprite, a world box around
 * its eight transformed corners, and a screen rectangle around the projected corners of those
 * world boxes. Each stage encloses the previous box rather than the exact shape, so a turned
 * object's result can be larger than what is visible. A renderer without a local box adds nothing
 * to the later stages.
 */
#include "engine/render/renderer_bounds.h"

#include <algorithm>
#include <array>
#include <limits>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

// The primitives' extents as the front end builds them (unit sizes, centred on the origin).
Bounds MeshBounds(MeshKind kind) {
    switch (kind) {
        case MeshKind::Capsule:
        case MeshKind::Cylinder: return {{-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
        case MeshKind::Plane: return {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}};
        case MeshKind::Quad: return {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
        case MeshKind::Box:
        case MeshKind::Sphere:
        case MeshKind::Cone: break;
    }
    return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
}

// Each bit of the index picks min or max on one axis: i = 5 (binary 101) gives max x, min y, max
// z.
std::array<glm::vec3, 8> Corners(const Bounds& box) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = {(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                      (i & 4) ? box.max.z : box.min.z};
    return corners;
}

}  // namespace

std::optional<Bounds> LocalBoundsOf(const Renderer& renderer) {
    // The cast relies on kind being set by the constructor: only MeshRenderer passes Mesh, and
    // likewise SpriteRenderer for Sprite below.
    if (renderer.kind() == RendererKind::Mesh) return MeshBounds(static_cast<const MeshRenderer&>(renderer).mesh);
    if (renderer.kind() == RendererKind::Sprite) {
        const auto* sprite = static_cast<const SpriteRenderer*>(&renderer);
        // Tested before the division below, which needs a positive pixelsPerUnit.
        if (!sprite->sprite || sprite->sprite->pixelsPerUnit <= 0.0f) return std::nullopt;
        // A quad of the picture's size, offset so that its pivot sits on the object.
        const glm::vec2 size = sprite->sprite->size() / sprite->sprite->pixelsPerUnit;
        // A 200 x 100 picture at 100 pixels per unit with pivot (0.5, 0) has size (2, 1) and
        // centre (0, 0.5), so the box runs from (-1, 0) to (1, 1).
        const glm::vec2 centre = (glm::vec2(0.5f) - sprite->sprite->pivot) * size;
        const glm::vec2 half = glm::abs(size) * 0.5f;
        return Bounds{{centre - half, 0.0f}, {centre + half, 0.0f}};
    }
    return std::nullopt;
}

std::optional<Bounds> WorldBoundsOf(const Renderer& renderer) {
    const std::optional<Bounds> local = LocalBoundsOf(renderer);
    if (!local) return std::nullopt;
    const glm::mat4 toWorld = renderer.transform().localToWorldMatrix();
    // Starts inside out, so the first corner replaces both ends whatever its sign; starting from
    // zero would wrongly draw the origin into the box.
    Bounds world{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    // All eight corners are needed because rotation can make any of them the extreme: a unit box
    // turned 45 degrees about y reaches about 0.707 from its centre in x and z.
    for (const glm::vec3& corner : Corners(*local)) {
        const glm::vec3 point = glm::vec3(toWorld * glm::vec4(corner, 1.0f));
        world.min = glm::min(world.min, point);
        world.max = glm::max(world.max, point);
    }
    return world;
}

std::optional<ScreenRect> DrawnScreenRectOf(const GameObject& object, const Camera& camera) {
    std::optional<ScreenRect> rect;
    for (const Renderer* renderer : object.GetComponentsInChildren<Renderer>()) {
        if (!renderer->isActiveAndEnabled()) continue;
        const std::optional<Bounds> box = WorldBoundsOf(*renderer);
        if (!box) continue;
        for (const glm::vec3& corner : Corners(*box)) {
            const glm::vec3 screen = camera.WorldToScreenPoint(corner);
            if (screen.z <= 0.0f) continue;  // behind the camera: not on the screen
            const glm::vec2 point{screen.x, screen.y};
            // The first visible corner starts the rectangle; until then it stays empty, which is
            // also the result when no corner is in front of the camera.
            if (!rect) {
                rect = ScreenRect{point, point};
            } else {
                rect->min = glm::min(rect->min, point);
                rect->max = glm::max(rect->max, point);
            }
        }
    }
    return rect;
}

}  // namespace engine
