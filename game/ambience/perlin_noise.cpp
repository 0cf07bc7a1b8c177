#include "game/ambience/perlin_noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

constexpr int kLattice = 256;

// A fixed shuffle of 0 .. 255, doubled so that lookups of a lattice index plus one need no wrap.
// Built once from a fixed seed: the pattern is the same in every run and on every machine.
const std::array<std::uint8_t, 2 * kLattice>& Permutation() {
    static const std::array<std::uint8_t, 2 * kLattice> table = [] {
        std::array<std::uint8_t, kLattice> p{};
        for (int i = 0; i < kLattice; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        std::uint32_t state = 0x2545F491u;
        for (int i = kLattice - 1; i > 0; --i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const auto j = static_cast<std::size_t>(state % static_cast<std::uint32_t>(i + 1));
            std::swap(p[static_cast<std::size_t>(i)], p[j]);
        }
        std::array<std::uint8_t, 2 * kLattice> doubled{};
        for (std::size_t i = 0; i < doubled.size(); ++i) doubled[i] = p[i % kLattice];
        return doubled;
    }();
    return table;
}

// Eight unit gradients, evenly around the circle.
constexpr double kDiagonal = 0.70710678118654752;
constexpr std::array<std::array<double, 2>, 8> kGradients{{{1.0, 0.0},
                                                           {-1.0, 0.0},
                                                           {0.0, 1.0},
                                                           {0.0, -1.0},
                                                           {kDiagonal, kDiagonal},
                                                           {-kDiagonal, kDiagonal},
                                                           {kDiagonal, -kDiagonal},
                                                           {-kDiagonal, -kDiagonal}}};

// With unit gradients the raw 2D value stays within +-sqrt(1/2); this maps it onto 0 .. 1.
constexpr double kRawHalfRange = 0.70710678118654752;

double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double Corner(int hash, double dx, double dy) {
    const auto& g = kGradients[static_cast<std::size_t>(hash & 7)];
    return g[0] * dx + g[1] * dy;
}

int Wrap(double floorValue) {
    // fmod keeps huge coordinates exact enough and negative ones on the lattice.
    double m = std::fmod(floorValue, static_cast<double>(kLattice));
    if (m < 0.0) m += kLattice;
    return static_cast<int>(m) & (kLattice - 1);
}

}  // namespace

float PerlinNoise::Sample(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& perm = Permutation();
    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    const double dx = static_cast<double>(x) - fx;
    const double dy = static_cast<double>(y) - fy;
    const int xi = Wrap(fx);
    const int yi = Wrap(fy);

    auto hash = [&](int i, int j) {
        return perm[static_cast<std::size_t>(perm[static_cast<std::size_t>(i)] + j)];
    };
    const double n00 = Corner(hash(xi, yi), dx, dy);
    const double n10 = Corner(hash(xi + 1, yi), dx - 1.0, dy);
    const double n01 = Corner(hash(xi, yi + 1), dx, dy - 1.0);
    const double n11 = Corner(hash(xi + 1, yi + 1), dx - 1.0, dy - 1.0);

    const double u = Fade(dx);
    const double v = Fade(dy);
    const double bottom = n00 + u * (n10 - n00);
    const double top = n01 + u * (n11 - n01);
    const double raw = bottom + v * (top - bottom);
    return static_cast<float>(std::clamp(0.5 + 0.5 * raw / kRawHalfRange, 0.0, 1.0));
}

}  // namespace game
