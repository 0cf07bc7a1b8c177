/*
 * Draws integers, reals and points in the unit disc from one process-wide generator, so the same
 * seed and the same order of calls give the same results. Both Range overloads serve their test
 * queue first and turn to the generator when it is empty. insideUnitCircle reads the generator
 * directly, past the queues.
 */
#include "engine/core/random.h"

#include <cmath>
#include <deque>

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: fast, and the same sequence on every platform, so a
// seed and an input script replay a battle exactly.
struct Generator {
    std::uint64_t s[4];

    void Seed(std::uint64_t seed) {
        for (auto& word : s) {
            // The four words come from four different mixed steps, so at most one can be zero; an
            // all-zero state would make Next return 0 for ever.
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

struct State {
    Generator generator;
    std::deque<int> ints;
    std::deque<float> floats;
    State() { generator.Seed(0); }
};

State& state() {
    static State instance;
    return instance;
}

// A real in [0, 1] with both ends reachable: 24 bits over 2^24 - 1.
float UnitInclusive() {
    constexpr float kSteps = 16777215.0f;
    return static_cast<float>(state().generator.Next() >> 40) / kSteps;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { state().generator.Seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    auto& st = state();
    if (!st.ints.empty()) {
        int queued = st.ints.front();
        st.ints.pop_front();
        return queued;
    }
    // An empty range returns without a draw, so it does not advance the generator.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits before subtracting, as the full int range would overflow. Range(-3, 4)
    // has span 7, and a pick of 6 gives 3.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // The modulo bias is below 2^-32 for any int span: invisible in play.
    const std::uint64_t pick = st.generator.Next() % span;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::Range(float minInclusive, float maxInclusive) {
    auto& st = state();
    if (!st.floats.empty()) {
        float queued = st.floats.front();
        st.floats.pop_front();
        return queued;
    }
    return minInclusive + (maxInclusive - minInclusive) * UnitInclusive();
}

float Random::value() { return Range(0.0f, 1.0f); }

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p{UnitInclusive() * 2.0f - 1.0f, UnitInclusive() * 2.0f - 1.0f};
        // Points in the square's corners are drawn again, which keeps the disc uniform; the number
        // of draws per call therefore varies.
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

void Random::QueueInt(int value) { state().ints.push_back(value); }
void Random::QueueFloat(float value) { state().floats.push_back(value); }
void Random::ClearQueues() {
    state().ints.clear();
    state().floats.clear();
}

}  // namespace engine
