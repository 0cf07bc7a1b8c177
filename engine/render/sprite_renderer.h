// A flat picture standing in the world (the opponent's house picture), facing its object's -z.
#pragma once

#include <memory>

#include "engine/render/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() : Renderer(RendererKind::Sprite) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace engine
