/*
 * Checks the two-dimensional noise function behind flickering lights: its range, smoothness,
 * repeatability, values at whole coordinates and answer to non-finite input. The function is
 * called directly with plain numbers, so no scene or frame is needed.
 */
#include "game/ambience/perlin_noise.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(PerlinNoiseTest, StaysWithinZeroToOneEverywhere) {
    float low = 1.0f, high = 0.0f;
    for (float y : {0.0f, 3.7f, 1234.56f, 64999.9f})
        for (int i = 0; i < 4000; ++i) {
            // Walks from -500 to about 980, so negative coordinates and many cells are covered;
            // the step of 0.37 lands at varying places inside them.
            const float x = -500.0f + 0.37f * static_cast<float>(i);
            const float v = PerlinNoise::Sample(x, y);
            ASSERT_GE(v, 0.0f) << x << ", " << y;
            ASSERT_LE(v, 1.0f) << x << ", " << y;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // Uses a good part of the range rather than hugging the middle.
    EXPECT_LT(low, 0.25f);
    EXPECT_GT(high, 0.75f);
}

TEST(PerlinNoiseTest, IsContinuousAcrossCellBorders) {
    // A change below 0.01 over 0.001 allows a slope of up to 10 per unit, but a jump at a cell
    // border would exceed it.
    constexpr float kStep = 0.001f;
    for (float y : {0.0f, 0.5f, 17.25f, 40000.0f})
        for (int i = 0; i < 3000; ++i) {
            // Moves 0.037 at a time from -3 to about 108, crossing whole numbers on both sides of
            // zero.
            const float x = -3.0f + 0.0037f * static_cast<float>(i) * 10.0f;
            const float a = PerlinNoise::Sample(x, y);
            const float b = PerlinNoise::Sample(x + kStep, y);
            const float c = PerlinNoise::Sample(y, x + kStep);   // along the other axis too
            const float d = PerlinNoise::Sample(y, x);
            ASSERT_LT(std::abs(a - b), 0.01f) << x << ", " << y;
            ASSERT_LT(std::abs(c - d), 0.01f) << y << ", " << x;
        }
}

TEST(PerlinNoiseTest, TheSamePointGivesTheSameValueAndLatticePointsTheMiddle) {
    EXPECT_EQ(PerlinNoise::Sample(12.34f, 56.78f), PerlinNoise::Sample(12.34f, 56.78f));
    // Swapping the coordinates must give another value: the noise is not mirrored about the
    // diagonal.
    EXPECT_NE(PerlinNoise::Sample(12.34f, 56.78f), PerlinNoise::Sample(56.78f, 12.34f));
    // Gradient noise is zero where both coordinates are whole, which becomes 0.5 once mapped to
    // 0..1. The -7 covers rounding down below zero.
    for (float p : {0.0f, 1.0f, -7.0f, 300.0f})
        EXPECT_FLOAT_EQ(PerlinNoise::Sample(p, 2.0f), 0.5f) << p;
}

TEST(PerlinNoiseTest, SeparateRowsFlickerDifferently) {
    // Two fires at different rows of the noise follow different curves over the same seconds.
    int differing = 0;
    for (int i = 0; i < 50; ++i) {
        // Time is the second coordinate and the row the first; the samples run from 0.13 to 9.93,
        // and more than half must differ by over 0.05.
        const float t = 0.13f + 0.2f * static_cast<float>(i);
        if (std::abs(PerlinNoise::Sample(1041.7f, t) - PerlinNoise::Sample(52233.2f, t)) > 0.05f) ++differing;
    }
    EXPECT_GT(differing, 25);
}

// NaN and infinity lie in no cell of the lattice, so the result must be exactly 0.5 whichever
// coordinate is affected, rather than a NaN passed on to the caller.
TEST(PerlinNoiseTest, NonFiniteInputGivesTheMiddle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(PerlinNoise::Sample(nan, 1.0f), 0.5f);
    EXPECT_EQ(PerlinNoise::Sample(1.0f, inf), 0.5f);
    EXPECT_EQ(PerlinNoise::Sample(-inf, nan), 0.5f);
}

}  // namespace
}  // namespace game
