/*
 * Draws the interface as batches of textured triangles, in the order the UI tree is walked. Draw
 * first copies the nodes and gathers widget tints, then hands each enabled image and text to
 * DrawImage or DrawText, which turn it into vertices through Mapping::Clip. Vertices pile up until
 * UseTexture meets another texture or the frame ends, and Flush sends them. Flat colours, texts
 * and minimap dots share the atlas texture, which keeps batches long. Init has to succeed before
 * Draw.
 */
#include "app/window/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/window/texture_cache.h"
#include "app/window/ui_part_kinds.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_walk.h"

namespace app::window {

namespace {

// Positions arrive already in clip space, so nodes on different canvases can share one draw call.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec4 a_clip;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = a_clip;
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
)";

glm::vec4 ToVec(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

glm::vec4 UiRenderer::Mapping::Clip(glm::vec2 local) const {
    const glm::vec2 plane = space.ToPlane(local);
    // The projection's w is kept, so GL does the perspective division. On other canvases the plane
    // is in screen pixels: x = 480 on a screen 1920 wide gives 0.25 * 2 - 1 = -0.5.
    if (world) return planeToClip * glm::vec4(plane, 0.0f, 1.0f);
    return {plane.x / screen.x * 2.0f - 1.0f, plane.y / screen.y * 2.0f - 1.0f, 0.0f, 1.0f};
}

UiRenderer::~UiRenderer() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool UiRenderer::Init(TextureCache& textures, const std::string& fontPath, std::string& error) {
    _textures = &textures;
    if (!_program.Build("interface", kVertexShader, kFragmentShader, error)) return false;
    // The sampler reads texture unit 0 for good: set once at link, a program keeps its uniforms.
    glUseProgram(_program.id());
    glUniform1i(_program.Uniform("u_texture"), 0);
    glUseProgram(0);
    _atlas.Init(fontPath);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // glVertexAttribPointer records the buffer bound at that moment in the bound vertex array, so
    // both are bound before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, clip)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::UseTexture(GLuint texture) {
    if (texture != _batchTexture) Flush();
    _batchTexture = texture;
}

void UiRenderer::Flush() {
    if (_vertices.empty()) return;
    // Bound on each flush because TextAtlas::Find and TextureCache::For bind textures of their own
    // while vertices are being queued.
    glBindTexture(GL_TEXTURE_2D, _batchTexture);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    ++_drawCalls;
    _vertices.clear();
}

void UiRenderer::Emit(const std::vector<UiPoint>& points, const Mapping& map, engine::Color color,
                      glm::vec2 offset) {
    const glm::vec4 c = ToVec(color);
    for (const UiPoint& p : points) _vertices.push_back({map.Clip(p.position + offset), p.uv, c});
}

void UiRenderer::DrawOutlined(const std::vector<UiPoint>& points, const Mapping& map, engine::Color color,
                              GLuint texture) {
    UseTexture(texture);
    if (const engine::Outline* outline = _nodeOutline; outline && outline->enabled()) {
        engine::Color edge = outline->effectColor;
        // An edge alpha of 0.5 around a graphic faded to 0.5 ends at 0.25, so the outline fades
        // along with its graphic.
        if (outline->useGraphicAlpha) edge.a *= color.a;
        const glm::vec2 d = outline->effectDistance;
        // Four copies pushed out diagonally, under the graphic itself.
        for (glm::vec2 offset : {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y),
                                 glm::vec2(-d.x, -d.y)})
            Emit(points, map, edge, offset);
    }
    Emit(points, map, color);
}

void UiRenderer::DrawImage(const engine::Image& image, const engine::UiNode& node,
                           const Mapping& map, engine::Color tint) {
    engine::Color color = image.color * tint;
    const engine::Sprite* sprite = image.sprite.get();
    // A picture the front end knows by the sprite's key is drawn whole in place of the
    // sprite's colour, which stands in for it where there is none.
    std::shared_ptr<const engine::Texture2D> named;
    if (sprite && !sprite->texture && !sprite->textureKey.empty() && namedTexture)
        named = namedTexture(sprite->textureKey);
    if (sprite && !named) color = color * sprite->color;
    color.a *= node.groups.alpha;
    if (!(color.a > 0.0f)) return;

    UiRect rect{node.space.min, node.space.max};
    const glm::vec2 white = _atlas.whiteUv();
    // Both corners sit on the atlas's white point, so every vertex samples plain white and the
    // colour alone shows. This stays in force unless a usable picture is found below.
    UiRect uv{white, white};
    GLuint texture = _atlas.texture();
    if (sprite) {
        if (image.preserveAspect && sprite->rect.w > 0.0f)
            rect = FitAspect(rect, sprite->rect.z / sprite->rect.w);
        const auto& pixels = named ? named : sprite->texture;
        if (pixels && pixels->width() > 0 && pixels->height() > 0) {
            texture = _textures->For(pixels);
            // TextureCache::For answers with its white texture when the pixels cannot be used. The
            // atlas's white point then stands in, which avoids breaking the batch.
            if (texture != _textures->white() && named) {
                uv = {glm::vec2(0.0f), glm::vec2(1.0f)};
            } else if (texture != _textures->white()) {
                // The sprite's rect is x, y, width, height in pixels: (64, 0, 32, 32) in a 128 by
                // 64 picture gives (0.5, 0) to (0.75, 0.5).
                const glm::vec2 size{static_cast<float>(pixels->width()), static_cast<float>(pixels->height())};
                uv = {glm::vec2(sprite->rect.x, sprite->rect.y) / size,
                      glm::vec2(sprite->rect.x + sprite->rect.z, sprite->rect.y + sprite->rect.w) / size};
            } else {
                texture = _atlas.texture();
            }
        }
    }
    const bool filled = image.type == engine::ImageType::Filled;
    // A texture other than the atlas, with no named picture, means the sprite's own texture was
    // uploaded, so sprite->texture is not null below.
    if (image.type == engine::ImageType::Sliced && sprite && !named && texture != _atlas.texture() &&
        sprite->border != glm::vec4(0.0f)) {
        const glm::vec2 pixels{static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height())};
        // The border counts as layout units for the corners and as pixels for the texture: 8 in a
        // picture 64 wide is 0.125.
        const glm::vec4 borderUv = sprite->border / glm::vec4(pixels, pixels);
        const auto points = SlicedRect(rect, uv, sprite->border, borderUv);
        if (!points.empty()) DrawOutlined(points, map, color, texture);
        return;
    }
    // Images that are not Filled take the horizontal method with amount 1, which covers the whole
    // rectangle whatever the origin.
    const auto points = FilledRect(rect, uv, filled ? image.fillMethod : engine::FillMethod::Horizontal,
                                   image.fillOrigin, filled ? image.fillAmount() : 1.0f);
    if (!points.empty()) DrawOutlined(points, map, color, texture);
}

