/*
 * Adds the slow movers that suit the zone: a flock, a drone or a set of embers. Each is a node
 * with a movement component and a few simple meshes under it, so the component carries the whole
 * shape along. The index sets where a mover starts and, for the flock and the drone, the side it
 * comes from.
 */
#include "game/content/art/scenery_travellers.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/ambience/move_transform.h"
#include "game/ambience/move_transform_forward.h"
#include "game/ambience/rotate_transform_local.h"
#include "game/ambience/simple_rotation.h"
#include "game/content/art/material_cache.h"

namespace game::art {

namespace {

using engine::MeshKind;

engine::GameObject& Node(engine::GameObject& parent, const char* name, glm::vec3 at) {
    engine::GameObject& node = parent.scene().CreateGameObject(name, &parent.transform());
    node.transform().localPosition = at;
    return node;
}

// The default turn is the identity (w first), so a part without one stays aligned with its parent.
void Shape(engine::GameObject& parent, MeshKind mesh, glm::vec3 at, glm::vec3 size,
           const std::shared_ptr<engine::Material>& material, glm::quat turn = {1.0f, 0.0f, 0.0f, 0.0f}) {
    engine::GameObject& node = Node(parent, "Part", at);
    node.transform().localScale = size;
    node.transform().localRotation = turn;
    node.AddComponent<engine::MeshRenderer>(mesh, material);
}

// A loose V of birds, heading along +x of the flock (turned to fly left or right).
void Flock(engine::GameObject& root, int index) {
    auto bird = SharedMaterial("Bird", {0.15f, 0.14f, 0.16f, 1.0f}, "Unlit");
    // Even indexes start at -160 and fly towards +x; the others start at 160 and are turned half
    // round.
    const bool eastwards = index % 2 == 0;
    engine::GameObject& flock =
        Node(root, "Bird flock", {eastwards ? -160.0f : 160.0f, 30.0f + 2.0f * static_cast<float>(index % 3), 60.0f});
    flock.transform().localRotation =
        glm::angleAxis(glm::radians(eastwards ? 0.0f : 180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // The speed is positive for both directions, because the half turn above already points the
    // flock's own x axis the other way. Negating it as well would send the flock off backwards.
    flock.AddComponent<MoveTransform>().SetSpeed({0.9f + 0.1f * static_cast<float>(index % 4), 0.0f, 0.0f});
    constexpr int kBirds = 7;
    for (int i = 0; i < kBirds; ++i) {
        // Whole-number division pairs the birds up: 0, 1, 1, 2, 2, 3, 3 rows behind the leader,
        // with odd birds on one side and even ones on the other. Bird 5 is in row 3 and sits at x
        // -6.6, z 6. Casting before dividing would break the pairs.
        const float back = static_cast<float>((i + 1) / 2);
        const float side = i == 0 ? 0.0f : (i % 2 ? 1.0f : -1.0f);
        engine::GameObject& one = Node(flock, "Bird", {-2.2f * back, 0.6f * back * (i % 3 == 0 ? 0.5f : 1.0f), 2.0f * back * side});
        // Two wings in a shallow V.
        for (const float wing : {-1.0f, 1.0f})
            Shape(one, MeshKind::Box, {0.0f, 0.15f, 0.5f * wing}, {0.35f, 0.08f, 1.1f}, bird,
                  glm::angleAxis(glm::radians(18.0f * wing), glm::vec3(1.0f, 0.0f, 0.0f)));
    }
}

// A surveillance drone that spins on its axis while it keeps a straight course across the city.
void Drone(engine::GameObject& root, int index) {
    auto hull = SharedMaterial("Drone", {0.2f, 0.22f, 0.26f, 1.0f});
    auto light = SharedMaterial("Neon", {1.0f, 0.3f, 0.9f, 1.0f}, "Unlit");
    const bool eastwards = index % 2 == 1;
    engine::GameObject& drone = Node(root, "Drone", {eastwards ? -140.0f : 140.0f, 22.0f, 45.0f});
    drone.AddComponent<SimpleRotation>().speed = 60.0f;
    // Here the sign of the speed gives the direction, as the course is fixed in the world. A
    // course along the drone's own axes would bend with its spin.
    drone.AddComponent<MoveTransformForward>().SetSpeed({eastwards ? 1.2f : -1.2f, 0.0f, 0.0f});
    Shape(drone, MeshKind::Cylinder, {0.0f, 0.0f, 0.0f}, {3.0f, 0.3f, 3.0f}, hull);
    Shape(drone, MeshKind::Sphere, {0.0f, -0.4f, 0.0f}, {1.2f, 0.8f, 1.2f}, light);
    // The side lights stick out past the round hull (radius 1.5) to 2.35, which is what makes the
    // spin visible.
    for (const float side : {-1.0f, 1.0f})
        Shape(drone, MeshKind::Box, {1.9f * side, 0.2f, 0.0f}, {0.9f, 0.1f, 0.3f}, light);
}

// Glowing embers that rise slowly and tumble as they go.
void Embers(engine::GameObject& root, int index) {
    auto ember = SharedMaterial("Ember", {1.0f, 0.45f, 0.1f, 1.0f}, "Unlit");
    constexpr int kEmbers = 6;
    for (int i = 0; i < kEmbers; ++i) {
        // With index 7, ember 2 starts at -90 + 72 + 6 = -12, at a height of 7.
        const float x = -90.0f + 36.0f * static_cast<float>(i) + 3.0f * static_cast<float>(index % 5);
        engine::GameObject& spark = Node(root, "Ember", {x, 3.0f + 2.0f * static_cast<float>(i % 3), 24.0f});
        spark.AddComponent<RotateTransformLocal>()._rotation = {90.0f, 40.0f * static_cast<float>(i % 3), 0.0f};
        // Odd embers drift towards +x and even ones towards -x, while all rise at the same 0.12.
        spark.AddComponent<MoveTransformForward>().SetSpeed({0.25f * static_cast<float>(i % 2 ? 1 : -1), 0.12f, 0.0f});
        Shape(spark, MeshKind::Box, {0.0f, 0.0f, 0.0f}, glm::vec3(0.45f), ember);
    }
}

}  // namespace

// Snow and ZLands get no traveller. The theme alone picks the kind, so it should be the one that
// belongs to the index.
void BuildSceneryTravellers(engine::GameObject& root, const SceneryTheme& theme, int index) {
    switch (theme.zone) {
        case SceneryZone::Lowlands:
        case SceneryZone::Highlands: Flock(root, index); break;
        case SceneryZone::Cyber: Drone(root, index); break;
        case SceneryZone::Hell: Embers(root, index); break;
        default: break;
    }
}

}  // namespace game::art
