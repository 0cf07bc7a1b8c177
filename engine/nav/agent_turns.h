// Turns agents' transforms towards where they walk, at most a given angle per step. Roots are
// turned a group at a time: the group's headings are worked out together (stable::Atan2 over
// many pairs), which the CPU runs much faster than one agent after the other, and every
// transform still gets exactly the rotation that turning it alone would give.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Transform;

class AgentTurns {
public:
    // Turns `transform` now from its heading towards `flatVelocity` (world x, z) by at most
    // maxTurnRadians. Positive turns about +y swing +z towards +x, as atan2(x, z) counts.
    static void TurnNow(Transform& transform, glm::vec2 flatVelocity, float maxTurnRadians);

    // The same turn for a transform without a parent, done at the latest by the next Flush.
    // Until then its rotation must not be read: Flush before touching any transform that could
    // depend on it (a child's world pose, for one). Queuing a transform twice flushes between.
    void Queue(Transform& root, glm::vec2 flatVelocity, float maxTurnRadians);
    void Flush();

private:
    static constexpr int kGroup = 32;
    Transform* _transforms[kGroup] = {};
    // Per queued turn, two Atan2 pairs: the heading now (2i) and the velocity's (2i + 1).
    float _y[2 * kGroup] = {};
    float _x[2 * kGroup] = {};
    float _maxTurn[kGroup] = {};
    int _count = 0;
};

}  // namespace engine
