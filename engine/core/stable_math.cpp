#include "engine/core/stable_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::stable {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2.0;
// pi/2 split in two for the range reduction, so that k * kHalfPiHigh is exact for the k a
// float argument gives (below 2^21 quarter turns).
constexpr double kHalfPiHigh = 1.5707963267341256141662597656;   // 33 bits of pi/2
constexpr double kHalfPiLow = 6.07710050650619224932e-11;        // pi/2 - kHalfPiHigh

// Once a term can no longer move the sum (in either direction), no later one can: every
// series below is summed from terms that never grow in size, and rounding is monotone, so a
// term smaller still also leaves the sum as it is. Stopping there gives the same bits as
// summing every term, for less work on small arguments.
bool Negligible(double sum, double term) {
    const double size = std::fabs(term);
    return sum + size == sum && sum - size == sum;
}

// Taylor series on |r| <= pi/4, to well past double precision at the edge. The terms shrink
// for |r| <= 1 (each is the last times r^2 / 6 or less); only the garbage a huge argument
// reduces to lies outside, and sums every term as it always did.
double SinSeries(double r) {
    const double r2 = r * r;
    const bool shrinking = r2 <= 1.0;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 11; ++n) {
        term *= -r2 / static_cast<double>((2 * n) * (2 * n + 1));
        if (shrinking && Negligible(sum, term)) break;
        sum += term;
    }
    return sum;
}

double CosSeries(double r) {
    const double r2 = r * r;
    const bool shrinking = r2 <= 1.0;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 11; ++n) {
        term *= -r2 / static_cast<double>((2 * n - 1) * (2 * n));
        if (shrinking && Negligible(sum, term)) break;
        sum += term;
    }
    return sum;
}

// A float argument reduced to |r| <= pi/4 and its quarter turn `quadrant` (0..3).
struct Reduced {
    double r;
    long quadrant;
};

Reduced Reduce(float radians) {
    const double x = radians;
    const double k = std::nearbyint(x / kHalfPi);
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    return {r, static_cast<long>(std::fmod(k, 4.0) + 4.0) % 4};
}

// Each works out only the series its quarter turn needs.
double SineOf(const Reduced& a) {
    switch (a.quadrant) {
        case 0: return SinSeries(a.r);
        case 1: return CosSeries(a.r);
        case 2: return -SinSeries(a.r);
        default: return -CosSeries(a.r);
    }
}

double CosineOf(const Reduced& a) {
    switch (a.quadrant) {
        case 0: return CosSeries(a.r);
        case 1: return -SinSeries(a.r);
        case 2: return -CosSeries(a.r);
        default: return SinSeries(a.r);
    }
}

// atan of 0 <= t <= 1: halved three times (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) to below
// 0.1, where the series converges fast.
constexpr int kAtanHalvings = 3;
constexpr int kAtanTerms = 9;   // past t, up to t^19 / 19
double HalfAngle(double t) { return t / (1.0 + std::sqrt(1.0 + t * t)); }

// atan of the halved t, times 8. t is at most tan(pi / 32): the terms shrink (see Negligible).
double AtanOfHalved(double t) {
    const double t2 = t * t;
    double power = t;
    double sum = t;
    for (int n = 1; n <= kAtanTerms; ++n) {
        power *= -t2;
        const double term = power / static_cast<double>(2 * n + 1);
        if (Negligible(sum, term)) break;
        sum += term;
    }
    return 8.0 * sum;
}

double AtanUnit(double t) {
    for (int i = 0; i < kAtanHalvings; ++i) t = HalfAngle(t);
    return AtanOfHalved(t);
}

// Atan2 in parts, so that a batch can run each over all its pairs in turn. The pairs with a
// NaN, a zero or an infinity have their value at once (true); the others are reduced to the
// octant's ratio 0 < t <= 1, whose atan FromOctant turns into the angle.
struct Octant {
    double t = 0.0;
    bool swapped = false;   // t is x / y
    bool negativeX = false;
    bool negativeY = false;
};

