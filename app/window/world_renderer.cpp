/*
 * Draws the scene's cameras with OpenGL, using one program for the world and one for the sky. Init
 * builds both programs and uploads the primitive meshes, and must succeed before Draw is called.
 * Draw clears the frame and hands the cameras to DrawCamera in order of depth; that clears as the
 * camera asks, draws the sky, builds the draw list, sets the lights and submits the batches. All
 * meshes read their per-instance data from one shared buffer, which SubmitBatch refills for each
 * batch. The methods rely on GL state set by the step before, so their order matters.
 */
#include "app/window/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/window/surface_lighting.h"
#include "app/window/texture_cache.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"

namespace app::window {

namespace {

// The fragment shader writes this number out as 4 in its two array sizes and its loop, so the
// three places must change together with it.
constexpr int kMaxPointLights = 4;

// The locations must match the attribute setup in Init. A mat4x3 has four columns and takes one
// location for each, so i_model fills 3 to 6 and the normal matrix starts at 7. v_depth is the
// distance along the view axis, which ApplyFog uses.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4x3 i_model;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_uvRect;
uniform mat4 u_viewProjection;
uniform mat4 u_view;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out float v_depth;
void main() {
    vec4 world = vec4(i_model * vec4(a_position, 1.0), 1.0);
    v_world = world.xyz;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_color = i_color;
    v_uv = i_uvRect.xy + a_uv * i_uvRect.zw;
    v_depth = abs((u_view * world).z);
    gl_Position = u_viewProjection * world;
}
)";

// The fragment shader: the surface lighting of surface_lighting.cpp, the point lights, fog.
const char* kFragmentShaderHead = R"(#version 300 es
precision highp float;
)";
// Init joins this after the head and kSurfaceLightingGlsl, which supplies SurfaceLight and
// ApplyFog; the head comes first because #version must open the source. Point lights fade with the
// square of the remaining reach: at distance 5 from a light of range 10, reach is 0.5 and the
// light counts a quarter. The small minimums prevent division by zero.
const char* kFragmentShaderBody = R"(
uniform sampler2D u_texture;
uniform bool u_lit;
uniform vec3 u_eye;
uniform int u_pointCount;
uniform vec4 u_pointPositionRange[4];
uniform vec3 u_pointColor[4];
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in float v_depth;
out vec4 o_color;
void main() {
    vec4 base = v_color * texture(u_texture, v_uv);
    vec3 rgb = base.rgb;
    if (u_lit) {
        vec3 n = normalize(v_normal);
        vec3 light = SurfaceLight(n, normalize(u_eye - v_world));
        for (int i = 0; i < 4; ++i) {
            if (i >= u_pointCount) break;
            vec3 toLight = u_pointPositionRange[i].xyz - v_world;
            float distance = length(toLight);
            float reach = clamp(1.0 - distance / max(u_pointPositionRange[i].w, 0.001), 0.0, 1.0);
            light += u_pointColor[i] * reach * reach * max(dot(n, toLight / max(distance, 0.0001)), 0.0);
        }
        rgb *= light;
    }
    o_color = vec4(ApplyFog(rgb, v_depth), base.a);
}
)";

// The sky: a full-screen triangle shaded by the height of each pixel's view ray.
const char* kSkyVertexShader = R"(#version 300 es
out vec2 v_ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_ndc = corner * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

// Each pixel is taken back through the projection to a view ray, then rotated into world space, so
// only the camera's direction matters and not its position. Both branches give u_horizon at height
// 0, so they meet without a seam. Exponents below 1 put most of the change near the horizon: at
// height 0.1 the mix is already about 0.25 zenith. The lower branch negates up because pow needs a
// base that is not negative.
const char* kSkyFragmentShader = R"(#version 300 es
precision highp float;
uniform mat4 u_inverseProjection;
uniform mat3 u_cameraRotation;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
in vec2 v_ndc;
out vec4 o_color;
void main() {
    vec4 far = u_inverseProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 direction = normalize(u_cameraRotation * (far.xyz / far.w));
    float up = direction.y;
    vec3 rgb = up >= 0.0 ? mix(u_horizon, u_zenith, pow(up, 0.6))
                         : mix(u_horizon, u_ground, pow(-up, 0.4));
    o_color = vec4(rgb, 1.0);
}
)";

glm::vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

