// How the world shader lights a surface, in one place: the scene's light as the shader's
// uniforms receive it (ambient, the strongest directional light, fog), and the same lighting
// maths in C++ as in GLSL, so that tests can work out the colour a surface shows on screen
// (the team colours in every zone's light) without a GPU. The two versions sit side by side
// in surface_lighting.cpp and a renderer test checks that they agree.
#pragma once

#include <glm/vec3.hpp>

namespace app::window {

struct SurfaceLighting {
    glm::vec3 ambient{0.0f};
    glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};   // towards the light
    glm::vec3 sunColor{0.0f};                   // colour times intensity
    int fogMode = 0;                            // 0 none, 1 linear, 2 exponential, 3 squared
    glm::vec3 fogParams{0.0f};                  // start, end, density
    glm::vec3 fogColor{0.0f};
};

// The lighting of the active scene: engine::RenderSettings and the strongest directional light.
SurfaceLighting SceneSurfaceLighting();

// The colour (0 .. 1 per channel, as written to the screen) of a lit surface of colour `base`
// with unit `normal`, seen along the unit vector `toEye` from `depth` world units away (along
// the view axis), point lights aside.
glm::vec3 ShadeSurface(const SurfaceLighting& light, glm::vec3 base, glm::vec3 normal, glm::vec3 toEye,
                       float depth);

// The GLSL of ShadeSurface's lighting, for the world fragment shader: defines
// `vec3 SurfaceLight(vec3 n, vec3 toEye)` (ambient, sun and rim, without point lights) and
// `vec3 ApplyFog(vec3 rgb, float depth)` over the uniforms the renderer sets.
extern const char* const kSurfaceLightingGlsl;

}  // namespace app::window
