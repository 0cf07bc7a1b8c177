// Obstacle avoidance by velocity sampling: candidate velocities in rings of directions around
// the desired one are scored by how soon they would run into a neighbour or a wall, how far
// they turn from the desired and the current velocity, and which side they pass a neighbour
// on; the best is refined in finer rings. The scoring of DetourCrowd's adaptive sampling,
// computed here with the game's flags so that it picks the same velocity on every CPU.
#pragma once

#include <DetourObstacleAvoidance.h>

namespace engine {

class VelocitySampler {
public:
    static constexpr int kMaxCircles = 6;
    static constexpr int kMaxSegments = 8;

    void Reset() { _circles = _segments = 0; }
    // A neighbour: its place, radius, velocity and desired velocity. Ignored when full.
    void AddCircle(const float* pos, float radius, const float* vel, const float* desiredVel);
    // A wall from p to q. Ignored when full.
    void AddSegment(const float* p, const float* q);

    // The velocity for an agent at `pos` of `radius`, at most `maxSpeed`, moving at `vel` and
    // wanting `desiredVel`, into `out` (y is 0). Divisions, rings and depth at least 1.
    void SampleAdaptive(const float* pos, float radius, float maxSpeed, const float* vel, const float* desiredVel,
                        float* out, const dtObstacleAvoidanceParams& params);

private:
    struct Circle {
        float pos[3], vel[3], desiredVel[3], radius;
        float towards[3], side[3];   // the direction to it, and the side preferred passing it
        float offset[3], gapSquared;   // its place less the agent's; squared distance less reach
    };
    struct Segment {
        float p[3], q[3];
        float span[3], fromP[3];   // q - p, and the agent's place less p
        bool touching;   // the agent stands on it: only velocities away from it are checked
    };
    void Prepare(const float* pos, float radius, const float* desiredVel);
    // The penalty of a candidate velocity for the agent Prepare was given.
    float Score(const float* candidate, const float* vel, const float* desiredVel, float best,
                const dtObstacleAvoidanceParams& params) const;

    Circle _circle[kMaxCircles];
    Segment _segment[kMaxSegments];
    int _circles = 0, _segments = 0;
    float _invMaxSpeed = 0.0f;
    // The pattern's turns by a division and by half of one, for `_turnsFor` divisions.
    struct Turns {
        float cosStep, sinStep, cosHalf, sinHalf;
    };
    Turns _turns{};
    int _turnsFor = 0;
};

}  // namespace engine
