// Base of everything the front end draws in the world. `sharedMaterial` may be shared with
// other renderers; `material()` first gives this renderer a copy of its own, so changing it
// never changes another renderer.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/render_record.h"

namespace engine {

// Which concrete renderer this is, so a front end sorts thousands of them without casts.
enum class RendererKind : unsigned char { Mesh, Sprite };

class Renderer : public Component {
public:
    // Enabled renderers on active objects, in no fixed order (the front end batches them).
    static const std::vector<Renderer*>& allRenderers();
    // One record per entry of allRenderers(), in the same order.
    static const std::vector<RenderRecord>& allRecords();

    // Whether a front end draws the world after each frame. On unless a run that never draws
    // (a headless game, the battle simulator, a benchmark) switches it off, so that purely
    // visual per-frame work (procedural poses) can be skipped. Nothing the game decides may
    // depend on it.
    static bool framesDrawn();
    static void SetFramesDrawn(bool drawn);

    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy, made on first access (a fresh default one when it had none).
    const std::shared_ptr<Material>& material();
    // Same as SetSharedMaterial: the next `material()` copies it again.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    RendererKind kind() const { return _kind; }

    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

protected:
    explicit Renderer(RendererKind kind) : _kind(kind) {}
    // What the record of this renderer holds besides its transform, material and kind.
    virtual void FillRecord(RenderRecord& record) const { (void)record; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateRecord();

    RendererKind _kind;
    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    int _slot = -1;
};

}  // namespace engine
