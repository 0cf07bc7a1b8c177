// Pictures of the unit kinds for their buttons: each kind's figure drawn alone into an
// offscreen framebuffer by the world renderer (side on, in the scene's light, the player's
// colours), once per kind, over a backdrop in a light tint of the kind's colour. The interface
// asks for a portrait by a picture's texture key ("Portraits/" + kind); a kind not drawn yet
// is drawn before the next frame's world, and until then the picture shows its plain colour.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/render/texture_2d.h"
#include "game/battle/battle_types.h"

namespace app::window {

class WorldRenderer;

class UnitPortraits {
public:
    // `height`: a portrait's height in pixels; its width follows the unit button's shape.
    explicit UnitPortraits(int height = 200);
    ~UnitPortraits();
    UnitPortraits(const UnitPortraits&) = delete;
    UnitPortraits& operator=(const UnitPortraits&) = delete;

    // The kind a texture key names; nothing for a key that is not a portrait's.
    static std::optional<game::UnitTypes> KindOf(const std::string& textureKey);

    // The portrait a texture key names, or nullptr (not a portrait, not drawn yet, or a kind
    // that has no figure). A portrait not drawn yet is drawn at the next DrawRequested.
    std::shared_ptr<const engine::Texture2D> Find(const std::string& textureKey);
    // Draws the portraits asked for since the last call; call it before the frame's world is
    // drawn (it leaves framebuffer 0 bound).
    void DrawRequested(WorldRenderer& world);
    // Draws the portrait of `kind` now; nullptr (one log line) when its figure shows nothing.
    std::shared_ptr<const engine::Texture2D> Draw(WorldRenderer& world, game::UnitTypes kind);

private:
    bool EnsureFramebuffer();

    int _width;
    int _height;
    GLuint _framebuffer = 0;
    GLuint _colour = 0;
    GLuint _depth = 0;
    std::unordered_map<std::string, std::shared_ptr<const engine::Texture2D>> _drawn;
    std::set<std::string> _failed;     // asked for and not drawable: not tried again
    std::vector<std::string> _requested;
};

}  // namespace app::window