void UiRenderer::DrawText(const engine::TextGraphic& text, const engine::UiNode& node,
                          const Mapping& map, engine::Color tint) {
    engine::Color color = text.color * tint;
    color.a *= node.groups.alpha;
    if (!(color.a > 0.0f) || text.fontSize <= 0) return;
    const std::string shown = text.DisplayText();
    if (shown.empty()) return;

    const glm::vec2 localSize = node.space.max - node.space.min;
    float pixelsPerUnit = std::abs(node.space.scale.y);
    if (map.world) {
        // On a world canvas the scale depends on the view, so it comes from the node's extent on
        // screen: 50 units shown over 100 pixels give 2 pixels a unit, and font size 14 asks for
        // 28 pixels.
        const float screenHeight = node.screenRect.max.y - node.screenRect.min.y;
        pixelsPerUnit = localSize.y > 0.0f && screenHeight > 0.0f ? screenHeight / localSize.y : 0.0f;
    }
    if (!(pixelsPerUnit > 0.0f)) return;
    const int fontPixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit));
    if (fontPixels < 1) return;
    // At least 1, since SDL_ttf takes a wrap width of 0 as no limit.
    const int wrapPixels = std::max(1, static_cast<int>(std::lround(localSize.x * pixelsPerUnit)));

    TextAtlas::Region region;
    const int align = HorizontalAlignment(text.alignment);
    TextAtlas::Result result = _atlas.Find(shown, fontPixels, wrapPixels, align, region);
    // After Clear no regions are stored, so the second Find cannot answer Full and one retry is
    // enough.
    if (result == TextAtlas::Result::Full) {
        Flush();  // what is queued still reads the texts about to be replaced
        _atlas.Clear();
        result = _atlas.Find(shown, fontPixels, wrapPixels, align, region);
    }
    if (result != TextAtlas::Result::Ready || region.sizePixels.x <= 0.0f) return;

    // Drawn at the font's own pixel size: texts stay sharp at any canvas scale.
    const float fontScale = static_cast<float>(fontPixels) / (static_cast<float>(text.fontSize) * pixelsPerUnit);
    // The divisor equals fontPixels / fontSize, which undoes the rounding to whole font pixels:
    // size 15 at 1.5 pixels a unit is 22.5, asked for as 23, and 23 rendered pixels become 15
    // units again.
    const glm::vec2 size = region.sizePixels / (pixelsPerUnit * fontScale);
    glm::vec2 corner = AlignedCorner({node.space.min, node.space.max}, size, text.alignment);
    // A corner between two screen pixels would let linear filtering blur the glyphs, so it is
    // rounded in plane space, where one unit is one pixel.
    if (!map.world) corner = node.space.FromPlane(glm::round(node.space.ToPlane(corner)));
    // The v range is swapped: the text's top row has the lowest v, while the rectangle's min is
    // its bottom.
    const UiRect uv{{region.uvTopLeft.x, region.uvBottomRight.y}, {region.uvBottomRight.x, region.uvTopLeft.y}};
    const auto points = FilledRect({corner, corner + size}, uv, engine::FillMethod::Horizontal, 0, 1.0f);
    DrawOutlined(points, map, color, _atlas.texture());
}

