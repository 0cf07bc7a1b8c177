/*
 * Works out the colour a lit, fogged surface shows, once as GLSL for the fragment shader and once
 * in C++ for the CPU. SceneSurfaceLighting gathers the render settings and the chosen light into a
 * SurfaceLighting, whose fields match the uniforms u_ambient to u_fogColor, and ShadeSurface runs
 * the shader's maths over that struct. Lighting comes first, then fog, then the clamp to the
 * screen's range.
 */
#include "app/window/surface_lighting.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace app::window {

namespace {

// Soft shading: the sun's light wraps a little past the terminator, the sky brightens faces
// turned up and darkens those turned down, and a faint rim lifts edges seen at a grazing angle
// so figures stand off a ground of a similar colour. Keep these and the GLSL below the same.
constexpr float kWrap = 0.3f;
constexpr float kSkyShare = 0.2f;
constexpr float kRim = 0.25f;

glm::vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

const char* const kSurfaceLightingGlsl = R"(
uniform vec3 u_ambient;
uniform vec3 u_sunDirection;   // towards the light
uniform vec3 u_sunColor;
uniform int u_fogMode;         // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 u_fogParams;      // start, end, density
uniform vec3 u_fogColor;
vec3 SurfaceLight(vec3 n, vec3 toEye) {
    const float wrap = 0.3;
    const float skyShare = 0.2;
    const float rim = 0.25;
    float sun = max((dot(n, u_sunDirection) + wrap) / (1.0 + wrap), 0.0);
    float edge = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
    return u_ambient * (1.0 + skyShare * n.y) + u_sunColor * sun
         + (u_ambient + u_sunColor) * (rim * edge * edge * edge);
}
vec3 ApplyFog(vec3 rgb, float depth) {
    if (u_fogMode == 0) return rgb;
    float f = 1.0;
    if (u_fogMode == 1) f = (u_fogParams.y - depth) / max(u_fogParams.y - u_fogParams.x, 0.0001);
    else if (u_fogMode == 2) f = exp(-u_fogParams.z * depth);
    else { float d = u_fogParams.z * depth; f = exp(-d * d); }
    return mix(u_fogColor, rgb, clamp(f, 0.0, 1.0));
}
)";

SurfaceLighting SceneSurfaceLighting() {
    SurfaceLighting lighting;
    const engine::Light* sun = nullptr;
    // Strictly greater keeps the first of several equally strong lights. With no directional
    // light, sunColor stays zero, so the default direction has no effect.
    for (const engine::Light* light : engine::Light::allLights())
        if (light->type == engine::LightType::Directional && (!sun || light->intensity > sun->intensity))
            sun = light;
    lighting.ambient = Rgb(engine::RenderSettings::ambientLight) * engine::RenderSettings::ambientIntensity;
    if (sun) {
        // forward() points the way the light travels, so it is negated to point towards the light,
        // as the dot products expect.
        lighting.sunDirection = -glm::normalize(sun->transform().forward());
        lighting.sunColor = Rgb(sun->color) * sun->intensity;
    }
    if (engine::RenderSettings::fog) {
        switch (engine::RenderSettings::fogMode) {
            case engine::FogMode::Linear: lighting.fogMode = 1; break;
            case engine::FogMode::Exponential: lighting.fogMode = 2; break;
            case engine::FogMode::ExponentialSquared: lighting.fogMode = 3; break;
        }
    }
    lighting.fogParams = {engine::RenderSettings::fogStartDistance, engine::RenderSettings::fogEndDistance,
                          engine::RenderSettings::fogDensity};
    lighting.fogColor = Rgb(engine::RenderSettings::fogColor);
    return lighting;
}

glm::vec3 ShadeSurface(const SurfaceLighting& light, glm::vec3 base, glm::vec3 normal, glm::vec3 toEye,
                       float depth) {
    // Dividing by 1 + kWrap keeps a face square to the sun at 1. One edge-on to it still gets 0.3
    // / 1.3, about 0.23, and the light ends where the dot product is -0.3.
    const float sun = std::max((glm::dot(normal, light.sunDirection) + kWrap) / (1.0f + kWrap), 0.0f);
    const float edge = 1.0f - std::clamp(glm::dot(normal, toEye), 0.0f, 1.0f);
    const glm::vec3 lit = light.ambient * (1.0f + kSkyShare * normal.y) + light.sunColor * sun +
                          (light.ambient + light.sunColor) * (kRim * edge * edge * edge);
    glm::vec3 rgb = base * lit;
    if (light.fogMode != 0) {
        float f = 1.0f;
        const glm::vec3& p = light.fogParams;
        // With start 10 and end 50, depth 30 gives (50 - 30) / 40 = 0.5. The floor of 0.0001
        // avoids a division by zero when start and end are equal.
        if (light.fogMode == 1) f = (p.y - depth) / std::max(p.y - p.x, 0.0001f);
        else if (light.fogMode == 2) f = std::exp(-p.z * depth);
        else f = std::exp(-(p.z * depth) * (p.z * depth));
        // Linear fog goes above 1 before the start and below 0 past the end; 1 keeps the surface
        // colour and 0 leaves only fog.
        f = std::clamp(f, 0.0f, 1.0f);
        rgb = light.fogColor + (rgb - light.fogColor) * f;
    }
    return glm::clamp(rgb, glm::vec3(0.0f), glm::vec3(1.0f));   // the framebuffer's range
}

}  // namespace app::window