// Looked up once after linking: asking the driver for names every frame costs a string search each.
WorldRenderer::WorldUniforms WorldRenderer::WorldUniforms::Of(const GlProgram& program) {
    WorldUniforms u;
    u.viewProjection = program.Uniform("u_viewProjection");
    u.view = program.Uniform("u_view");
    u.texture = program.Uniform("u_texture");
    u.lit = program.Uniform("u_lit");
    u.eye = program.Uniform("u_eye");
    u.ambient = program.Uniform("u_ambient");
    u.sunDirection = program.Uniform("u_sunDirection");
    u.sunColor = program.Uniform("u_sunColor");
    u.pointCount = program.Uniform("u_pointCount");
    u.pointPositionRange = program.Uniform("u_pointPositionRange");
    u.pointColor = program.Uniform("u_pointColor");
    u.fogMode = program.Uniform("u_fogMode");
    u.fogParams = program.Uniform("u_fogParams");
    u.fogColor = program.Uniform("u_fogColor");
    return u;
}

WorldRenderer::SkyUniforms WorldRenderer::SkyUniforms::Of(const GlProgram& program) {
    SkyUniforms u;
    u.inverseProjection = program.Uniform("u_inverseProjection");
    u.cameraRotation = program.Uniform("u_cameraRotation");
    u.zenith = program.Uniform("u_zenith");
    u.horizon = program.Uniform("u_horizon");
    u.ground = program.Uniform("u_ground");
    return u;
}

// Deleting GL objects needs the context that made them, so the renderer must be destroyed while
// that context is still current.
WorldRenderer::~WorldRenderer() {
    for (auto& levels : _meshes) {
        for (Mesh& mesh : levels) {
            if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
            if (mesh.vertices) glDeleteBuffers(1, &mesh.vertices);
            if (mesh.indices) glDeleteBuffers(1, &mesh.indices);
        }
    }
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_skyVao) glDeleteVertexArrays(1, &_skyVao);
}

// Keeps a pointer to the texture cache, which must therefore outlive the renderer's drawing. A
// failed program build returns before any buffer or vertex array is created here.
bool WorldRenderer::Init(TextureCache& textures, std::string& error) {
    _textures = &textures;
    const std::string fragment = std::string(kFragmentShaderHead) + kSurfaceLightingGlsl + kFragmentShaderBody;
    if (!_program.Build("world", kVertexShader, fragment.c_str(), error)) return false;
    if (!_skyProgram.Build("sky", kSkyVertexShader, kSkyFragmentShader, error)) return false;
    // Made before the mesh loop because each mesh's vertex array records this buffer's name in its
    // instance attributes.
    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_skyVao);

    _world = WorldUniforms::Of(_program);
    _sky = SkyUniforms::Of(_skyProgram);
    // One counter walks kinds and detail levels together. With three levels, slot 7 would be kind
    // 2, detail 1.
    for (int slot = 0; slot < kMeshKindCount * kDetailLevels; ++slot) {
        const auto kind = static_cast<engine::MeshKind>(slot / kDetailLevels);
        const int detail = slot % kDetailLevels;
        // Level 0 is built for each kind. A kind without detail levels has only that mesh, so its
        // batches must ask for detail 0.
        if (detail > 0 && !HasDetailLevels(kind)) continue;
        const MeshData data = BuildPrimitive(kind, detail);
        Mesh& mesh = _meshes[static_cast<std::size_t>(kind)][static_cast<std::size_t>(detail)];
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        const auto vstride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        // The pointer call records the buffer bound at that moment, so the mesh's own vertex
        // buffer must still be bound for attributes 0 to 2.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vstride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vstride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, vstride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glGenBuffers(1, &mesh.indices);
        // The vertex array remembers its index buffer, so this has to happen while it is bound;
        // SubmitBatch relies on that and binds no index buffer itself.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        // Indices are 16 bits wide here and in the draw call, so the two types must change
        // together.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());

        // Per-instance attributes read from the one instance buffer, refilled for each batch.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        const auto istride = static_cast<GLsizei>(sizeof(DrawInstance));
        auto instanceAttribute = [&](GLuint location, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offset));
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
            glVertexAttribDivisor(location, 1);
        };
        // A matrix is fed column by column. Column 2 of the model goes to location 5 and starts 24
        // bytes into the matrix, two vec3s of 12 bytes each.
        for (GLuint column = 0; column < 4; ++column)
            instanceAttribute(3 + column, 3, offsetof(DrawInstance, model) + column * sizeof(glm::vec3));
        for (GLuint column = 0; column < 3; ++column)
            instanceAttribute(7 + column, 3, offsetof(DrawInstance, normal) + column * 3 * sizeof(float));
        instanceAttribute(10, 4, offsetof(DrawInstance, color));
        instanceAttribute(11, 4, offsetof(DrawInstance, uvRect));
    }
    // Unbinding keeps later index buffer bindings from altering the last mesh.
    glBindVertexArray(0);
    return true;
}

