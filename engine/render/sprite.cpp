/*
 * Builds shared sprites, either flat pictures from a size and colour or cuts from a texture, and
 * makes sure that negative sizes become 0.
 */
#include "engine/render/sprite.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture_2d.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::string name, glm::vec2 sizePixels, Color color) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->rect = {0.0f, 0.0f, std::max(sizePixels.x, 0.0f), std::max(sizePixels.y, 0.0f)};
    sprite->color = color;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, glm::vec4 rect,
                                       glm::vec2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->pivot = pivot;
    // Zero or negative values fall back to 100, so sizes in world units can be had by division.
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    if (!texture) {
        Log("Sprite made without a texture; using a flat picture");
        sprite->rect = {0.0f, 0.0f, std::max(rect.z, 0.0f), std::max(rect.w, 0.0f)};
        return sprite;
    }
    const float width = static_cast<float>(texture->width());
    const float height = static_cast<float>(texture->height());
    glm::vec4 cut;
    cut.x = std::clamp(rect.x, 0.0f, width);
    cut.y = std::clamp(rect.y, 0.0f, height);
    // The far edge is clamped, then turned back into a width. In a texture 64 wide, x = 50 with
    // width 20 ends at 64 and gives 14. Using cut.x as the lower limit keeps the width from going
    // negative.
    cut.z = std::clamp(rect.x + rect.z, cut.x, width) - cut.x;
    cut.w = std::clamp(rect.y + rect.w, cut.y, height) - cut.y;
    if (cut != rect)
        Log("Sprite rectangle lies outside its texture; cut to the texture: " + texture->name);
    sprite->rect = cut;
    sprite->name = texture->name;
    // Moved last, because the size and name are read through the pointer above.
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace engine
