/*
 * Keeps the list behind allLights() current: enabling adds a light, and disabling or destroying
 * removes it, a repeated removal doing nothing.
 */
#include "engine/render/light.h"

#include "engine/render/slot_list.h"

namespace engine {

namespace {
SlotList<Light>& Registry() {
    static SlotList<Light> lights;
    return lights;
}
}  // namespace

const std::vector<Light*>& Light::allLights() {
    return Registry().items();
}

void Light::OnEnable() {
    Registry().Add(this, _slot);
}
void Light::OnDisable() {
    Registry().Remove(_slot);
}
void Light::OnDestroy() {
    Registry().Remove(_slot);
}

}  // namespace engine
