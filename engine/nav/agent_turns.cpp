/*
 * Each turn compares two headings, where the transform faces and where the velocity points, and
 * rotates by the limited difference. TurnNow does so at once; Queue stores both directions and
 * leaves the angles and the write to Flush. Queued transforms must therefore stay alive until
 * then.
 */
#include "engine/nav/agent_turns.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/stable_math.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

glm::vec3 Forward(const glm::quat& rotation) { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }

// `rotation` turned from the heading `current` towards `wanted` (radians), by at most maxTurn.
glm::quat Turned(const glm::quat& rotation, float current, float wanted, float maxTurn) {
    // The remainder picks the shorter way round: from 3.0 to -3.0, the difference -6.0 becomes
    // about +0.28.
    float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    turn = std::clamp(turn, -maxTurn, maxTurn);
    return stable::AngleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)) * rotation;
}

}  // namespace

void AgentTurns::TurnNow(Transform& transform, glm::vec2 flatVelocity, float maxTurnRadians) {
    const glm::quat rotation = transform.rotation();
    const glm::vec3 forward = Forward(rotation);
    const float current = stable::Atan2(forward.x, forward.z);
    const float wanted = stable::Atan2(flatVelocity.x, flatVelocity.y);
    transform.SetRotation(Turned(rotation, current, wanted, maxTurnRadians));
}

void AgentTurns::Queue(Transform& root, glm::vec2 flatVelocity, float maxTurnRadians) {
    // A root already queued is flushed first, since the heading read below must include its
    // earlier turn.
    if (_count == kGroup || std::find(_transforms, _transforms + _count, &root) != _transforms + _count) Flush();
    // A root's rotation() is its local rotation.
    const glm::vec3 forward = Forward(root.localRotation);
    _transforms[_count] = &root;
    _y[2 * _count] = forward.x;
    _x[2 * _count] = forward.z;
    _y[2 * _count + 1] = flatVelocity.x;
    _x[2 * _count + 1] = flatVelocity.y;
    _maxTurn[_count] = maxTurnRadians;
    ++_count;
}

void AgentTurns::Flush() {
    if (_count == 0) return;
    float angles[2 * kGroup];
    stable::Atan2(_y, _x, angles, static_cast<std::size_t>(2 * _count));
    for (int i = 0; i < _count; ++i) {
        Transform& root = *_transforms[i];
        // The heading dates from Queue but the rotation is read now, so nothing else may rotate
        // the root in between.
        root.SetRotation(Turned(root.localRotation, angles[2 * i], angles[2 * i + 1], _maxTurn[i]));
    }
    _count = 0;
}

}  // namespace engine
