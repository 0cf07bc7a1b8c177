/*
 * Checks the shapes the interface is drawn from: partly filled pictures, placed text blocks, rects
 * fitted to a ratio and bordered pictures cut into slices. FilledRect and SlicedRect return flat
 * lists of points, three to a triangle, so the tests measure total area or look at single points
 * and do not depend on how a shape is split. Coordinates grow to the right and upwards.
 */
#include "app/window/ui_geometry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace app::window {
namespace {

// Sums half the absolute cross product of each triple, so winding does not matter. Overlapping
// triangles count twice instead of cancelling out, and an empty list gives 0.
float Area(const std::vector<UiPoint>& triangles) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// With sides of 1, a filled area is directly the filled fraction.
const UiRect kSquare{{0, 0}, {1, 1}};

TEST(UiGeometry, FilledAreasFollowTheAmount) {
    struct Case {
        engine::FillMethod method;
        int origin;
        float amount;
        float area;  // of the unit square
    };
    // For Radial360 on a square, area equals amount only at multiples of one eighth, where the
    // edge of the sweep meets a corner or the middle of a side. A sixteenth, 22.5 degrees, would
    // cover about 0.052 and not 0.0625.
    const Case cases[] = {
        {engine::FillMethod::Horizontal, 0, 0.3f, 0.3f},
        {engine::FillMethod::Horizontal, 1, 0.3f, 0.3f},
        {engine::FillMethod::Vertical, 0, 0.75f, 0.75f},
        {engine::FillMethod::Radial360, 0, 0.125f, 0.125f},  // down to the bottom-left corner
        {engine::FillMethod::Radial360, 0, 0.25f, 0.25f},
        {engine::FillMethod::Radial360, 2, 0.5f, 0.5f},
        {engine::FillMethod::Radial360, 0, 0.875f, 0.875f},
        {engine::FillMethod::Radial180, 0, 0.5f, 0.5f},
        {engine::FillMethod::Radial90, 0, 0.5f, 0.5f},      // the corner's diagonal halves it
        {engine::FillMethod::Radial360, 0, 1.0f, 1.0f},
        {engine::FillMethod::Radial360, 0, 0.0f, 0.0f},
        {engine::FillMethod::Horizontal, 0, 2.0f, 1.0f},    // beyond 1 is full
        {engine::FillMethod::Horizontal, 0, std::nanf(""), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Area(FilledRect(kSquare, kSquare, c.method, c.origin, c.amount)), c.area, 1e-4f)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
}

TEST(UiGeometry, RadialFillSweepsClockwiseFromItsOrigin) {
    // A quarter from the bottom, clockwise, is the bottom-left quarter of the square.
    for (const UiPoint& p : FilledRect(kSquare, kSquare, engine::FillMethod::Radial360, 0, 0.25f)) {
        // Area alone cannot tell one quarter from another, so this pins down the side and the
        // direction. The margin allows for rounding at points on the centre lines.
        EXPECT_LE(p.position.x, 0.5f + 1e-5f);
        EXPECT_LE(p.position.y, 0.5f + 1e-5f);
    }
}

TEST(UiGeometry, TextureCoordinatesFollowThePositions) {
    const UiRect rect{{10, 20}, {30, 60}};
    const UiRect uv{{0.5f, 1.0f}, {1.0f, 0.0f}};  // flipped vertically, as texts are
    for (const UiPoint& p : FilledRect(rect, uv, engine::FillMethod::Radial360, 1, 0.6f)) {
        // Points cut inside the rect must take their share of the texture, or the picture would
        // stretch as it fills. At x = 20, halfway across, u is 0.75.
        EXPECT_NEAR(p.uv.x, 0.5f + (p.position.x - 10.0f) / 20.0f * 0.5f, 1e-5f);
        EXPECT_NEAR(p.uv.y, 1.0f - (p.position.y - 20.0f) / 40.0f, 1e-5f);
    }
}

TEST(UiGeometry, AlignmentPlacesTheBlock) {
    const UiRect rect{{0, 0}, {100, 50}};
    const glm::vec2 size{20, 10};
    struct Case {
        engine::TextAnchor anchor;
        // The block's lower-left corner. Centred, it is ((100 - 20) / 2, (50 - 10) / 2) = (40,
        // 20).
        glm::vec2 corner;
    };
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, {0, 40}},    {engine::TextAnchor::MiddleCenter, {40, 20}},
        {engine::TextAnchor::LowerRight, {80, 0}},   {engine::TextAnchor::UpperRight, {80, 40}},
        {engine::TextAnchor::MiddleLeft, {0, 20}},
    };
    for (const Case& c : cases) {
        const glm::vec2 corner = AlignedCorner(rect, size, c.anchor);
        EXPECT_FLOAT_EQ(corner.x, c.corner.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(corner.y, c.corner.y) << static_cast<int>(c.anchor);
    }
}

TEST(UiGeometry, FitAspectKeepsTheRatioCentred) {
    // The height is the limit here: a ratio of 1 gives a width of 100, and the 100 left over is
    // split into 50 on each side.
    const UiRect fitted = FitAspect({{0, 0}, {200, 100}}, 1.0f);
    EXPECT_FLOAT_EQ(fitted.min.x, 50.0f);
    EXPECT_FLOAT_EQ(fitted.max.x, 150.0f);
    EXPECT_FLOAT_EQ(fitted.max.y, 100.0f);
    const UiRect unchanged = FitAspect({{0, 0}, {200, 100}}, 0.0f);  // no ratio: left as it is
    EXPECT_FLOAT_EQ(unchanged.max.x, 200.0f);
}

TEST(UiGeometry, SlicedCornersKeepTheirSizeAndShrinkTogetherWhenCramped) {
    struct Case {
        UiRect rect;
        float corner;  // expected width of the left column of quads
    };
    const glm::vec4 border{10.0f, 10.0f, 10.0f, 10.0f};
    const glm::vec4 borderUv{0.25f, 0.25f, 0.25f, 0.25f};
    // In the second rect the two borders need 20 of a width of 10, so both are halved to 5.
    for (auto [rect, corner] : {Case{{{0, 0}, {200, 100}}, 10.0f}, Case{{{0, 0}, {10, 100}}, 5.0f}}) {
        const auto points = SlicedRect(rect, kSquare, border, borderUv);
        // A gap between slices would lower the sum and an overlap would raise it.
        EXPECT_NEAR(Area(points), (rect.max.x - rect.min.x) * (rect.max.y - rect.min.y), 1e-3f);
        // Finds the first column line: the smallest x that is not on the left edge.
        float left = rect.max.x;
        for (const UiPoint& p : points)
            if (p.position.x > rect.min.x + 1e-4f) left = std::min(left, p.position.x);
        EXPECT_NEAR(left, corner, 1e-4f) << "width " << rect.max.x;
        // With room for the middle, the corner quads show the texture's corners whole.
        if (rect.max.x > 2.0f * border.x)
            for (const UiPoint& p : points)
                if (std::abs(p.position.x - corner) < 1e-4f) {
                    // The line lies at 10 of 200, a twentieth of the width, yet carries u = 0.25:
                    // the border's share of the texture, not of the rect.
                    EXPECT_NEAR(p.uv.x, 0.25f, 1e-5f);
                }
    }
}

}  // namespace
}  // namespace app::window
