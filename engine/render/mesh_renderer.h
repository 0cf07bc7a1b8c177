// A primitive shape drawn with a material at its object's transform.
#pragma once

#include "engine/render/mesh_kind.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    explicit MeshRenderer(MeshKind kind, std::shared_ptr<Material> material = nullptr)
        : Renderer(RendererKind::Mesh), mesh(kind) {
        SetSharedMaterial(std::move(material));
    }

    const MeshKind mesh = MeshKind::Box;  // fixed at construction: the draw record copies it

protected:
    void FillRecord(RenderRecord& record) const override { record.mesh = mesh; }
};

}  // namespace engine
