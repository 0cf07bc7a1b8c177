#include "app/window/draw_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/window/particle_simulation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_record.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"

namespace app::window {

namespace {

constexpr int kTransparentQueue = 3000;
// The largest gap between a coarse outline and the true one that nobody sees, in pixels.
constexpr float kOutlineTolerancePixels = 0.5f;

// The six planes of the view volume (inward normals in xyz, distance in w), from a
// view-projection matrix whose clip volume is -w .. w on every axis.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<glm::vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    return planes;
}

bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& plane : planes)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

// The longest of the model's three axes: how much it enlarges the shape at most.
[[gnu::always_inline]] inline float LargestScale(const glm::mat4& model) {
    return std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                               glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                               glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
}

std::uint64_t KeyOf(int mesh, int detail, BatchTexture textureKind, bool lit, bool blended, int queue) {
    return static_cast<std::uint64_t>(mesh) | static_cast<std::uint64_t>(detail) << 8 |
           static_cast<std::uint64_t>(textureKind) << 16 | static_cast<std::uint64_t>(lit) << 24 |
           static_cast<std::uint64_t>(blended) << 25 |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(queue)) << 32;
}

std::uint64_t KeyOf(const DrawBatch& batch) {
    return KeyOf(batch.mesh, batch.detail, batch.textureKind, batch.lit, batch.blended, batch.queue);
}

// A number that sorts the deeper of two view depths (never NaN) first and equal ones (0 and
// -0 among them) alike: the float's bits turned so that they count up with it, then reversed.
std::uint32_t FarFirstKey(float depth) {
    const auto bits = std::bit_cast<std::uint32_t>(depth + 0.0f);  // -0 + 0 is 0
    const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

// The records are dense, but the transforms they point to lie in slabs of their own, and the
// work per record is too long for the processor to run ahead into the next records' misses by
// itself. So each record's transform, its parent and its grandparent are asked for ahead, in
// stages: a node's parent is known once the node's own lines have arrived. Every line of a
// node past its first is asked for: the local values, the parent, the stamps and the kept
// matrix (whose last column, the position, is read first of all) reach into the last one.
// Inlined by force: a helper that only prefetches looks free of effects to the optimiser, which
// then drops every call to it.
[[gnu::always_inline]] inline void PrefetchNode(const engine::Transform* node) {
    constexpr std::size_t kCacheLine = 64;
    const char* bytes = reinterpret_cast<const char*>(node);
    for (std::size_t offset = kCacheLine; offset < sizeof(engine::Transform); offset += kCacheLine)
        __builtin_prefetch(bytes + offset);
}

[[gnu::always_inline]] inline void Prefetch(const std::vector<engine::RenderRecord>& records, std::size_t index) {
    constexpr std::size_t kNodeAhead = 12, kParentAhead = 8, kGrandparentAhead = 4;
    const std::size_t count = records.size();
    if (index + kNodeAhead < count) PrefetchNode(records[index + kNodeAhead].transform);
    // Parts of one figure lie side by side: a parent (and so a grandparent) that the record
    // before already asked for is not asked for again.
    auto parentOf = [&](std::size_t at) { return records[at].transform->parent(); };
    if (index + kParentAhead < count) {
        const engine::Transform* parent = parentOf(index + kParentAhead);
        if (parent && parent != parentOf(index + kParentAhead - 1)) PrefetchNode(parent);
    }
    if (index + kGrandparentAhead < count) {
        const engine::Transform* parent = parentOf(index + kGrandparentAhead);
        if (parent && parent != parentOf(index + kGrandparentAhead - 1))
            if (const engine::Transform* grandparent = parent->parent()) PrefetchNode(grandparent);
    }
}

// What each shape needs of its mesh, looked up once for the run rather than once a renderer.
struct ShapeFacts {
    std::array<float, kMeshKindCount> boundingRadius{};
    std::array<bool, kMeshKindCount> round{};
};
const ShapeFacts kShapes = [] {
    ShapeFacts facts;
    for (int kind = 0; kind < kMeshKindCount; ++kind) {
        facts.boundingRadius[static_cast<std::size_t>(kind)] = PrimitiveBoundingRadius(static_cast<engine::MeshKind>(kind));
        facts.round[static_cast<std::size_t>(kind)] = HasDetailLevels(static_cast<engine::MeshKind>(kind));
    }
    return facts;
}();

}  // namespace

