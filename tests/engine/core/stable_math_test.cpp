/*
 * Compares the engine's stable math functions with the C library and glm, then with a recorded
 * result of their own. Closeness to the libraries is judged with a small tolerance, and special
 * inputs must also give the right sign or NaN. Sameness across CPUs is judged to the bit, by
 * hashing a long fixed sequence of results into one number.
 */
#include "engine/core/stable_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace engine::stable {
namespace {

// Within one float step of the C library's value, which is itself within about one.
void ExpectClose(float ours, float library, const char* what, float input) {
    // The gap to the next larger float at this size. At 1.0 it is about 1.19e-7, so a result there
    // may be off by about 2.4e-7.
    const float step = std::nextafter(std::fabs(library), std::numeric_limits<float>::infinity()) - std::fabs(library);
    // For a library value of 0 the step is the smallest denormal, so the added 1e-30 sets the
    // limit there.
    EXPECT_LE(std::fabs(ours - library), 2.0f * step + 1e-30f) << what << "(" << input << "): " << ours << " vs " << library;
}

TEST(StableMathTest, AgreesWithTheCLibraryToAFloatStepOverTheRangesTheGameUses) {
    for (int i = -4000; i <= 4000; ++i) {
        const float a = static_cast<float>(i) * 0.00625f;   // -25 .. 25 radians
        ExpectClose(Sin(a), std::sin(a), "Sin", a);
        ExpectClose(Cos(a), std::cos(a), "Cos", a);
        // Close to a pole the tangent is so steep that a tiny error in the angle can grow past the
        // tolerance.
        if (std::fabs(std::cos(a)) > 1e-3f) ExpectClose(Tan(a), std::tan(a), "Tan", a);
        ExpectClose(Atan(a), std::atan(a), "Atan", a);
        // The remainder keeps the sign of i, so b runs from -30 to 10. For i = 200, 7400 % 4001 is
        // 3399 and b is 6.995.
        const float b = static_cast<float>((i * 37) % 4001) * 0.005f - 10.0f;
        ExpectClose(Atan2(a, b), std::atan2(a, b), "Atan2", a);
        const float u = static_cast<float>(i) / 4000.0f;   // -1 .. 1
        ExpectClose(Asin(u), std::asin(u), "Asin", u);
        ExpectClose(Acos(u), std::acos(u), "Acos", u);
    }
}

TEST(StableMathTest, ZerosInfinitiesAndOutOfRangeInputsFollowTheCLibrary) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float y, x;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-0.0f, 1.0f}, Case{0.0f, -1.0f}, Case{-0.0f, -1.0f},
                         Case{0.0f, -0.0f}, Case{-0.0f, -0.0f}, Case{1.0f, 0.0f}, Case{-1.0f, -0.0f},
                         Case{inf, inf}, Case{-inf, -inf}, Case{1.0f, -inf}, Case{-1.0f, inf}, Case{inf, 3.0f}}) {
        const float ours = Atan2(c.y, c.x);
        const float library = std::atan2(c.y, c.x);
        EXPECT_FLOAT_EQ(ours, library) << c.y << ", " << c.x;
        // EXPECT_FLOAT_EQ takes 0.0 and -0.0 as equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(ours), std::signbit(library)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(Atan2(std::nanf(""), 1.0f)));
    EXPECT_TRUE(std::isnan(Asin(1.5f)));
    EXPECT_TRUE(std::isnan(Acos(-1.01f)));
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_FLOAT_EQ(Asin(1.0f), std::asin(1.0f));
    EXPECT_FLOAT_EQ(Asin(-1.0f), std::asin(-1.0f));
    EXPECT_FLOAT_EQ(Acos(-1.0f), std::acos(-1.0f));
    EXPECT_TRUE(std::signbit(Sin(-0.0f)));
}

TEST(StableMathTest, AngleAxisTurnsLikeGlm) {
    const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f));
    for (float angle : {-3.0f, -0.5f, 0.0f, 0.25f, 1.5f, 6.0f}) {
        const glm::quat ours = AngleAxis(angle, axis);
        const glm::quat theirs = glm::angleAxis(angle, axis);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-6f) << angle;
    }
}

// The point of these functions: the same bits on every CPU. This fingerprint of many results
// was taken on x86-64; the arm64 build's tests (scripts/cross-arm64) must reach it too.
TEST(StableMathTest, GiveTheSameBitsOnEveryCpu) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        // Each value is folded into the hash of those before it, so reordering the mix calls
        // changes the result. The unsigned product wraps modulo 2^64.
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (int i = -20000; i <= 20000; ++i) {
        const float a = static_cast<float>(i) * 0.0123f;
        const float b = static_cast<float>((i * 7919) % 20011) * 0.0071f;
        mix(Sin(a));
        mix(Cos(a));
        mix(Tan(a));
        mix(Atan(a));
        mix(Atan2(a, b));
        mix(Asin(static_cast<float>(i) / 20000.0f));
        mix(Acos(static_cast<float>(i) / 20000.0f));
    }
    EXPECT_EQ(hash, 12074237929074504536ull) << hash;
}

}  // namespace
}  // namespace engine::stable
