// What the world renderer draws through one camera, worked out without touching the GPU: every
// MeshRenderer and SpriteRenderer the camera can see, grouped into instanced batches (one per
// mesh shape and level of detail, texture and blend mode), the round shapes at the coarsest
// level of detail whose outline stays within half a pixel of the finest, and the billboards of
// playing effects. The window turns the batches into draw calls; the render benchmark builds the
// same list to count triangles and time the work without a window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "app/window/primitive_meshes.h"

namespace engine {
class Camera;
class Material;
class Texture2D;
}  // namespace engine

namespace app::window {

class ParticleSimulation;

struct DrawInstance {
    // Left unset, so that making one in a buffer costs nothing: the draw list writes every field
    // of an instance as it adds it.
    DrawInstance() {}

    // The model matrix without its last row, which is (0, 0, 0, 1) for every placement a
    // transform, a sprite or a particle makes: four columns of three.
    glm::mat4x3 model;
    float normal[9];  // inverse transpose of the model's 3 x 3 part, by columns
    glm::vec4 color;
    glm::vec4 uvRect;  // offset and size of the texture region
};

// What a batch is drawn with, besides its mesh.
enum class BatchTexture : std::uint8_t { White, Sprite, Particle };

struct DrawBatch {
    int mesh = 0;    // engine::MeshKind
    int detail = 0;  // level of detail of round shapes, 0 the finest
    BatchTexture textureKind = BatchTexture::White;
    std::shared_ptr<const engine::Texture2D> texture;  // for sprite batches; null draws white
    bool lit = true;
    bool blended = false;
    int queue = 2000;
    std::vector<DrawInstance> instances;  // blended batches: farthest first once built
    std::vector<float> depths;            // view depth per instance of a blended batch
};

class DrawList {
public:
    // Collects what `camera` sees on a `width` x `height` framebuffer; `particles` may be null.
    void Build(const engine::Camera& camera, int width, int height, const ParticleSimulation* particles);

    // The batches with instances, in drawing order: opaque by queue, then blended by queue.
    const std::vector<DrawBatch*>& ordered() const { return _ordered; }
    const glm::mat4& view() const { return _view; }
    const glm::mat4& viewProjection() const { return _viewProjection; }
    std::int64_t triangles() const { return _triangles; }
    int culled() const { return _culled; }  // renderers left out as outside the view

    // The level of detail for a round shape whose outline is `radiusPixels` across on screen.
    static int DetailFor(float radiusPixels);

private:
    struct ShaderClass {
        const engine::Material* material = nullptr;
        bool lit = true;
        bool transparent = false;
    };

    DrawBatch& BatchFor(int mesh, int detail, BatchTexture textureKind, const engine::Texture2D* texture,
                        bool lit, bool blended, int queue);
    ShaderClass Classify(const engine::Material* material);
    // How far ahead of the camera a world point lies: the view matrix's third row only.
    float ViewDepth(const glm::vec4& point) const {
        return _viewDepthRow.x * point.x + _viewDepthRow.y * point.y + _viewDepthRow.z * point.z +
               _viewDepthRow.w * point.w;
    }
    void Add(DrawBatch& batch, const glm::mat4& model, const glm::vec4& color, const glm::vec4& uvRect);

    std::vector<DrawBatch> _batches;  // kept between frames so their buffers are reused
    std::vector<std::uint64_t> _batchKeys;  // KeyOf each of _batches, in the same order
    // Batches already found this frame, by a hash of their key and texture; a clash only costs
    // walking _batchKeys. Emptied at the start of each frame, since the batches' places change.
    struct BatchSlot {
        std::uint64_t key = ~std::uint64_t{0};  // no batch has it: the key's bits 26 to 31 are clear
        const engine::Texture2D* texture = nullptr;
        std::uint32_t index = 0;
    };
    static constexpr std::size_t kBatchSlots = 64;
    std::array<BatchSlot, kBatchSlots> _batchSlots{};
    std::vector<DrawBatch*> _ordered;
    std::vector<std::uint64_t> _sortOrder;  // sort keys of a blended batch: depth, then index
    std::vector<DrawInstance> _sorted;
    // Materials already classified this frame, by a hash of their address; a clash only costs
    // reading the shader's name again.
    static constexpr std::size_t kShaderSlots = 256;
    std::array<ShaderClass, kShaderSlots> _shaderClasses{};
    glm::mat4 _view{1.0f};
    glm::mat4 _viewProjection{1.0f};
    glm::vec4 _viewDepthRow{0.0f, 0.0f, 1.0f, 0.0f};
    std::int64_t _triangles = 0;
    int _culled = 0;
};

}  // namespace app::window