// glUniform calls write to the program in use, so the world program must be current when this is
// called.
void WorldRenderer::SetLights(const engine::Camera& camera) {
    // The nearest point lights; the list is kept between frames so that no frame allocates, and
    // each light's place is worked out once rather than in every comparison of the sort.
    const glm::vec3 eye = camera.transform().position();
    std::vector<NearLight>& points = _nearLights;
    points.clear();
    // Lights that are not directional are all treated as point lights. Those with no intensity or
    // range are left out, so they cannot take one of the few places.
    for (const engine::Light* light : engine::Light::allLights())
        if (light->type != engine::LightType::Directional && light->intensity > 0.0f && light->range > 0.0f) {
            const glm::vec3 at = light->transform().position();
            points.push_back({light, at, glm::length(at - eye)});
        }
    std::sort(points.begin(), points.end(),
              [](const NearLight& a, const NearLight& b) { return a.distance < b.distance; });
    // Distance is measured from the camera, not from the lit surface: with seven lights, the four
    // closest to the eye light the whole view.
    if (points.size() > kMaxPointLights) points.resize(kMaxPointLights);

    const SurfaceLighting lighting = SceneSurfaceLighting();
    glUniform3fv(_world.eye, 1, glm::value_ptr(eye));
    glUniform3fv(_world.ambient, 1, glm::value_ptr(lighting.ambient));
    glUniform3fv(_world.sunDirection, 1, glm::value_ptr(lighting.sunDirection));
    glUniform3fv(_world.sunColor, 1, glm::value_ptr(lighting.sunColor));
    // Whole arrays are uploaded whatever the count. Unused entries are zero, and the shader stops
    // at u_pointCount before reading them.
    glm::vec4 positions[kMaxPointLights]{};
    glm::vec3 colors[kMaxPointLights]{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        positions[i] = glm::vec4(points[i].position, points[i].light->range);
        // Intensity is folded into the colour, so the shader needs no separate value for it.
        colors[i] = Rgb(points[i].light->color) * points[i].light->intensity;
    }
    glUniform1i(_world.pointCount, static_cast<GLint>(points.size()));
    glUniform4fv(_world.pointPositionRange, kMaxPointLights, glm::value_ptr(positions[0]));
    glUniform3fv(_world.pointColor, kMaxPointLights, glm::value_ptr(colors[0]));
    glUniform1i(_world.fogMode, lighting.fogMode);
    glUniform3fv(_world.fogParams, 1, glm::value_ptr(lighting.fogParams));
    glUniform3fv(_world.fogColor, 1, glm::value_ptr(lighting.fogColor));
}

// Reads the skybox without a check; DrawCamera calls this only when one is set.
void WorldRenderer::DrawSky(const engine::Camera& camera) {
    const engine::Color zenith = engine::RenderSettings::skybox->color;
    // With fog on, the horizon takes the fog's colour so that distant, fogged shapes fade into the
    // sky behind them. Without fog it lies 60% of the way from the zenith to white: a channel of
    // 0.5 becomes 0.8.
    const engine::Color horizon = engine::RenderSettings::fog ? engine::RenderSettings::fogColor
                                                               : engine::Color::Lerp(zenith, engine::Color::white, 0.6f);
    const engine::Color ground = horizon * 0.55f;
    // The sky neither tests nor writes depth, so it fills the view and whatever is drawn
    // afterwards covers it. Depth testing stays off on return, and DrawCamera turns it on again.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(_skyProgram.id());
    const glm::mat4 inverseProjection = glm::inverse(camera.ProjectionMatrix());
    const glm::mat3 rotation = glm::mat3_cast(camera.transform().rotation());
    glUniformMatrix4fv(_sky.inverseProjection, 1, GL_FALSE, glm::value_ptr(inverseProjection));
    glUniformMatrix3fv(_sky.cameraRotation, 1, GL_FALSE, glm::value_ptr(rotation));
    glUniform3fv(_sky.zenith, 1, glm::value_ptr(Rgb(zenith)));
    glUniform3fv(_sky.horizon, 1, glm::value_ptr(Rgb(horizon)));
    glUniform3fv(_sky.ground, 1, glm::value_ptr(Rgb(ground)));
    glBindVertexArray(_skyVao);
    // The vertex shader builds the corners from gl_VertexID: 0, 1 and 2 give (-1, -1), (3, -1) and
    // (-1, 3), a triangle large enough to cover the screen without a vertex buffer.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;
    glDepthMask(GL_TRUE);
}