// A circle of n segments falls short of the true outline by r (1 - cos(pi / n)): the shortfall
// per pixel of radius of each level, worked out once for the run rather than for every shape.
const std::array<float, kDetailLevels> kShortfallPerPixel = [] {
    std::array<float, kDetailLevels> perLevel{};
    for (int detail = 0; detail < kDetailLevels; ++detail)
        perLevel[static_cast<std::size_t>(detail)] =
            1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(SegmentsAt(detail)));
    return perLevel;
}();

int DrawList::DetailFor(float radiusPixels) {
    // The coarsest level within the tolerance, the finest once even that is too coarse.
    for (int detail = kDetailLevels - 1; detail > 0; --detail)
        if (radiusPixels * kShortfallPerPixel[static_cast<std::size_t>(detail)] <= kOutlineTolerancePixels) return detail;
    return 0;
}

DrawList::ShaderClass DrawList::Classify(const engine::Material* material) {
    if (!material) return {};
    // No material changes while a frame is collected, so each one's shader name is read once a
    // frame however many renderers share it; the table is emptied at the start of each frame.
    const auto address = reinterpret_cast<std::uintptr_t>(material);
    ShaderClass& slot = _shaderClasses[((address >> 4) * 0x9E3779B97F4A7C15ull >> 52) % kShaderSlots];
    if (slot.material == material) return slot;
    const std::string& shader = material->shader;
    slot.material = material;
    slot.lit = shader != "Unlit" && shader != "Skybox";
    slot.transparent = shader == "Transparent";
    return slot;
}

DrawBatch& DrawList::BatchFor(int mesh, int detail, BatchTexture textureKind, const engine::Texture2D* texture,
                              bool lit, bool blended, int queue) {
    // Thousands of renderers a frame fall into a couple of dozen batches: a small table of the
    // ones found this frame answers most of them without walking the list.
    const std::uint64_t key = KeyOf(mesh, detail, textureKind, lit, blended, queue);
    BatchSlot& slot = _batchSlots[((key ^ (reinterpret_cast<std::uintptr_t>(texture) >> 4)) * 0x9E3779B97F4A7C15ull >> 58) %
                                  kBatchSlots];
    if (slot.key == key && slot.texture == texture) return _batches[slot.index];
    std::size_t index = 0;
    while (index < _batchKeys.size() && !(_batchKeys[index] == key && _batches[index].texture.get() == texture)) ++index;
    if (index == _batches.size()) {
        DrawBatch& batch = _batches.emplace_back();
        batch.mesh = mesh;
        batch.detail = detail;
        batch.textureKind = textureKind;
        batch.lit = lit;
        batch.blended = blended;
        batch.queue = queue;
        _batchKeys.push_back(key);
    }
    // A sprite batch is made without its texture and handed it by the caller at once.
    slot = {key, texture, static_cast<std::uint32_t>(index)};
    return _batches[index];
}

void DrawList::Add(DrawBatch& batch, const glm::mat4& model, const glm::vec4& color, const glm::vec4& uvRect) {
    const glm::mat3 linear(model);
    const float determinant = glm::determinant(linear);
    if (std::abs(determinant) < 1e-12f) return;  // squashed flat: nothing shows
    // The inverse transpose is the cofactor matrix over the determinant.
    const float inverse = 1.0f / determinant;  // one division rather than nine
    const glm::mat3 normal = glm::mat3(glm::cross(linear[1], linear[2]) * inverse, glm::cross(linear[2], linear[0]) * inverse,
                                       glm::cross(linear[0], linear[1]) * inverse);
    // Written field by field where it lies: an instance made elsewhere and copied in would
    // be read back in pieces other than those it was written in, which stalls on every one.
    DrawInstance& instance = batch.instances.emplace_back();
    instance.model = glm::mat4x3(model);
    std::copy_n(glm::value_ptr(normal), 9, instance.normal);
    instance.color = color;
    instance.uvRect = uvRect;
    // The batch's buffer was last written a frame ago and the battle has been through the cache
    // since: ask for the lines a few instances on, to be written.
    constexpr std::uintptr_t kWriteAhead = 4 * sizeof(DrawInstance);
    const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(&instance) + kWriteAhead;
    __builtin_prefetch(reinterpret_cast<const void*>(ahead), 1);
    __builtin_prefetch(reinterpret_cast<const void*>(ahead + 64), 1);
    if (batch.blended) {
        // A shape placed at no number is drawn last rather than left to confuse the sort.
        const float depth = ViewDepth(model[3]);
        batch.depths.push_back(std::isnan(depth) ? -std::numeric_limits<float>::infinity() : depth);
    }
}

