// Draws the interface over the world: every visible node in the engine's draw order, images
// (plain, sprite, filled, kept at aspect), texts, outlines, the tints of pressed and disabled
// widgets and the alpha of canvas groups. Screen canvases map onto the screen's pixels,
// world canvases go through their camera. Everything shares one texture (texts and flat
// colours) unless a picture brings its own, so the whole interface is a few draw calls. The
// battle's minimap panel gets the battlefield drawn into it (app/window/minimap.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "app/window/gl_program.h"
#include "app/window/minimap.h"
#include "app/window/text_atlas.h"
#include "app/window/ui_geometry.h"
#include "app/window/ui_part_kinds.h"
#include "engine/render/color.h"
#include "engine/ui/ui_space.h"
#include "engine/ui/ui_walk.h"

namespace engine {
class Graphic;
class Texture2D;
class Image;
class Outline;
class TextGraphic;
}  // namespace engine

namespace app::window {

class TextureCache;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(TextureCache& textures, const std::string& fontPath, std::string& error);
    // Draws on the bound framebuffer of `width` x `height` pixels; returns the draw calls made.
    int Draw(int width, int height);

    // The pictures the front end knows by name (a sprite's texture key, such as a unit's
    // portrait); nullptr where it has none, and then the sprite shows its plain colour.
    std::function<std::shared_ptr<const engine::Texture2D>(const std::string& key)> namedTexture;

private:
    struct Vertex {
        glm::vec4 clip;
        glm::vec2 uv;
        glm::vec4 color;
    };
    // How a node's layout units reach clip space.
    struct Mapping {
        engine::UiSpace space;
        bool world = false;
        glm::mat4 planeToClip{1.0f};
        glm::vec2 screen{1.0f};
        glm::vec4 Clip(glm::vec2 local) const;
    };

    void DrawImage(const engine::Image& image, const engine::UiNode& node, const Mapping& map,
                   engine::Color tint);
    void DrawText(const engine::TextGraphic& text, const engine::UiNode& node, const Mapping& map,
                  engine::Color tint);
    // Draws `points` in `color`, under copies in the node's outline colour when it has one.
    void DrawOutlined(const std::vector<UiPoint>& points, const Mapping& map, engine::Color color, GLuint texture);
    engine::Color TintOf(const engine::Graphic& graphic) const;
    // The battlefield's dots over the minimap panel, in the batch of the panel's own picture.
    void DrawMinimap(engine::GameObject& panel, const engine::UiNode& node, const Mapping& map);
    void Emit(const std::vector<UiPoint>& points, const Mapping& map, engine::Color color,
              glm::vec2 offset = {0.0f, 0.0f});
    void UseTexture(GLuint texture);
    void Flush();

    TextureCache* _textures = nullptr;
    TextAtlas _atlas;
    Minimap _minimap;
    GlProgram _program;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _batchTexture = 0;
    std::vector<Vertex> _vertices;
    // Kept between frames so that drawing the interface allocates nothing once warm.
    struct Tint {
        const engine::Graphic* graphic;
        engine::Color color;
    };
    std::vector<Tint> _tints;  // by graphic, in the order the widgets were met
    std::vector<engine::UiNode> _nodes;
    UiPartKinds _parts;
    const engine::Outline* _nodeOutline = nullptr;  // of the node being drawn
    int _drawCalls = 0;
};

}  // namespace app::window