// Draws one batch with a single instanced call. It expects DrawCamera to have set the program,
// texture unit, blending and depth state.
void WorldRenderer::SubmitBatch(const DrawBatch& batch) {
    const Mesh& mesh = _meshes[static_cast<std::size_t>(batch.mesh)][static_cast<std::size_t>(batch.detail)];
    // The shader always multiplies by a texture, so batches that are neither particles nor sprites
    // still need one bound.
    GLuint texture = _textures->white();
    if (batch.textureKind == BatchTexture::Particle) texture = _textures->particle();
    else if (batch.textureKind == BatchTexture::Sprite) texture = _textures->For(batch.texture);
    glUniform1i(_world.lit, batch.lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(mesh.vao);
    // The array buffer binding is not part of the vertex array, so it must be set again before the
    // upload.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Replaces the buffer's whole contents. The name stays the same, so the attribute pointers
    // recorded in Init remain valid, and the driver can hand out new storage instead of waiting
    // for the previous batch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(DrawInstance)),
                 batch.instances.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.instances.size()));
    ++_drawCalls;
}

void WorldRenderer::DrawCamera(const engine::Camera& camera, int width, int height) {
    glViewport(0, 0, width, height);
    const engine::Color& background = camera.backgroundColor;
    // A camera that asks for a skybox when none is set falls back to its plain background colour.
    const bool sky = camera.clearFlags == engine::CameraClearFlags::Skybox && engine::RenderSettings::skybox;
    switch (camera.clearFlags) {
        case engine::CameraClearFlags::Skybox:
        case engine::CameraClearFlags::SolidColor:
            glClearColor(background.r, background.g, background.b, 1.0f);
            // glClear obeys the depth mask; with writes off, the depth buffer would keep its old
            // contents.
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::Depth:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::Nothing: break;
    }
    if (sky) DrawSky(camera);

    _drawList.Build(camera, width, height, &_particles);
    _triangles += _drawList.triangles();
    // Has to follow DrawSky, which leaves its own program in use; the uniforms below would
    // otherwise go to the wrong one.
    glUseProgram(_program.id());
    glUniformMatrix4fv(_world.viewProjection, 1, GL_FALSE, glm::value_ptr(_drawList.viewProjection()));
    glUniformMatrix4fv(_world.view, 1, GL_FALSE, glm::value_ptr(_drawList.view()));
    // The sampler reads unit 0, and unit 0 is made active so that the texture bound in SubmitBatch
    // lands there.
    glUniform1i(_world.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    SetLights(camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // shapes are closed and the depth test hides their backs
    for (const DrawBatch* batch : _drawList.ordered()) {
        // Blended batches are still hidden by nearer solid shapes but write no depth, so they do
        // not cut holes in one another. Their look depends on the order that ordered() gives.
        if (batch->blended) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the frame stays opaque. Drawing alpha 0.5 over 1
            // gives 0.5 + 0.5 = 1; with the colour factors it would fall to 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        SubmitBatch(*batch);
    }
    // Restores depth writes and blending for the next camera, whatever kind of batch came last.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Returns the number of draw calls, skies included; both counters start from zero here and add up
// over all cameras.
int WorldRenderer::Draw(int width, int height) {
    _drawCalls = 0;
    _triangles = 0;
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Clears even before the first camera, since there may be none, or the first may clear only
    // depth or nothing.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Sorting works on a copy, so the engine's own list keeps its order.
    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    // Lower depths are drawn first and higher ones on top. The sort is stable, so cameras of equal
    // depth keep their list order and do not swap between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    for (const engine::Camera* camera : cameras) DrawCamera(*camera, width, height);
    return _drawCalls;
}

}  // namespace app::window
