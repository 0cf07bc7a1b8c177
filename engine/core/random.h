// The platform's random draws, one seeded generator per run so that battles replay exactly.
// Range(int a, int b) gives a ... b-1 (a when b <= a); Range(float a, float b) and value may
// give both ends.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();                 // 0 ... 1, both ends included
    static glm::vec2 insideUnitCircle();  // uniform in the unit disc

    // Test hook: the next draws of each kind return these exact values, in order, before the
    // generator is used again. Queued ints are returned as they are, even outside the range.
    static void QueueInt(int value);
    static void QueueFloat(float value);  // serves Range(float, float) and value()
    static void ClearQueues();
};

}  // namespace engine
