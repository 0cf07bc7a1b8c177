/*
 * Names the fog modes and puts the scene-wide look back to the values its static fields start
 * with.
 */
#include "engine/render/render_settings.h"

#include "engine/render/material.h"

namespace engine {

const char* FogModeName(FogMode mode) {
    switch (mode) {
        case FogMode::Linear: return "Linear";
        case FogMode::Exponential: return "Exponential";
        case FogMode::ExponentialSquared: return "ExponentialSquared";
    }
    return "Linear";
}

// The values repeat the field initialisers in RenderSettings; a default changed in one place must
// be changed in both.
void RenderSettings::Reset() {
    ambientLight = {0.212f, 0.227f, 0.259f, 1.0f};
    ambientIntensity = 1.0f;
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    skybox.reset();
}

}  // namespace engine
