/*
 * Keeps the enabled renderers and their draw records in two parallel lists. Enabling takes a slot
 * and fills its record, a material change refreshes it, and removal moves the last entry into the
 * gap, so positions in the lists don't last.
 */
#include "engine/render/renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/slot_list.h"

namespace engine {

namespace {
SlotList<Renderer, RenderRecord>& Registry() {
    static SlotList<Renderer, RenderRecord> renderers;
    return renderers;
}
bool gFramesDrawn = true;
}  // namespace

const std::vector<Renderer*>& Renderer::allRenderers() {
    return Registry().items();
}

const std::vector<RenderRecord>& Renderer::allRecords() {
    return Registry().records();
}

bool Renderer::framesDrawn() { return gFramesDrawn; }
void Renderer::SetFramesDrawn(bool drawn) { gFramesDrawn = drawn; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _ownsMaterial = false;
    // The record holds a raw pointer to the material, so each replacement of _material must
    // refresh it or the record would keep the old address.
    UpdateRecord();
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!_ownsMaterial) {
        // Without a material the result is named "Default-Material (Instance)". Later calls return
        // the same copy until a material is set again.
        _material = _material ? std::make_shared<Material>(*_material)
                              : std::make_shared<Material>("Default-Material");
        _material->name += " (Instance)";
        _ownsMaterial = true;
        UpdateRecord();
    }
    return _material;
}

void Renderer::UpdateRecord() {
    RenderRecord* record = Registry().RecordAt(_slot);
    // A renderer outside the list has no record. This also covers SetSharedMaterial called from a
    // constructor, which returns here before the virtual FillRecord.
    if (!record) return;
    record->transform = &transform();
    record->material = _material.get();
    record->renderer = this;
    record->kind = _kind;
    FillRecord(*record);
}

void Renderer::OnEnable() {
    // Add must come first: it assigns the slot through which UpdateRecord finds the record.
    Registry().Add(this, _slot);
    UpdateRecord();
}
void Renderer::OnDisable() {
    Registry().Remove(_slot);
}
void Renderer::OnDestroy() {
    Registry().Remove(_slot);
}

}  // namespace engine
