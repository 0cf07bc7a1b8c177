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
    // Candidates are scored this many side by side, and neighbours prepared so: plain loops
    // of a fixed length that the compiler turns into vector instructions.
    static constexpr int kLanes = 8;
    static constexpr int kMaxCandidates = (DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1 + kLanes - 1) / kLanes * kLanes;
    static_assert(kMaxCircles <= kLanes);

    // The neighbours, a field to an array. Only the ground-plane parts of velocities count.
    struct Circles {
        float x[kLanes], y[kLanes], z[kLanes], radius[kLanes];
        float velX[kLanes], velZ[kLanes], desiredX[kLanes], desiredZ[kLanes];
        // Per agent: the direction to it, the side preferred passing it, its place less the
        // agent's, and the squared distance between them less their squared reach.
        float towardsX[kLanes], towardsZ[kLanes], sideX[kLanes], sideZ[kLanes];
        float offsetX[kLanes], offsetZ[kLanes], gapSquared[kLanes];
    };
    struct Segment {
        float p[3], q[3];
        float span[3], fromP[3];   // q - p, and the agent's place less p
        bool touching;   // the agent stands on it: only velocities away from it are checked
    };
    // What a candidate's penalty is made of, for every candidate of a level.
    struct Scores {
        float x[kMaxCandidates], z[kMaxCandidates];
        float desiredPenalty[kMaxCandidates], currentPenalty[kMaxCandidates];
        float side[kMaxCandidates];     // the side term averaged over the neighbours
        float impact[kMaxCandidates];   // the time of the first impact within the horizon
        float penalty[kMaxCandidates];   // all of it
    };

    void Prepare(const float* pos, float radius, const float* desiredVel);
    // Every candidate's penalty and its parts, for the first `count` rounded up to whole lanes.
    void ScoreAll(int count, const float* vel, const float* desiredVel, const dtObstacleAvoidanceParams& params);
    void HitWalls(int count);   // lowers the candidates' impacts to where they meet a wall
    // The candidate with the lowest penalty, the first of equals, into `out`: as if each were
    // scored in turn and given up once its impact alone made it worse than the best so far.
    void PickBest(int count, float limit, const dtObstacleAvoidanceParams& params, float* out) const;

    Circles _circle{};
    Segment _segment[kMaxSegments];
    int _circles = 0, _segments = 0;
    Scores _scores{};
    float _invMaxSpeed = 0.0f;
    // The pattern's turns by a division and by half of one, for `_turnsFor` divisions.
    struct Turns {
        float cosStep, sinStep, cosHalf, sinHalf;
    };
    Turns _turns{};
    int _turnsFor = 0;
};

}  // namespace engine