bool Atan2Special(float y, float x, float& result) {
    if (std::isnan(x) || std::isnan(y)) {
        result = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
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
        return false;
    }
    result = static_cast<float>(std::signbit(y) ? -angle : angle);
    return true;
}

Octant OctantOf(float y, float x) {
    const double ay = std::fabs(static_cast<double>(y));
    const double ax = std::fabs(static_cast<double>(x));
    Octant o;
    o.swapped = !(ay <= ax);
    o.t = o.swapped ? ax / ay : ay / ax;
    o.negativeX = std::signbit(x);
    o.negativeY = std::signbit(y);
    return o;
}

float FromOctant(const Octant& o, double atanOfT) {
    const double a = o.swapped ? kHalfPi - atanOfT : atanOfT;
    const double angle = o.negativeX ? kPi - a : a;
    return static_cast<float>(o.negativeY ? -angle : angle);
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
    return static_cast<float>(SineOf(Reduce(radians)));
}

float Cos(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(CosineOf(Reduce(radians)));
}

float Tan(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    if (radians == 0.0f) return radians;
    const Reduced a = Reduce(radians);
    return static_cast<float>(SineOf(a) / CosineOf(a));
}

float Atan(float x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return static_cast<float>(std::signbit(x) ? -kHalfPi : kHalfPi);
    if (x == 0.0f) return x;
    return static_cast<float>(AtanDouble(x));
}

float Atan2(float y, float x) {
    float result = 0.0f;
    if (Atan2Special(y, x, result)) return result;
    const Octant o = OctantOf(y, x);
    return FromOctant(o, AtanUnit(o.t));
}

// Pairs in groups: one step of every pair's long chain of square roots and divisions after
// the other, so that the CPU works on the group's independent chains side by side.
void Atan2(const float* y, const float* x, float* angles, std::size_t count) {
    constexpr std::size_t kGroup = 16;
    for (std::size_t first = 0; first < count; first += kGroup) {
        const std::size_t n = std::min(kGroup, count - first);
        Octant octants[kGroup];
        bool done[kGroup];
        double t[kGroup];
        for (std::size_t i = 0; i < n; ++i) {
            done[i] = Atan2Special(y[first + i], x[first + i], angles[first + i]);
            if (!done[i]) octants[i] = OctantOf(y[first + i], x[first + i]);
            t[i] = octants[i].t;   // 0 for the pairs done: harmless below
        }
        for (int h = 0; h < kAtanHalvings; ++h)
            for (std::size_t i = 0; i < n; ++i) t[i] = HalfAngle(t[i]);
        // AtanOfHalved's series to its last term for every pair at once: the same sums (terms
        // past the point where it stops leave them as they are), in steps the CPU can take for
        // two pairs at a time.
        double t2[kGroup], power[kGroup], sum[kGroup];
        for (std::size_t i = 0; i < n; ++i) {
            t2[i] = t[i] * t[i];
            power[i] = t[i];
            sum[i] = t[i];
        }
        for (int k = 1; k <= kAtanTerms; ++k) {
            const double divisor = static_cast<double>(2 * k + 1);
            for (std::size_t i = 0; i < n; ++i) {
                power[i] *= -t2[i];
                sum[i] += power[i] / divisor;
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            if (!done[i]) angles[first + i] = FromOctant(octants[i], 8.0 * sum[i]);
    }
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

// Sin and Cos of the half angle from one reduction.
glm::quat AngleAxis(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    float s = std::numeric_limits<float>::quiet_NaN();
    float c = s;
    if (std::isfinite(half)) {
        const Reduced a = Reduce(half);
        s = half == 0.0f ? half : static_cast<float>(SineOf(a));
        c = static_cast<float>(CosineOf(a));
    }
    return glm::quat(c, axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace engine::stable