void DrawList::Build(const engine::Camera& camera, int width, int height, const ParticleSimulation* particles) {
    for (DrawBatch& batch : _batches) {
        batch.instances.clear();
        batch.depths.clear();
    }
    _shaderClasses.fill({});
    _batchSlots.fill({});
    _triangles = 0;
    _culled = 0;
    _view = camera.ViewMatrix();
    _viewDepthRow = {_view[0][2], _view[1][2], _view[2][2], _view[3][2]};
    const glm::mat4 projection = camera.ProjectionMatrix();
    _viewProjection = projection * _view;
    const std::array<glm::vec4, 6> planes = FrustumPlanes(_viewProjection);
    // Pixels per world unit at view depth 1 (depth grows forward: the view is left-handed) (perspective) or anywhere (orthographic).
    const float pixelsPerUnit = projection[1][1] * 0.5f * static_cast<float>(std::max(height, 1));
    const bool perspective = !camera.orthographic;
    const float nearest = std::max(camera.nearClipPlane, 1e-3f);
    const glm::vec4 wholeTexture{0.0f, 0.0f, 1.0f, 1.0f};
    (void)width;  // the vertical field of view fixes sizes; the width only widens the view

    const std::array<float, kMeshKindCount>& boundingRadius = kShapes.boundingRadius;
    const std::array<bool, kMeshKindCount>& roundShape = kShapes.round;

    const std::vector<engine::RenderRecord>& records = engine::Renderer::allRecords();
    for (std::size_t index = 0; index < records.size(); ++index) {
        const engine::RenderRecord& record = records[index];
        Prefetch(records, index);
        const engine::Material* material = record.material;
        const engine::Color tint = material ? material->color : engine::Color::white;
        const int queue = material ? material->renderQueue : 2000;
        const ShaderClass shader = Classify(material);
        if (record.kind == engine::RendererKind::Mesh) {
            const int kind = static_cast<int>(record.mesh);
            if (kind < 0 || kind >= kMeshKindCount || !(tint.a > 0.0f)) continue;
            const glm::mat4& model = record.transform->worldMatrix();
            const float scale = LargestScale(model);
            const glm::vec3 centre(model[3]);
            if (!SphereVisible(planes, centre, boundingRadius[static_cast<std::size_t>(kind)] * scale)) {
                ++_culled;
                continue;
            }
            int detail = 0;
            if (roundShape[static_cast<std::size_t>(kind)]) {
                const float depth = perspective ? std::max(ViewDepth(model[3]), nearest) : 1.0f;
                detail = DetailFor(0.5f * scale * pixelsPerUnit / depth);
            }
            const bool blended = shader.transparent || tint.a < 1.0f || queue >= kTransparentQueue;
            DrawBatch& batch = BatchFor(kind, detail, BatchTexture::White, nullptr, shader.lit, blended,
                                        blended ? std::max(queue, kTransparentQueue) : queue);
            Add(batch, model, {tint.r, tint.g, tint.b, tint.a}, wholeTexture);
        } else {
            const auto& spriteRenderer = static_cast<const engine::SpriteRenderer&>(*record.renderer);
            const engine::Sprite* sprite = spriteRenderer.sprite.get();
            if (!sprite || sprite->pixelsPerUnit <= 0.0f) continue;
            const engine::Color color = spriteRenderer.color * sprite->color * tint;
            if (!(color.a > 0.0f)) continue;
            const glm::vec2 size = sprite->size() / sprite->pixelsPerUnit;
            const glm::mat4 local =
                glm::translate(glm::mat4(1.0f), glm::vec3((0.5f - sprite->pivot) * size, 0.0f)) *
                glm::scale(glm::mat4(1.0f), glm::vec3(size.x * (spriteRenderer.flipX ? -1.0f : 1.0f),
                                                      size.y * (spriteRenderer.flipY ? -1.0f : 1.0f), 1.0f));
            const glm::mat4 model = record.transform->worldMatrix() * local;
            if (!SphereVisible(planes, glm::vec3(model[3]),
                               boundingRadius[static_cast<std::size_t>(engine::MeshKind::Quad)] * LargestScale(model))) {
                ++_culled;
                continue;
            }
            const engine::Texture2D* texture = sprite->texture.get();
            glm::vec4 uvRect = wholeTexture;
            if (texture && texture->width() > 0 && texture->height() > 0) {
                const glm::vec2 texSize{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
                uvRect = {sprite->rect.x / texSize.x, sprite->rect.y / texSize.y, sprite->rect.z / texSize.x,
                          sprite->rect.w / texSize.y};
            } else {
                texture = nullptr;
            }
            DrawBatch& batch = BatchFor(static_cast<int>(engine::MeshKind::Quad), 0,
                                        texture ? BatchTexture::Sprite : BatchTexture::White, texture, false, true,
                                        std::max(queue, kTransparentQueue));
            if (texture && !batch.texture) batch.texture = sprite->texture;
            Add(batch, model, {color.r, color.g, color.b, color.a}, uvRect);
        }
    }

    // Billboards turned to face this camera.
    if (particles && particles->count() > 0) {
        DrawBatch& batch = BatchFor(static_cast<int>(engine::MeshKind::Quad), 0, BatchTexture::Particle, nullptr,
                                    false, true, kTransparentQueue + 1);
        const glm::mat4 facing = glm::mat4_cast(camera.transform().rotation());
        particles->ForEachParticle([&](const Particle& p) {
            const float size = ParticleSizeAt(p);
            engine::Color color = p.color;
            color.a *= 1.0f - std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            if (size <= 0.0f || !(color.a > 0.0f)) return;
            if (!SphereVisible(planes, p.position, size)) return;
            const glm::mat4 model = glm::translate(glm::mat4(1.0f), p.position) * facing *
                                    glm::scale(glm::mat4(1.0f), glm::vec3(size));
            Add(batch, model, {color.r, color.g, color.b, color.a}, wholeTexture);
        });
    }

    // Batches no renderer used this frame are dropped, so the list stays short.
    std::erase_if(_batches, [](const DrawBatch& batch) { return batch.instances.empty(); });
    _batchKeys.clear();
    for (const DrawBatch& batch : _batches) _batchKeys.push_back(KeyOf(batch));
    _ordered.clear();
    for (DrawBatch& batch : _batches) {
        _ordered.push_back(&batch);
        _triangles += static_cast<std::int64_t>(PrimitiveTriangles(static_cast<engine::MeshKind>(batch.mesh), batch.detail)) *
                      static_cast<std::int64_t>(batch.instances.size());
        if (!batch.blended) continue;
        // Far first, so nearer see-through parts blend over farther ones. Equal depths keep the
        // renderers' order, as a stable sort would, without the buffer a stable sort allocates on
        // every call: each instance is sorted by one number, its depth's sort key above its index.
        _sortOrder.clear();
        for (std::size_t i = 0; i < batch.depths.size(); ++i)
            _sortOrder.push_back(static_cast<std::uint64_t>(FarFirstKey(batch.depths[i])) << 32 | i);
        std::sort(_sortOrder.begin(), _sortOrder.end());
        _sorted.clear();
        for (std::uint64_t key : _sortOrder) _sorted.push_back(batch.instances[static_cast<std::uint32_t>(key)]);
        batch.instances.swap(_sorted);
    }
    std::stable_sort(_ordered.begin(), _ordered.end(), [](const DrawBatch* a, const DrawBatch* b) {
        if (a->blended != b->blended) return !a->blended;
        return a->queue < b->queue;
    });
}

}  // namespace app::window
