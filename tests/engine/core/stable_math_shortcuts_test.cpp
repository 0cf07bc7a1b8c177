// The trigonometry's shortcuts (series stopped once their terms no longer count, one range
// reduction for a sine and cosine together) must give the very bits of summing every term:
// here against that plain form, kept as it was, over a table of every kind of float.
#include "engine/core/stable_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace engine::stable {
namespace {

namespace plain {
namespace {


constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2.0;
// pi/2 split in two for the range reduction, so that k * kHalfPiHigh is exact for the k a
// float argument gives (below 2^21 quarter turns).
constexpr double kHalfPiHigh = 1.5707963267341256141662597656;   // 33 bits of pi/2
constexpr double kHalfPiLow = 6.07710050650619224932e-11;        // pi/2 - kHalfPiHigh

// Taylor series on |r| <= pi/4, to well past double precision at the edge.
double SinSeries(double r) {
    const double r2 = r * r;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 11; ++n) {
        term *= -r2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double CosSeries(double r) {
    const double r2 = r * r;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 11; ++n) {
        term *= -r2 / static_cast<double>((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// sin and cos of a float argument, reduced to a quarter turn `quadrant` (0..3) and |r| <= pi/4.
void SinCos(float radians, double& sine, double& cosine) {
    const double x = radians;
    const double k = std::nearbyint(x / kHalfPi);
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const double s = SinSeries(r);
    const double c = CosSeries(r);
    const long quadrant = static_cast<long>(std::fmod(k, 4.0) + 4.0) % 4;
    switch (quadrant) {
        case 0: sine = s; cosine = c; break;
        case 1: sine = c; cosine = -s; break;
        case 2: sine = -s; cosine = -c; break;
        default: sine = -c; cosine = s; break;
    }
}

// atan of 0 <= t <= 1: halved three times (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) to below
// 0.1, where the series converges fast.
double AtanUnit(double t) {
    for (int i = 0; i < 3; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double power = t;
    double sum = t;
    for (int n = 1; n <= 9; ++n) {
        power *= -t2;
        sum += power / static_cast<double>(2 * n + 1);
    }
    return 8.0 * sum;
}

double AtanDouble(double x) {
    const double a = std::fabs(x);
    const double angle = a <= 1.0 ? AtanUnit(a) : kHalfPi - AtanUnit(1.0 / a);
    return std::signbit(x) ? -angle : angle;
}

}  // namespace

float Sin(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    if (radians == 0.0f) return radians;   // keeps the sign of zero
    double s = 0.0, c = 0.0;
    SinCos(radians, s, c);
    return static_cast<float>(s);
}

float Cos(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    double s = 0.0, c = 0.0;
    SinCos(radians, s, c);
    return static_cast<float>(c);
}

float Tan(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    if (radians == 0.0f) return radians;
    double s = 0.0, c = 0.0;
    SinCos(radians, s, c);
    return static_cast<float>(s / c);
}

float Atan(float x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return static_cast<float>(std::signbit(x) ? -kHalfPi : kHalfPi);
    if (x == 0.0f) return x;
    return static_cast<float>(AtanDouble(x));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    const bool negativeY = std::signbit(y);
    const bool negativeX = std::signbit(x);
    double angle = 0.0;
    if (y == 0.0f) {
        angle = negativeX ? kPi : 0.0;
    } else if (x == 0.0f) {
        angle = kHalfPi;
    } else if (std::isinf(x) || std::isinf(y)) {
        if (std::isinf(x) && std::isinf(y))
            angle = negativeX ? 3.0 * kPi / 4.0 : kPi / 4.0;
        else if (std::isinf(x))
            angle = negativeX ? kPi : 0.0;
        else
            angle = kHalfPi;
    } else {
        const double ay = std::fabs(static_cast<double>(y));
        const double ax = std::fabs(static_cast<double>(x));
        const double a = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
        angle = negativeX ? kPi - a : a;
    }
    return static_cast<float>(negativeY ? -angle : angle);
}

float Asin(float x) {
    if (std::isnan(x) || x < -1.0f || x > 1.0f) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f) return x;
    const double d = x;
    const double rest = std::sqrt((1.0 - d) * (1.0 + d));
    const double a = rest == 0.0 ? kHalfPi : AtanDouble(d / rest);
    return static_cast<float>(rest == 0.0 && d < 0.0 ? -a : a);
}

float Acos(float x) {
    if (std::isnan(x) || x < -1.0f || x > 1.0f) return std::numeric_limits<float>::quiet_NaN();
    const double d = x;
    const double rest = std::sqrt((1.0 - d) * (1.0 + d));
    if (d == 0.0) return static_cast<float>(kHalfPi);
    const double a = AtanDouble(rest / std::fabs(d));
    return static_cast<float>(d > 0.0 ? a : kPi - a);
}

glm::quat AngleAxis(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    const float s = Sin(half);
    return glm::quat(Cos(half), axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace plain

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Signed zeros, infinities, NaN, the smallest subnormals and the largest floats, every power
// of two, a dense sweep of the angles the game turns by, the edges of the quarter turns, and
// a spread of bit patterns over the whole float range.
std::vector<float> Inputs() {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {0.0f, -0.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(), 1.0f, -1.0f};
    for (int e = -149; e <= 127; ++e)
        for (float sign : {1.0f, -1.0f}) {
            const float p = std::ldexp(sign, e);
            values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, 2.0f * p)});
        }
    for (int i = -20000; i <= 20000; ++i) values.push_back(static_cast<float>(i) * 0.00031f);
    for (int q = -16; q <= 16; ++q) {
        const float edge = static_cast<float>(q) * 0.78539816f;
        for (int step = -3; step <= 3; ++step) {
            float v = edge;
            for (int k = 0; k < (step < 0 ? -step : step); ++k) v = std::nextafter(v, step < 0 ? -inf : inf);
            values.push_back(v);
        }
    }
    std::uint32_t bits = 0x9e3779b9u;
    for (int i = 0; i < 60000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        values.push_back(FromBits(bits));
    }
    return values;
}

// Equal as bits, except that any NaN matches any NaN.
void ExpectSame(float ours, float plainValue, const char* what, float a, float b = 0.0f) {
    if (std::isnan(plainValue)) {
        EXPECT_TRUE(std::isnan(ours)) << what << "(" << a << ", " << b << ")";
        return;
    }
    EXPECT_EQ(Bits(ours), Bits(plainValue)) << what << "(" << a << ", " << b << "): " << ours << " vs " << plainValue;
}

TEST(StableMathShortcutsTest, EveryFunctionGivesThePlainSeriesBits) {
    const std::vector<float> inputs = Inputs();
    const glm::vec3 axis(0.0f, 1.0f, 0.0f);
    for (const float a : inputs) {
        ExpectSame(Sin(a), plain::Sin(a), "Sin", a);
        ExpectSame(Cos(a), plain::Cos(a), "Cos", a);
        ExpectSame(Tan(a), plain::Tan(a), "Tan", a);
        ExpectSame(Atan(a), plain::Atan(a), "Atan", a);
        ExpectSame(Asin(a), plain::Asin(a), "Asin", a);
        ExpectSame(Acos(a), plain::Acos(a), "Acos", a);
        const glm::quat ours = AngleAxis(a, axis);
        const glm::quat theirs = plain::AngleAxis(a, axis);
        for (int i = 0; i < 4; ++i) ExpectSame(ours[i], theirs[i], "AngleAxis", a);
        if (HasFailure()) return;   // one input's report, not thousands
    }
    // Inside -1 .. 1, where Asin and Acos have values, densely.
    for (int i = -100000; i <= 100000; ++i) {
        const float u = static_cast<float>(i) / 100000.0f;
        ExpectSame(Asin(u), plain::Asin(u), "Asin", u);
        ExpectSame(Acos(u), plain::Acos(u), "Acos", u);
    }
}

TEST(StableMathShortcutsTest, Atan2GivesThePlainSeriesBitsForEveryPairOfKinds) {
    const std::vector<float> inputs = Inputs();
    // Every special and power of two against every other, then the rest paired off.
    const size_t specials = 12 + 277 * 6;
    for (size_t i = 0; i < specials; ++i)
        for (size_t j = 0; j < specials; ++j) {
            const float y = inputs[i], x = inputs[j];
            ExpectSame(Atan2(y, x), plain::Atan2(y, x), "Atan2", y, x);
            if (HasFailure()) return;
        }
    for (size_t i = 0; i + 1 < inputs.size(); ++i) {
        const float y = inputs[i], x = inputs[(i * 7919) % inputs.size()];
        ExpectSame(Atan2(y, x), plain::Atan2(y, x), "Atan2", y, x);
        ExpectSame(Atan2(x, y), plain::Atan2(x, y), "Atan2", x, y);
        if (HasFailure()) return;
    }
}

// The batch against one pair at a time, over counts around its group size and the table.
TEST(StableMathShortcutsTest, Atan2OfManyPairsGivesTheBitsOfEachPairAlone) {
    const std::vector<float> inputs = Inputs();
    std::vector<float> ys, xs;
    for (size_t i = 0; i < inputs.size(); ++i) {
        ys.push_back(inputs[i]);
        xs.push_back(inputs[(i * 7919 + 13) % inputs.size()]);
    }
    for (const size_t count : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{33}, ys.size()}) {
        std::vector<float> angles(count + 1, 123.0f);   // one past the end: left alone
        Atan2(ys.data(), xs.data(), angles.data(), count);
        for (size_t i = 0; i < count; ++i) {
            ExpectSame(angles[i], Atan2(ys[i], xs[i]), "batch Atan2", ys[i], xs[i]);
            if (HasFailure()) return;
        }
        EXPECT_EQ(angles[count], 123.0f) << count;
    }
}

}  // namespace
}  // namespace engine::stable
