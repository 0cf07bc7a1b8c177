/*
 * Assembles the looks of an arrow and a bullet from a few primitive meshes under a given root,
 * with +z as the direction of flight. Part lays each mesh down the same way, so the sizes passed
 * to it have the length in y, although it ends up along z.
 */
#include "game/content/art/projectile_art.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/material_cache.h"

namespace game::art {

namespace {

constexpr float kArrowLength = 1.2f;   // world units
constexpr float kShaftWidth = 0.05f;

// Cylinders and cones stand along y: laid down, they point along z.
const glm::quat kAlongForward = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));

void Part(engine::GameObject& root, const char* name, engine::MeshKind mesh, glm::vec3 at,
          glm::vec3 size, const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& node = root.scene().CreateGameObject(name, &root.transform());
    // The position is not affected by the node's own rotation, so its z is already the distance
    // along the flight.
    node.transform().localPosition = at;
    node.transform().localRotation = kAlongForward;
    node.transform().localScale = size;
    node.AddComponent<engine::MeshRenderer>(mesh, material);
}

}  // namespace

void BuildArrowVisual(engine::GameObject& root) {
    Part(root, "Shaft", engine::MeshKind::Cylinder, {0.0f, 0.0f, 0.0f},
         {kShaftWidth, kArrowLength * 0.5f, kShaftWidth}, SharedMaterial("Arrow shaft", {0.55f, 0.4f, 0.2f, 1.0f}));
    // The cone is 0.18 long around 0.68, so its base at 0.59 reaches slightly into the shaft,
    // which ends at 0.6.
    Part(root, "Tip", engine::MeshKind::Cone, {0.0f, 0.0f, kArrowLength * 0.5f + 0.08f},
         {0.12f, 0.18f, 0.12f}, SharedMaterial("Arrow tip", {0.75f, 0.76f, 0.8f, 1.0f}));
    Part(root, "Fletching", engine::MeshKind::Box, {0.0f, 0.0f, -kArrowLength * 0.42f},
         {0.18f, 0.22f, 0.01f}, SharedMaterial("Fletching", {0.92f, 0.9f, 0.85f, 1.0f}));
}

void BuildBulletVisual(engine::GameObject& root) {
    Part(root, "Slug", engine::MeshKind::Capsule, {0.0f, 0.0f, 0.0f}, {0.12f, 0.1f, 0.12f},
         SharedMaterial("Bullet", {0.8f, 0.62f, 0.25f, 1.0f}));
    // Trails from -0.8 to -0.1, behind the slug's centre.
    Part(root, "Tracer", engine::MeshKind::Cylinder, {0.0f, 0.0f, -0.45f}, {0.05f, 0.35f, 0.05f},
         SharedMaterial("Tracer", {1.0f, 0.9f, 0.5f, 0.6f}, "Transparent"));
}

}  // namespace game::art
