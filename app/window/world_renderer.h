// Draws the world through each camera: the clear or the sky gradient, every MeshRenderer and
// SpriteRenderer batched into instanced draws (one per mesh shape, texture and blend mode:
// colours and poses travel per instance, so many units cost no more calls than a few), the
// particles of playing effects as billboards, lit by the strongest directional light, a few
// point lights and the ambient colour, and fogged as the scene asks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "app/window/gl_program.h"
#include "app/window/particle_simulation.h"
#include "app/window/primitive_meshes.h"

namespace engine {
class Camera;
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

private:
    struct Instance {
        glm::mat4 model;
        float normal[9];  // inverse transpose of the model's 3 x 3 part, by columns
        glm::vec4 color;
        glm::vec4 uvRect;  // offset and size of the texture region
    };
    struct Batch {
        int mesh = 0;
        GLuint texture = 0;
        bool lit = true;
        bool blended = false;
        int queue = 2000;
        std::vector<Instance> instances;
        std::vector<float> depths;  // view depth per instance (blended batches sort by it)
    };
    struct Mesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    void DrawCamera(const engine::Camera& camera, int width, int height);
    void DrawSky(const engine::Camera& camera);
    void Collect(const engine::Camera& camera);
    void DrawBatch(Batch& batch);
    Batch& BatchFor(int mesh, GLuint texture, bool lit, bool blended, int queue);
    void SetLights(const engine::Camera& camera);

    TextureCache* _textures = nullptr;
    GlProgram _program;
    GlProgram _skyProgram;
    std::array<Mesh, kMeshKindCount> _meshes{};
    GLuint _instanceBuffer = 0;
    GLuint _skyVao = 0;
    std::vector<Batch> _batches;
    ParticleSimulation _particles;
    glm::mat4 _view{1.0f};
    int _drawCalls = 0;
};

}  // namespace app::window
