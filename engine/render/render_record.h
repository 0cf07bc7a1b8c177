// What a front end needs of one enabled renderer to draw it, kept for all of them side by side
// in the order of Renderer::allRenderers() (Renderer::allRecords()) and kept current by the
// renderer itself: drawing thousands of renderers then reads one dense array and the transforms
// (which live in slabs of their own) instead of each renderer's object, components and handles.
#pragma once

#include "engine/render/mesh_kind.h"

namespace engine {

class Material;
class Renderer;
class Transform;
enum class RendererKind : unsigned char;

struct RenderRecord {
    const Transform* transform = nullptr;  // the renderer's object's own: the same for its life
    const Material* material = nullptr;    // the shared material (or its own copy); null: none
    const Renderer* renderer = nullptr;    // for what only some kinds carry (a sprite's picture)
    RendererKind kind{};
    MeshKind mesh = MeshKind::Box;         // the shape of a mesh renderer
};

}  // namespace engine