void UiRenderer::DrawMinimap(engine::GameObject& panel, const engine::UiNode& node,
                             const Mapping& map) {
    const std::vector<MinimapDot>& dots = _minimap.Dots(panel, {node.space.min, node.space.max});
    if (dots.empty()) return;
    UseTexture(_atlas.texture());
    const glm::vec2 white = _atlas.whiteUv();
    for (const MinimapDot& dot : dots) {
        engine::Color color = dot.color;
        color.a *= node.groups.alpha;
        const glm::vec4 c = ToVec(color);
        const glm::vec4 a = map.Clip(dot.rect.min), b = map.Clip({dot.rect.max.x, dot.rect.min.y}),
                        d = map.Clip({dot.rect.min.x, dot.rect.max.y}), e = map.Clip(dot.rect.max);
        for (const glm::vec4& corner : {a, b, e, a, e, d}) _vertices.push_back({corner, white, c});
    }
}

engine::Color UiRenderer::TintOf(const engine::Graphic& graphic) const {
    // The last widget to name the graphic wins, as each one's tint is laid over the last.
    const auto after = std::upper_bound(_tints.begin(), _tints.end(), &graphic,
                                        [](const engine::Graphic* g, const Tint& t) { return g < t.graphic; });
    return after == _tints.begin() || (after - 1)->graphic != &graphic ? engine::Color::white : (after - 1)->color;
}

int UiRenderer::Draw(int width, int height) {
    _drawCalls = 0;
    _tints.clear();
    _nodes.clear();
    // Tints get a full pass of their own, since a widget may name a graphic on a node that was
    // walked earlier.
    engine::ForEachUiNode([&](const engine::UiNode& node) {
        _nodes.push_back(node);
        for (const auto& component : node.object->components()) {
            if (_parts.Of(*component) != UiPart::Selectable) continue;
            const auto& selectable = static_cast<const engine::Selectable&>(*component);
            if (selectable.enabled() && selectable.targetGraphic)
                _tints.push_back({selectable.targetGraphic.get(), selectable.CurrentTint()});
        }
    });
    if (_nodes.empty()) return 0;
    // Stable, so the tints of one graphic keep the walk's order and TintOf finds the latest.
    std::stable_sort(_tints.begin(), _tints.end(),
                     [](const Tint& a, const Tint& b) { return a.graphic < b.graphic; });
    engine::GameObject* minimapPanel = Minimap::FindShownPanel();

    glDisable(GL_DEPTH_TEST);
    // AddQuad winds counter-clockwise and the radial fans clockwise, so culling would drop one or
    // the other.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is added with factor 1: 0.5 over an opaque pixel gives 0.5 + 0.5 = 1, where
    // GL_SRC_ALPHA would leave 0.25 + 0.5 = 0.75 in the target.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(_program.id());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    _batchTexture = _atlas.texture();

    // Kept at 1 or more because Clip divides by it.
    const glm::vec2 screen{static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    const engine::Canvas* lastCanvas = nullptr;
    Mapping map;
    glm::mat4 canvasToClip{1.0f};
    bool canvasVisible = true;
    for (const engine::UiNode& node : _nodes) {
        // The matrices are worked out once per run of nodes on the same canvas. A world canvas
        // without a camera has its nodes skipped until the canvas changes.
        if (node.canvas != lastCanvas) {
            lastCanvas = node.canvas;
            canvasVisible = true;
            map.world = node.canvas && node.canvas->renderMode == engine::RenderMode::WorldSpace;
            if (map.world) {
                const engine::Camera* camera = node.canvas->ViewCamera();
                canvasVisible = camera != nullptr;
                if (camera)
                    canvasToClip = camera->ProjectionMatrix() * camera->ViewMatrix() *
                                   node.canvas->transform().localToWorldMatrix();
            }
        }
        if (!canvasVisible) continue;
        map.space = node.space;
        map.planeToClip = canvasToClip;
        map.screen = screen;
        // The node's first outline, which every graphic on the node is drawn with.
        _nodeOutline = nullptr;
        for (const auto& component : node.object->components())
            if (_parts.Of(*component) == UiPart::Outline) {
                _nodeOutline = static_cast<const engine::Outline*>(component.get());
                break;
            }
        for (const auto& component : node.object->components()) {
            if (!component->enabled()) continue;
            const UiPart part = _parts.Of(*component);
            if (part == UiPart::Image) {
                const auto& image = static_cast<const engine::Image&>(*component);
                DrawImage(image, node, map, TintOf(image));
            } else if (part == UiPart::Text) {
                const auto& text = static_cast<const engine::TextGraphic&>(*component);
                DrawText(text, node, map, TintOf(text));
            }
        }
        // Comes after the node's own graphics, so the dots lie on top of them.
        if (node.object == minimapPanel) DrawMinimap(*minimapPanel, node, map);
    }
    // The last batch has met no texture change, so it is sent here, while the vertex array is
    // still bound.
    Flush();
    glBindVertexArray(0);
    // glClear leaves the depth buffer alone while depth writes are masked, so they are turned back
    // on. Blending, depth test and culling stay as set above.
    glDepthMask(GL_TRUE);
    return _drawCalls;
}

}  // namespace app::window
