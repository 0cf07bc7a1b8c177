/*
 * Turns a texture key into a finished picture in two stages, because a portrait cannot be drawn
 * while the interface is asking for it. Find answers from what is already drawn and otherwise
 * queues the key; DrawRequested later empties the queue, and each key ends up either in _drawn or
 * in _failed. Draw sets up a temporary figure and camera in the live scene, sizes the view with
 * Measure, has the world renderer draw into the offscreen framebuffer and hands the pixels read
 * back to Compose. The GL context must be current for drawing and for destruction.
 */
#include "app/window/unit_portraits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/window/primitive_meshes.h"
#include "app/window/world_renderer.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/player_roster.h"
#include "game/content/unit_catalogue_data.h"
#include "game/content/unit_catalogue_templates.h"

namespace app::window {

namespace {

// Far below the battlefield, where the studio camera's short range sees nothing else.
constexpr glm::vec3 kStudio{0.0f, -10000.0f, 0.0f};
// Turned a little towards the camera, so the face shows as well as the side.
constexpr float kTurnDegrees = 25.0f;
// Where the figure goes in the picture (fractions from the bottom left): between the button's
// price band at the bottom and its name band at the top, its feet just on the price band.
constexpr float kFrameLeft = 0.1f, kFrameRight = 0.9f, kFrameBottom = 0.21f, kFrameTop = 0.75f;
// The clear colour marks what the figure does not cover; the backdrop replaces it.
constexpr std::array<std::uint8_t, 3> kKey{255, 0, 255};
constexpr int kSupersample = 2;  // drawn at twice the size and averaged down: smooth edges

// Starts inside out (min above max), so it counts as empty until the first vertex is taken in; a
// single vertex already makes min equal max, which is not empty.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    bool empty() const { return min.x > max.x; }
};

// The figure's corners in the axes (right, up, forward) of the camera, from the real meshes,
// leaving out `skipped` (the banner: the body is what has to fit, the flag may stand out).
void Measure(const engine::Transform& node, const engine::Transform* skipped, const glm::mat3& axes,
             Bounds& bounds, const std::array<MeshData, kMeshKindCount>& meshes) {
    // Only children are looked at, so a mesh on the starting node itself is not measured. An
    // inactive or skipped child drops out with its whole subtree, while a child without a mesh is
    // still descended into.
    for (engine::Transform* child : node.children()) {
        engine::GameObject& object = child->gameObject();
        if (!object.activeSelf() || child == skipped) continue;
        if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
            const int kind = static_cast<int>(renderer->mesh);
            if (kind >= 0 && kind < kMeshKindCount) {
                const glm::mat4 model = child->localToWorldMatrix();
                for (const MeshVertex& vertex : meshes[static_cast<std::size_t>(kind)].vertices) {
                    // The axes are unit vectors at right angles, so the transpose is the inverse:
                    // each component of p is the distance from kStudio along right, up or forward.
                    const glm::vec3 p = glm::transpose(axes) * (glm::vec3(model * glm::vec4(vertex.position, 1.0f)) - kStudio);
                    bounds.min = glm::min(bounds.min, p);
                    bounds.max = glm::max(bounds.max, p);
                }
            }
        }
        Measure(*child, skipped, axes, bounds, meshes);
    }
}

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

// Puts the figure over a soft vertical gradient in a light tint of the kind's colour, so the
// figure (dressed in that colour) stands out darker, and averages it down to the portrait's size.
std::shared_ptr<engine::Texture2D> Compose(const std::vector<std::uint8_t>& drawn, int width, int height,
                                           glm::vec3 colour, bool& figureShows) {
    const int drawnWidth = width * kSupersample;
    // Both ends of the gradient move towards white, the top further: a colour component of 0.2
    // becomes 0.8 at the top and 0.56 at the bottom.
    const glm::vec3 top = Mix(colour, glm::vec3(1.0f), 0.75f);
    const glm::vec3 bottom = Mix(colour, glm::vec3(1.0f), 0.45f);
    figureShows = false;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        // Row 0 is the bottom of the picture, as in the pixels from glReadPixels, so the gradient
        // starts with the bottom colour. The factor 255 brings it to the byte scale of the samples
        // it is summed with.
        const glm::vec3 backdrop = Mix(bottom, top, static_cast<float>(y) / static_cast<float>(height - 1)) * 255.0f;
        for (int x = 0; x < width; ++x) {
            glm::vec3 sum{0.0f};
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const std::size_t i = static_cast<std::size_t>(
                        ((y * kSupersample + sy) * drawnWidth + x * kSupersample + sx) * 4);
                    // An exact comparison works because the framebuffer has one sample per pixel:
                    // a pixel holds either the clear colour or the figure, not a blend of both.
                    // Blending happens only in the average below.
                    const bool keyed = drawn[i] == kKey[0] && drawn[i + 1] == kKey[1] && drawn[i + 2] == kKey[2];
                    if (keyed) {
                        sum += backdrop;
                    } else {
                        sum += glm::vec3(drawn[i], drawn[i + 1], drawn[i + 2]);
                        figureShows = true;
                    }
                }
            // An edge pixel with three backdrop samples of 200 and one figure sample of 40 becomes
            // (600 + 40) / 4 = 160. The 0.5 added below rounds to nearest, since the cast cuts off
            // the fraction.
            sum /= static_cast<float>(kSupersample * kSupersample);
            const std::size_t o = static_cast<std::size_t>((y * width + x) * 4);
            for (int c = 0; c < 3; ++c)
                out[o + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::clamp(sum[c] + 0.5f, 0.0f, 255.0f));
            out[o + 3] = 255;
        }
    }
    auto texture = std::make_shared<engine::Texture2D>();
    texture->SetPixels(width, height, std::move(out));
    return texture;
}

}  // namespace

