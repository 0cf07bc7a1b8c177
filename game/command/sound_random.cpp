/*
 * Serves sound draws from one function-local state shared by all callers and built on first use.
 * Integer and float draws each look in their own queue first; a queued value leaves the
 * generator's word untouched.
 */
#include "game/command/sound_random.h"

#include <cstdint>
#include <deque>

namespace game {
namespace {

// splitmix64: small, fast and good enough for picking variants; never seeded from the battle.
struct State {
    std::uint64_t word = 0x5EED5A17D0A11CE5ull;
    std::deque<int> ints;
    std::deque<float> floats;

    std::uint64_t Next() {
        word += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = word;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

State& state() {
    static State instance;
    return instance;
}

}  // namespace

int SoundRandom::Range(int minInclusive, int maxExclusive) {
    State& st = state();
    if (!st.ints.empty()) {
        const int queued = st.ints.front();
        st.ints.pop_front();
        return queued;
    }
    // Returning here also keeps the modulo below from dividing by zero.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as a full int range would overflow. Range(2, 5) has span 3, so
    // remainders 0 to 2 give 2 to 4.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(st.Next() % span));
}

float SoundRandom::value() {
    State& st = state();
    if (!st.floats.empty()) {
        const float queued = st.floats.front();
        st.floats.pop_front();
        return queued;
    }
    constexpr float kSteps = 16777215.0f;  // 24 bits: both ends reachable
    return static_cast<float>(st.Next() >> 40) / kSteps;
}

float SoundRandom::Pitch(float spread) {
    // Spread 0.1 turns draws of 0, 0.5 and 1 into 0.9, 1 and 1.1.
    return 1.0f - spread + 2.0f * spread * value();
}

void SoundRandom::QueueInt(int value) { state().ints.push_back(value); }
void SoundRandom::QueueFloat(float value) { state().floats.push_back(value); }
void SoundRandom::ClearQueues() {
    state().ints.clear();
    state().floats.clear();
}

}  // namespace game
