// The scene-wide look: ambient light, fog and skybox. Static, like the rest of the engine's
// global settings, but put back to the defaults whenever SceneManager builds a scene: a scene
// starts with no fog and no skybox unless something in it sets them.
#pragma once

#include <memory>
#include <string>

#include "engine/render/color.h"

namespace engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// "Linear", "Exponential", "ExponentialSquared".
const char* FogModeName(FogMode mode);

struct RenderSettings {
    static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    // Drawn behind everything by cameras that clear to the skybox; none draws the camera's
    // background colour instead.
    static inline std::shared_ptr<Material> skybox;

    static void Reset();  // the values at app start (and at every scene load)
};

}  // namespace engine