UnitPortraits::UnitPortraits(int height)
    : _width(std::max(1, static_cast<int>(std::lround(height * game::kUnitButtonWidth / game::kUnitButtonHeight)))),
      _height(std::max(1, height)) {}

// The handles are still 0 if no portrait was ever drawn. The owner has to destroy this object
// before the GL context, as WindowSession does.
UnitPortraits::~UnitPortraits() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colour) glDeleteRenderbuffers(1, &_colour);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
}

std::optional<game::UnitTypes> UnitPortraits::KindOf(const std::string& textureKey) {
    const std::string_view prefix = game::kUnitPortraitKeyPrefix;
    if (!textureKey.starts_with(prefix)) return std::nullopt;
    return game::UnitTypeFromName(std::string_view(textureKey).substr(prefix.size()));
}

std::shared_ptr<const engine::Texture2D> UnitPortraits::Find(const std::string& textureKey) {
    // Drawn keys are answered first, then failed ones, so neither is queued again. The search of
    // the queue keeps a key that is asked for several times before the next DrawRequested from
    // being drawn twice.
    if (const auto found = _drawn.find(textureKey); found != _drawn.end()) return found->second;
    if (_failed.contains(textureKey)) return nullptr;
    if (std::find(_requested.begin(), _requested.end(), textureKey) == _requested.end())
        _requested.push_back(textureKey);
    return nullptr;
}

void UnitPortraits::DrawRequested(WorldRenderer& world) {
    std::vector<std::string> requested;
    // Swapping leaves _requested empty, so a key queued while this loop runs waits for the next
    // call and does not disturb the iteration.
    requested.swap(_requested);
    for (const std::string& key : requested) {
        const std::optional<game::UnitTypes> kind = KindOf(key);
        std::shared_ptr<const engine::Texture2D> portrait;
        // The key goes into _failed below, so this line is logged once per key and not every
        // frame.
        if (!kind) engine::Log("Unit portraits: no unit kind named by '" + key + "'; the picture keeps its plain colour");
        else portrait = Draw(world, *kind);
        if (portrait) _drawn[key] = std::move(portrait);
        else _failed.insert(key);
    }
}

bool UnitPortraits::EnsureFramebuffer() {
    // A nonzero handle stands for a complete framebuffer, because an incomplete one is deleted and
    // set back to 0 below.
    if (_framebuffer) return true;
    // The default height of 200 gives a buffer 400 pixels high; Draw must render and read back at
    // this same size.
    const int width = _width * kSupersample, height = _height * kSupersample;
    glGenRenderbuffers(1, &_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::Log("Unit portraits: the offscreen framebuffer is incomplete; unit buttons keep their plain colour");
        glDeleteFramebuffers(1, &_framebuffer);
        _framebuffer = 0;
    }
    return complete;
}

