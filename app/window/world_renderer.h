// Draws the world through each camera: the clear or the sky gradient, the camera's draw list
// (draw_list.h: every visible MeshRenderer and SpriteRenderer batched into instanced draws, one
// per mesh shape and level of detail, texture and blend mode: colours and poses travel per
// instance, so many units cost no more calls than a few, and the particles of playing effects
// as billboards), lit by the strongest directional light, a few
// point lights and the ambient colour, and fogged as the scene asks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/window/draw_list.h"
#include "app/window/gl_program.h"
#include "app/window/particle_simulation.h"
#include "app/window/primitive_meshes.h"

namespace engine {
class Camera;
class Light;
}

namespace app::window {

class TextureCache;

class WorldRenderer {
public:
    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool Init(TextureCache& textures, std::string& error);
    // Moves the particles by this frame's game time (once a frame, before drawing).
    void Update(float gameDeltaTime) { _particles.Update(gameDeltaTime); }
    // Draws every camera in depth order onto a framebuffer of `width` x `height` pixels;
    // returns the draw calls made. Without a camera the screen is cleared to black.
    int Draw(int width, int height);
    // Triangles submitted by the last Draw, over all cameras.
    std::int64_t triangles() const { return _triangles; }

private:
    struct WorldUniforms {
        GLint viewProjection = -1, view = -1, texture = -1, lit = -1, eye = -1, ambient = -1;
        GLint sunDirection = -1, sunColor = -1, pointCount = -1, pointPositionRange = -1, pointColor = -1;
        GLint fogMode = -1, fogParams = -1, fogColor = -1;
        static WorldUniforms Of(const GlProgram& program);
    };
    struct SkyUniforms {
        GLint inverseProjection = -1, cameraRotation = -1, zenith = -1, horizon = -1, ground = -1;
        static SkyUniforms Of(const GlProgram& program);
    };
    struct Mesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    void DrawCamera(const engine::Camera& camera, int width, int height);
    void DrawSky(const engine::Camera& camera);
    void SubmitBatch(const DrawBatch& batch);
    void SetLights(const engine::Camera& camera);

    struct NearLight {
        const engine::Light* light;
        glm::vec3 position;
        float distance;  // from the camera
    };

    TextureCache* _textures = nullptr;
    GlProgram _program;
    GlProgram _skyProgram;
    WorldUniforms _world;
    SkyUniforms _sky;
    // Per shape and level of detail; flat-sided shapes fill only level 0.
    std::array<std::array<Mesh, kDetailLevels>, kMeshKindCount> _meshes{};
    GLuint _instanceBuffer = 0;
    GLuint _skyVao = 0;
    std::vector<NearLight> _nearLights;
    DrawList _drawList;
    ParticleSimulation _particles;
    int _drawCalls = 0;
    std::int64_t _triangles = 0;
};

}  // namespace app::window
