// Every kind of the roster reads as itself: each kind's figure is drawn alone, side on as the
// battle camera sees it, into a mask from the real primitive meshes, and no two kinds' masks
// may nearly coincide. Sizes stay in world units, so a big kind differs from a small one of the
// same build. The melee weapon a unit is handed at random is left out: it is not the kind's.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

#include "app/window/primitive_meshes.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/units_registry.h"
#include "game/content/unit_catalogue_data.h"
#include "game/content/unit_catalogue_templates.h"
#include "game/units/character.h"
#include "support/scene_test.h"

namespace app::window {
namespace {

constexpr float kCell = 0.05f;          // world units per mask cell
constexpr int kSize = 200;              // cells: 10 x 10 world units, feet at the bottom middle
// Two kinds whose silhouettes overlap more than this (intersection over union) look alike.
constexpr double kMostAlike = 0.85;

using Mask = std::vector<bool>;

// Fills the triangle (a, b, c), given in mask cells, into the mask.
void FillTriangle(Mask& mask, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-9f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(kSize - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
            const float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
            if (w0 >= 0.0f && w1 >= 0.0f && w0 + w1 <= 1.0f)
                mask[static_cast<std::size_t>(y * kSize + x)] = true;
        }
}

bool Skipped(const std::string& name) {
    return name == game::Character::kHealthName || name == game::Character::kSelectedObjectName ||
           name == "Shadow" || name == "Hand" || name == game::Character::kDustName;
}

// The figure under `node`, side on: the unit faces +z, the camera looks along x.
void Draw(Mask& mask, const engine::Transform& node, const glm::mat4& toUnit,
          const std::array<MeshData, kMeshKindCount>& meshes) {
    for (engine::Transform* child : node.children()) {
        engine::GameObject& object = child->gameObject();
        if (Skipped(object.name()) || !object.activeSelf()) continue;
        if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
            const glm::mat4 model = toUnit * child->localToWorldMatrix();
            const MeshData& mesh = meshes[static_cast<std::size_t>(renderer->mesh)];
            auto cell = [&](std::uint16_t i) {
                const glm::vec4 p = model * glm::vec4(mesh.vertices[i].position, 1.0f);
                return glm::vec2(p.z / kCell + kSize * 0.5f, p.y / kCell);
            };
            for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
                FillTriangle(mask, cell(mesh.indices[t]), cell(mesh.indices[t + 1]), cell(mesh.indices[t + 2]));
        }
        Draw(mask, *child, toUnit, meshes);
    }
}

double IntersectionOverUnion(const Mask& a, const Mask& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? static_cast<double>(both) / either : 1.0;
}

class UnitSilhouetteTest : public engine::testing::SceneTest {};

TEST_F(UnitSilhouetteTest, NoTwoKindsOfTheRosterLookAlike) {
    std::array<MeshData, kMeshKindCount> meshes;
    for (int kind = 0; kind < kMeshKindCount; ++kind)
        meshes[static_cast<std::size_t>(kind)] = BuildPrimitive(static_cast<engine::MeshKind>(kind));
    const game::UnitCatalogue& catalogue = game::UnitCatalogue::Shared();
    std::vector<Mask> masks;
    for (int value = 0; value < game::kUnitTypesCount; ++value) {
        const auto type = static_cast<game::UnitTypes>(value);
        engine::GameObject& unit = engine::GameObject::Create(std::string(game::UnitTypeName(type)));
        game::BuildUnitTemplate(unit, catalogue.Entry(type));
        Mask mask(static_cast<std::size_t>(kSize * kSize), false);
        Draw(mask, unit.transform(), glm::inverse(unit.transform().localToWorldMatrix()), meshes);
        EXPECT_GT(std::count(mask.begin(), mask.end(), true), 100) << game::UnitTypeName(type);
        masks.push_back(std::move(mask));
        engine::Destroy(unit);
        Step();
    }
    double closest = 0.0;
    std::string closestPair;
    for (int a = 0; a < game::kUnitTypesCount; ++a)
        for (int b = a + 1; b < game::kUnitTypesCount; ++b) {
            const double iou = IntersectionOverUnion(masks[a], masks[b]);
            if (iou > closest) {
                closest = iou;
                closestPair = std::string(game::UnitTypeName(static_cast<game::UnitTypes>(a))) + " and " +
                              std::string(game::UnitTypeName(static_cast<game::UnitTypes>(b)));
            }
            EXPECT_LE(iou, kMostAlike) << game::UnitTypeName(static_cast<game::UnitTypes>(a)) << " and "
                                       << game::UnitTypeName(static_cast<game::UnitTypes>(b)) << " look alike";
        }
    RecordProperty("closestPair", std::to_string(closest));
    std::printf("closest silhouettes: %s, intersection over union %.3f\n", closestPair.c_str(), closest);
}

}  // namespace
}  // namespace app::window