std::shared_ptr<const engine::Texture2D> UnitPortraits::Draw(WorldRenderer& world, game::UnitTypes kind) {
    const std::string name(game::UnitTypeName(kind));
    // Checked before anything is created, so this early return leaves no figure or camera behind
    // in the scene.
    if (!EnsureFramebuffer()) return nullptr;
    const game::UnitCatalogueEntry& entry = game::UnitCatalogue::Shared().Entry(kind);

    engine::GameObject& figure = engine::GameObject::Create("Portrait " + name);
    figure.transform().localPosition = kStudio;
    figure.transform().localRotation = glm::angleAxis(glm::radians(kTurnDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    const game::art::UnitFigure parts = game::BuildUnitPortraitFigure(figure, entry);
    // Leaving out the flag's parent leaves out everything under it too. Without a flag this is
    // null, which matches no child, and the whole figure is measured.
    const engine::Transform* banner = parts.playerFlag ? parts.playerFlag->transform().parent() : nullptr;

    // Side on from +x, drawn after every other camera so that its clear wipes what they drew.
    float lastDepth = 0.0f;
    // Runs before the studio camera exists, so it sees only the others. With depths -1 and 2 the
    // studio gets 3; with none above 0 it gets 1.
    for (const engine::Camera* other : engine::Camera::allCameras()) lastDepth = std::max(lastDepth, other->depth);
    engine::GameObject& studio = engine::GameObject::Create("Portrait camera");
    // Only the viewing direction matters here, since the axes are taken from it; the final
    // position is set once the figure has been measured.
    studio.transform().localPosition = kStudio + glm::vec3(1.0f, 0.0f, 0.0f);
    studio.transform().LookAt(kStudio);
    auto& camera = studio.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.depth = lastDepth + 1.0f;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    // Dividing by 255 gives 1, 0, 1, which an 8-bit buffer stores as exactly the kKey bytes that
    // Compose looks for.
    camera.backgroundColor = {kKey[0] / 255.0f, kKey[1] / 255.0f, kKey[2] / 255.0f, 1.0f};

    // Built on the first call and kept for later ones, indexed by mesh kind as Measure expects.
    static const std::array<MeshData, kMeshKindCount> meshes = [] {
        std::array<MeshData, kMeshKindCount> built;
        for (int k = 0; k < kMeshKindCount; ++k) built[static_cast<std::size_t>(k)] = BuildPrimitive(static_cast<engine::MeshKind>(k));
        return built;
    }();
    const engine::Transform& eye = studio.transform();
    const glm::mat3 axes(eye.right(), eye.up(), eye.forward());
    Bounds bounds;
    Measure(figure.transform(), banner, axes, bounds, meshes);

    std::shared_ptr<engine::Texture2D> portrait;
    if (bounds.empty()) {
        engine::Log("Unit portraits: " + name + " has no figure; its button keeps its plain colour");
    } else {
        // Fit the figure into the frame, keeping its proportions.
        const float aspect = static_cast<float>(_width) / static_cast<float>(_height);
        const glm::vec3 extent = bounds.max - bounds.min;
        // The larger need wins, so the figure fits both ways. At aspect 1, a figure 0.8 wide and
        // 1.08 tall needs 0.8 / 0.8 = 1 and 1.08 / 0.54 = 2, so the view is 2 high. When the width
        // decides, the figure is centred in the frame's height instead of filling it. The 0.01
        // keeps the view from being zero for a figure without extent.
        const float view = std::max({extent.x / ((kFrameRight - kFrameLeft) * aspect),
                                     extent.y / (kFrameTop - kFrameBottom), 0.01f});  // height seen
        const glm::vec2 frameMiddle{(kFrameLeft + kFrameRight) * 0.5f, (kFrameBottom + kFrameTop) * 0.5f};
        // The frame's middle is at (0.5, 0.48), so with a view of 2 the camera sits 0.04 above the
        // figure's middle, which then appears at 0.48 of the picture's height.
        const glm::vec2 middle = glm::vec2(bounds.min + bounds.max) * 0.5f -
                                 (frameMiddle - 0.5f) * glm::vec2(view * aspect, view);
        // For a figure 1 deep, back is 3: the figure lies between 3 and 4 from the camera, well
        // within the clip planes at 0.5 and 6.
        const float back = extent.z + 2.0f;  // in front of the figure's nearest point
        studio.transform().localPosition = kStudio + axes * glm::vec3(middle, bounds.min.z - back);
        camera.orthographicSize = view * 0.5f;
        camera.nearClipPlane = 0.5f;
        camera.farClipPlane = back + extent.z + 2.0f;

        const int width = _width * kSupersample, height = _height * kSupersample;
        // Asked for only after EnsureFramebuffer, which changes the binding when it builds the
        // buffer.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        // The camera takes its aspect from the screen: the portrait's while it is drawn.
        const int screenWidth = engine::Screen::width, screenHeight = engine::Screen::height;
        engine::Screen::width = width;
        engine::Screen::height = height;
        world.Draw(width, height);
        engine::Screen::width = screenWidth;
        engine::Screen::height = screenHeight;
        std::vector<std::uint8_t> drawn(static_cast<std::size_t>(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reads from the bound framebuffer, so it has to come before the previous one is bound
        // again.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));

        bool figureShows = false;
        portrait = Compose(drawn, _width, _height, entry.stats.color, figureShows);
        portrait->name = game::kUnitPortraitKeyPrefix + name;
        // Every sample had the key colour, so there is only backdrop; returning null makes
        // DrawRequested file the key under _failed.
        if (!figureShows) {
            engine::Log("Unit portraits: the figure of " + name + " shows nothing; its button keeps its plain colour");
            portrait.reset();
        }
    }
    // Out of every list at once (renderers, cameras), gone at the frame's end.
    figure.SetActive(false);
    // Every figure stands at kStudio, so one still active would appear in the next portrait drawn
    // in the same frame.
    studio.SetActive(false);
    engine::Destroy(figure);
    engine::Destroy(studio);
    return portrait;
}

}  // namespace app::window
