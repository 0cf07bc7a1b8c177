/*
 * Draws small icons in code instead of loading them from files. Each shape is a function that says
 * whether a point of the unit square is covered; Paint samples it over a 64 by 64 texture, writes
 * the coverage into alpha and wraps the result in a sprite. The public functions paint on their
 * first call and hand out the same sprite afterwards, so a change made to it shows wherever it is
 * used.
 */
#include "game/content/hud_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "engine/render/texture_2d.h"

namespace game {

namespace {

constexpr int kSide = 64;

// A picture from a coverage function over the unit square (y up) and a colour per point.
std::shared_ptr<engine::Sprite> Paint(const char* name, const std::function<float(float, float)>& coverage,
                                      engine::Color color) {
    auto texture = std::make_shared<engine::Texture2D>(kSide, kSide);
    texture->name = name;
    std::vector<std::uint8_t>& px = texture->pixels();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Four samples a pixel for soft edges.
            float a = 0.0f;
            // The samples lie a quarter pixel in from the edges and weigh a quarter each. A pixel
            // with two of them inside the shape gets a = 0.5 and an alpha byte of 128. The colour
            // bytes stay the same outside the shape, so edges blend without a dark fringe.
            for (float oy : {0.25f, 0.75f})
                for (float ox : {0.25f, 0.75f}) a += coverage((x + ox) / kSide, (y + oy) / kSide) * 0.25f;
            const std::size_t at = (static_cast<std::size_t>(y) * kSide + x) * 4;
            px[at] = static_cast<std::uint8_t>(std::lround(color.r * 255.0f));
            px[at + 1] = static_cast<std::uint8_t>(std::lround(color.g * 255.0f));
            px[at + 2] = static_cast<std::uint8_t>(std::lround(color.b * 255.0f));
            px[at + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    auto sprite = engine::Sprite::Create(std::move(texture), glm::vec4{0.0f, 0.0f, kSide, kSide});
    sprite->name = name;
    return sprite;
}

// A keep with three merlons and a gate cut out.
float Castle(float x, float y) {
    const bool body = x > 0.15f && x < 0.85f && y > 0.08f && y < 0.7f;
    const bool merlon = y >= 0.7f && y < 0.88f &&
                        ((x > 0.15f && x < 0.31f) || (x > 0.42f && x < 0.58f) || (x > 0.69f && x < 0.85f));
    // Below y = 0.3 the vertical distance counts as 0, which gives straight sides 0.26 apart;
    // above it the same test draws a half circle, so the gate ends in a round arch at 0.43.
    const bool gate = std::hypot(x - 0.5f, std::max(0.0f, y - 0.3f)) < 0.13f && y > 0.08f && y < 0.43f;
    return (body || merlon) && !gate ? 1.0f : 0.0f;
}

// A five-pointed star.
float Star(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.47f;
    const float r = std::hypot(dx, dy);
    const float angle = std::atan2(dy, dx) - std::numbers::pi_v<float> / 2.0f;
    const float sector = std::numbers::pi_v<float> * 2.0f / 5.0f;
    // The remainder folds all five points onto one, measured from straight up. At 0 degrees t is 0
    // and the edge lies at 0.47; at 36 degrees t is 1 and the edge is at 0.2.
    const float t = std::abs(std::remainder(angle, sector)) / (sector / 2.0f);  // 0 at a point, 1 between
    const float edge = 0.47f * (1.0f - t) + 0.2f * t;
    return r < edge ? 1.0f : 0.0f;
}

// A padlock: a shackle over a body with a keyhole.
float Padlock(float x, float y) {
    const bool body = x > 0.18f && x < 0.82f && y > 0.08f && y < 0.55f;
    // The distance is flat below y = 0.55, so the shackle has straight legs there and an arch
    // above. The factor 1.1 lowers the arch a little: its outer top is at about 0.80.
    const float ring = std::hypot(x - 0.5f, std::max(0.0f, y - 0.55f) * 1.1f);
    const bool shackle = y >= 0.5f && ring > 0.17f && ring < 0.28f;
    const bool keyhole = std::hypot(x - 0.5f, y - 0.36f) < 0.07f || (std::abs(x - 0.5f) < 0.03f && y > 0.17f && y < 0.36f);
    return (body && !keyhole) || shackle ? 1.0f : 0.0f;
}

}  // namespace

std::shared_ptr<engine::Sprite> PadlockPicture() {
    static const auto sprite = Paint("Padlock", Padlock, engine::Color::white);
    return sprite;
}

std::shared_ptr<engine::Sprite> CastleIconPicture() {
    static const auto sprite = Paint("Castle icon", Castle, engine::Color::white);
    return sprite;
}

std::shared_ptr<engine::Sprite> ResultStarPicture() {
    static const auto sprite = Paint("Result star", Star, engine::Color{1.0f, 0.8f, 0.2f, 1.0f});
    return sprite;
}

}  // namespace game
