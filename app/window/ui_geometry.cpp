/*
 * Cuts interface rectangles into triangle lists and places blocks inside rectangles, by arithmetic
 * alone and with y pointing up. Bars are quads from AddQuad; radial fills are fans from AddSlice,
 * whose outline points come from SquareExit in a unit square that At stretches onto the real
 * rectangle and its texture coordinates. The remaining functions turn an aspect ratio or a text
 * anchor into a rectangle, a corner or a line alignment.
 */
#include "app/window/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>

namespace app::window {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A point in 0 .. 1 of the rectangle, mapped onto it and onto its texture coordinates.
UiPoint At(UiRect rect, UiRect uv, glm::vec2 unit) {
    return {rect.min + (rect.max - rect.min) * unit, uv.min + (uv.max - uv.min) * unit};
}

// Both triangles run counter-clockwise with y up and share the diagonal between `from` and `to`.
void AddQuad(std::vector<UiPoint>& out, UiRect rect, UiRect uv, glm::vec2 from, glm::vec2 to) {
    const UiPoint a = At(rect, uv, from), b = At(rect, uv, {to.x, from.y});
    const UiPoint c = At(rect, uv, to), d = At(rect, uv, {from.x, to.y});
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

std::vector<UiPoint> SlicedRect(UiRect rect, UiRect uv, glm::vec4 border, glm::vec4 borderUv) {
    const glm::vec2 size = rect.max - rect.min;
    // Corners that do not fit shrink together, keeping their shape.
    const float fitX = border.x + border.z > size.x && border.x + border.z > 0.0f ? size.x / (border.x + border.z) : 1.0f;
    const float fitY = border.y + border.w > size.y && border.y + border.w > 0.0f ? size.y / (border.y + border.w) : 1.0f;
    // The smaller factor serves both axes. Borders of 30 on every side of a 40 by 100 rectangle
    // give min(40 / 60, 1) = 2/3, so the corners become 20 by 20 although the height had room.
    const float fit = std::min(fitX, fitY);
    const float xs[4] = {rect.min.x, rect.min.x + border.x * fit, rect.max.x - border.z * fit, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + border.y * fit, rect.max.y - border.w * fit, rect.max.y};
    const float us[4] = {uv.min.x, uv.min.x + borderUv.x, uv.max.x - borderUv.z, uv.max.x};
    const float vs[4] = {uv.min.y, uv.min.y + borderUv.y, uv.max.y - borderUv.w, uv.max.y};
    std::vector<UiPoint> out;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Columns or rows squeezed to nothing, such as the middle one when the borders meet,
            // add no triangles.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            const UiPoint a{{xs[i], ys[j]}, {us[i], vs[j]}}, b{{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}};
            const UiPoint c{{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}}, d{{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}};
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    return out;
}

namespace {

// Where a ray from `centre` (inside the unit square) leaves the square.
glm::vec2 SquareExit(glm::vec2 centre, float angle) {
    const glm::vec2 dir{std::cos(angle), std::sin(angle)};
    float t = 1e9f;
    // Components near zero are skipped. The cosine of 90 degrees comes out as a tiny rounding
    // error, and from a centre at x = 0 a negative one would give t = 0 and collapse the ray onto
    // the centre.
    if (dir.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -centre.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -centre.y / dir.y);
    return glm::clamp(centre + dir * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

// A pie slice of the unit square: from `startAngle`, clockwise through `sweep` radians.
// The square's edge between two corners is straight, so the start, the corners passed and the
// end are all the outline needs.
void AddSlice(std::vector<UiPoint>& out, UiRect rect, UiRect uv, glm::vec2 centre,
              float startAngle, float sweep) {
    std::vector<float> offsets{0.0f};
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        const glm::vec2 d = corner - centre;
        // A centre that is itself a corner, as in Radial90, has no direction towards that corner.
        if (std::abs(d.x) < 1e-6f && std::abs(d.y) < 1e-6f) continue;
        // How far clockwise from the start the corner lies. From the middle, with a start at 90
        // degrees and a sweep of 180, the corners at 45 and -45 degrees get offsets 45 and 135 and
        // are kept; 225 and 315 are dropped, which leaves three triangles.
        float offset = std::fmod(startAngle - std::atan2(d.y, d.x), 2.0f * kPi);
        if (offset < 0.0f) offset += 2.0f * kPi;
        if (offset > 1e-5f && offset < sweep - 1e-5f) offsets.push_back(offset);
    }
    offsets.push_back(sweep);
    // The corners were met in a fixed order, not the sweep's, and each neighbouring pair of
    // offsets becomes one triangle.
    std::sort(offsets.begin(), offsets.end());
    const UiPoint hub = At(rect, uv, centre);
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        out.push_back(hub);
        out.push_back(At(rect, uv, SquareExit(centre, startAngle - offsets[i])));
        out.push_back(At(rect, uv, SquareExit(centre, startAngle - offsets[i + 1])));
    }
}

}  // namespace

std::vector<UiPoint> FilledRect(UiRect rect, UiRect uv, engine::FillMethod method, int origin,
                                float amount) {
    std::vector<UiPoint> out;
    // Written as a negation so that NaN also yields no triangles.
    if (!(amount > 0.0f)) return out;
    amount = std::min(amount, 1.0f);
    origin = std::clamp(origin, 0, 3);
    const float degree = kPi / 180.0f;
    switch (method) {
        case engine::FillMethod::Horizontal:
            if (origin % 2 == 0) AddQuad(out, rect, uv, {0, 0}, {amount, 1});
            else AddQuad(out, rect, uv, {1 - amount, 0}, {1, 1});
            break;
        case engine::FillMethod::Vertical:
            if (origin % 2 == 0) AddQuad(out, rect, uv, {0, 0}, {1, amount});
            else AddQuad(out, rect, uv, {0, 1 - amount}, {1, 1});
            break;
        case engine::FillMethod::Radial90: {
            // Origins: bottom-left, top-left, top-right, bottom-right.
            const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // A full fill needs no fan. Otherwise the slice starts along an edge of its corner:
            // origin 0 starts upwards at 90 degrees, and an amount of 0.5 sweeps 45 degrees, which
            // is the single triangle (0,0), (0,1), (1,1).
            if (amount >= 1.0f) AddQuad(out, rect, uv, {0, 0}, {1, 1});
            else AddSlice(out, rect, uv, corners[origin], (90.0f - 90.0f * origin) * degree, amount * kPi * 0.5f);
            break;
        }
        case engine::FillMethod::Radial180: {
            // Origins: bottom, left, top, right edge.
            const glm::vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            if (amount >= 1.0f) AddQuad(out, rect, uv, {0, 0}, {1, 1});
            else AddSlice(out, rect, uv, centres[origin], (180.0f - 90.0f * origin) * degree, amount * kPi);
            break;
        }
        case engine::FillMethod::Radial360:
            // Origins: bottom, right, top, left.
            if (amount >= 1.0f) AddQuad(out, rect, uv, {0, 0}, {1, 1});
            else AddSlice(out, rect, uv, {0.5f, 0.5f}, (-90.0f + 90.0f * origin) * degree, amount * 2.0f * kPi);
            break;
    }
    return out;
}

UiRect FitAspect(UiRect rect, float aspect) {
    const glm::vec2 size = rect.max - rect.min;
    if (!(aspect > 0.0f) || size.x <= 0.0f || size.y <= 0.0f) return rect;
    glm::vec2 fitted = size;
    if (size.x / size.y > aspect) fitted.x = size.y * aspect;
    else fitted.y = size.x / aspect;
    const glm::vec2 min = rect.min + (size - fitted) * 0.5f;
    return {min, min + fitted};
}

glm::vec2 AlignedCorner(UiRect rect, glm::vec2 size, engine::TextAnchor alignment) {
    const int index = static_cast<int>(alignment);
    // The arithmetic takes the anchors as rows of three from the upper left: index 5 gives 5 % 3 =
    // 2, so across = 1, and 5 / 3 = 1, so down = 0.5. A block larger than the rectangle makes
    // `room` negative and sticks out on the side away from its alignment.
    const float across = static_cast<float>(index % 3) * 0.5f;           // left, centre, right
    const float down = 1.0f - static_cast<float>(index / 3) * 0.5f;      // upper, middle, lower
    const glm::vec2 room = rect.max - rect.min - size;
    return rect.min + glm::vec2(room.x * across, room.y * down);
}

int HorizontalAlignment(engine::TextAnchor alignment) {
    return static_cast<int>(alignment) % 3 - 1;
}

}  // namespace app::window
