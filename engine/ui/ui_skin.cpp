/*
 * Paints the skin's pictures pixel by pixel into 64 x 64 RGBA textures and wraps each as a sprite.
 * The distance to a shape's edge, clamped over one pixel, becomes its coverage, which smooths the
 * outline. Row 0 is the bottom of the picture. Each public getter builds its sprite on the first
 * call and hands out that same shared object afterwards, so a change to it shows wherever it is
 * used.
 */
#include "engine/ui/ui_skin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_theme.h"

namespace engine::ui::skin {

namespace {

constexpr int kPanelPixels = 64;
constexpr float kBorderPixels = 2.5f;

void Put(std::vector<std::uint8_t>& pixels, int side, int x, int y, float grey, float alpha) {
    const std::size_t at = (static_cast<std::size_t>(y) * side + x) * 4;
    // Out-of-range input is clamped and the result rounded, so 0.5 is stored as 128.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    pixels[at] = pixels[at + 1] = pixels[at + 2] = byte(grey);
    pixels[at + 3] = byte(alpha);
}

// Signed distance to a rounded rectangle (negative inside).
float RoundedDistance(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
    // The rectangle is shrunk by the radius, measured against, and grown back by the final
    // subtraction, which rounds the corners. For the 64 x 58 panel body with radius 14, half is
    // (18, 15); at the centre q is (-18, -15), giving -15 - 14 = -29, the distance to the top
    // edge.
    const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f - glm::vec2(radius);
    const glm::vec2 q = glm::abs(p - centre) - half;
    const glm::vec2 outside = glm::max(q, glm::vec2(0.0f));
    return std::hypot(outside.x, outside.y) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

std::shared_ptr<Sprite> MakeSprite(const char* name, std::shared_ptr<Texture2D> texture) {
    texture->name = name;
    // The size is read before the texture is moved into the sprite.
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    auto sprite = Sprite::Create(std::move(texture), glm::vec4{0.0f, 0.0f, w, h});
    sprite->name = name;
    return sprite;
}

std::shared_ptr<Sprite> BuildPanel() {
    const int n = kPanelPixels;
    auto texture = std::make_shared<Texture2D>(n, n);
    const float shadow = theme::kShadow, radius = theme::kCornerRadius;
    const glm::vec2 bodyMin{0.0f, shadow}, bodyMax{static_cast<float>(n), static_cast<float>(n)};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            const float d = RoundedDistance(p, bodyMin, bodyMax, radius);
            // Coverage is 1 at d = -0.5, 0.5 on the outline and 0 at d = 0.5.
            const float body = std::clamp(0.5f - d, 0.0f, 1.0f);
            const float grey = d > -kBorderPixels ? 0.55f : 1.0f;
            // The shadow: the same shape moved down, blurred by distance.
            const float ds = RoundedDistance(p + glm::vec2(0.0f, shadow * 0.6f), bodyMin, bodyMax, radius);
            // Sampling 3.6 pixels higher moved the shape down by that much; the shadow is 0.45
            // strong under it and fades out 6 pixels beyond.
            const float shade = 0.45f * std::clamp(1.0f - ds / shadow, 0.0f, 1.0f);
            const float alpha = body + shade * (1.0f - body);
            // The body lies over a black shadow, and dividing by the combined alpha keeps the
            // border's grey right once blended: body 0.5 and shade 0.45 give alpha 0.725 and grey
            // 0.38. Empty pixels skip the division by zero.
            Put(texture->pixels(), n, x, y, alpha > 0.0f ? grey * body / alpha : 0.0f, alpha);
        }
    }
    auto sprite = MakeSprite("Skin panel", std::move(texture));
    const float corner = radius + 2.0f;
    // The second entry is the bottom side, which also holds the shadow: 16, 22, 16, 16 keep the
    // corners unstretched and leave a 32 x 26 middle.
    sprite->border = {corner, corner + shadow, corner, corner};
    return sprite;
}

std::shared_ptr<Sprite> BuildCheckMark() {
    const int n = 64;
    auto texture = std::make_shared<Texture2D>(n, n);
    // Two strokes: down to the bottom point, then up to the right.
    const glm::vec2 a{14.0f, 34.0f}, b{27.0f, 18.0f}, c{52.0f, 48.0f};
    auto segment = [](glm::vec2 p, glm::vec2 s, glm::vec2 e) {
        const glm::vec2 d = e - s;
        // Clamping t to the segment gives the stroke round ends; s and e must differ, or this
        // divides by zero.
        const float t = std::clamp(glm::dot(p - s, d) / glm::dot(d, d), 0.0f, 1.0f);
        const glm::vec2 q = s + d * t - p;
        return std::hypot(q.x, q.y);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            const float d = std::min(segment(p, a, b), segment(p, b, c));
            // Opaque up to 4.5 pixels from the nearer centre line and gone at 5.5, so strokes are
            // about 10 wide.
            Put(texture->pixels(), n, x, y, 1.0f, std::clamp(5.5f - d, 0.0f, 1.0f));
        }
    return MakeSprite("Skin check mark", std::move(texture));
}

std::shared_ptr<Sprite> BuildCoin() {
    const int n = 64;
    auto texture = std::make_shared<Texture2D>(n, n);
    std::vector<std::uint8_t>& px = texture->pixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float r = std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f);
            const float alpha = std::clamp(n * 0.5f - 1.0f - r, 0.0f, 1.0f);
            // A dark rim, a bright face and a raised inner ring.
            const float shade = r > n * 0.42f ? 0.62f : (std::abs(r - n * 0.3f) < 2.0f ? 0.75f : 1.0f);
            // Runs from 0.875 at the bottom row to about 1.12 at the top; the clamps below catch
            // red going over 1.
            const float light = 1.0f + 0.25f * (static_cast<float>(y) / n - 0.5f);
            const std::size_t at = (static_cast<std::size_t>(y) * n + x) * 4;
            px[at] = static_cast<std::uint8_t>(std::lround(std::clamp(1.0f * shade * light, 0.0f, 1.0f) * 255.0f));
            px[at + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(0.78f * shade * light, 0.0f, 1.0f) * 255.0f));
            px[at + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(0.2f * shade * light, 0.0f, 1.0f) * 255.0f));
            px[at + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    return MakeSprite("Skin coin", std::move(texture));
}

}  // namespace

std::shared_ptr<Sprite> RoundedPanel() {
    static const std::shared_ptr<Sprite> sprite = BuildPanel();
    return sprite;
}

std::shared_ptr<Sprite> CheckMark() {
    static const std::shared_ptr<Sprite> sprite = BuildCheckMark();
    return sprite;
}

std::shared_ptr<Sprite> Coin() {
    static const std::shared_ptr<Sprite> sprite = BuildCoin();
    return sprite;
}

void Round(Image& image) {
    image.sprite = RoundedPanel();
    image.type = ImageType::Sliced;
}

}  // namespace engine::ui::skin
