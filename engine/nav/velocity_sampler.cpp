#include "engine/nav/velocity_sampler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/core/stable_math.h"
#include "engine/nav/nav_geometry.h"

namespace engine {

using namespace nav_geometry;

namespace {

constexpr int kMaxPattern = (DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1) * 2;

void Copy(float* out, const float* v) { std::memcpy(out, v, 3 * sizeof(float)); }

float Distance2D(const float* a, const float* b) {
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}

// When a circle moving at v from the agent's place meets a neighbour, in units of v: the
// times of first and last touch. `s` is the neighbour's place less the agent's, `c` the
// squared distance between them less their squared reach. False when they never touch.
bool SweepCircleCircle(const float* s, float c, const float* v, float& tmin, float& tmax) {
    constexpr float kStill = 0.0001f;
    float a = Dot2D(v, v);
    if (a < kStill) return false;
    const float b = Dot2D(v, s);
    const float d = b * b - a * c;
    if (d < 0.0f) return false;
    a = 1.0f / a;
    const float rd = std::sqrt(d);
    tmin = (b - rd) * a;
    tmax = (b + rd) * a;
    return true;
}

// Where along the ray by `u` from the agent it crosses a wall, in units of u. `v` is the wall
// (q - p) and `w` the agent's place less p.
bool RaySegment(const float* u, const float* v, const float* w, float& t) {
    float d = Perp2D(u, v);
    if (std::fabs(d) < 1e-6f) return false;
    d = 1.0f / d;
    t = Perp2D(v, w) * d;
    if (t < 0.0f || t > 1.0f) return false;
    const float s = Perp2D(u, w) * d;
    return s >= 0.0f && s <= 1.0f;
}

}  // namespace

void VelocitySampler::AddCircle(const float* pos, float radius, const float* vel, const float* desiredVel) {
    if (_circles >= kMaxCircles) return;
    Circle& circle = _circle[_circles++];
    Copy(circle.pos, pos);
    Copy(circle.vel, vel);
    Copy(circle.desiredVel, desiredVel);
    circle.radius = radius;
}

void VelocitySampler::AddSegment(const float* p, const float* q) {
    if (_segments >= kMaxSegments) return;
    Segment& segment = _segment[_segments++];
    Copy(segment.p, p);
    Copy(segment.q, q);
}

void VelocitySampler::Prepare(const float* pos, float radius, const float* desiredVel) {
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < _circles; ++i) {
        Circle& circle = _circle[i];
        for (int k = 0; k < 3; ++k) circle.towards[k] = circle.pos[k] - pos[k];
        const float length = std::sqrt(circle.towards[0] * circle.towards[0] + circle.towards[1] * circle.towards[1] +
                                       circle.towards[2] * circle.towards[2]);
        if (length > 0.0f)
            for (float& c : circle.towards) c /= length;
        const float relative[3] = {circle.desiredVel[0] - desiredVel[0], circle.desiredVel[1] - desiredVel[1],
                                   circle.desiredVel[2] - desiredVel[2]};
        // Pass on the side the neighbour is not heading to.
        const float side = TriArea2D(origin, circle.towards, relative) < 0.01f ? 1.0f : -1.0f;
        circle.side[0] = -side * circle.towards[2];
        circle.side[1] = 0.0f;
        circle.side[2] = side * circle.towards[0];
        // What every candidate's sweep against it starts from.
        for (int k = 0; k < 3; ++k) circle.offset[k] = circle.pos[k] - pos[k];
        const float reach = radius + circle.radius;
        circle.gapSquared = Dot2D(circle.offset, circle.offset) - reach * reach;
    }
    for (int i = 0; i < _segments; ++i) {
        Segment& segment = _segment[i];
        float along;
        segment.touching = DistancePointSegmentSquared2D(pos, segment.p, segment.q, along) < 0.01f * 0.01f;
        for (int k = 0; k < 3; ++k) {
            segment.span[k] = segment.q[k] - segment.p[k];
            segment.fromP[k] = pos[k] - segment.p[k];
        }
    }
}

// The penalty of a candidate velocity; `best` (the lowest so far) when it cannot beat it.
float VelocitySampler::Score(const float* candidate, const float* vel, const float* desiredVel, float best,
                             const dtObstacleAvoidanceParams& params) const {
    const float desiredPenalty = params.weightDesVel * (Distance2D(candidate, desiredVel) * _invMaxSpeed);
    const float currentPenalty = params.weightCurVel * (Distance2D(candidate, vel) * _invMaxSpeed);
    // The time of impact below which the candidate scores worse than the best: stop early.
    const float left = best - desiredPenalty - currentPenalty;
    const float threshold = (params.weightToi / left - 0.1f) * params.horizTime;
    if (threshold - params.horizTime > -FLT_EPSILON) return best;

    float impact = params.horizTime;
    float side = 0.0f;
    int sides = 0;
    for (int i = 0; i < _circles; ++i) {
        const Circle& circle = _circle[i];
        // Both agents are expected to give way half each.
        const float relative[3] = {candidate[0] * 2.0f - vel[0] - circle.vel[0],
                                   candidate[1] * 2.0f - vel[1] - circle.vel[1],
                                   candidate[2] * 2.0f - vel[2] - circle.vel[2]};
        side += std::clamp(std::min(Dot2D(circle.towards, relative) * 0.5f + 0.5f, Dot2D(circle.side, relative) * 2.0f),
                           0.0f, 1.0f);
        ++sides;
        float tmin = 0.0f, tmax = 0.0f;
        if (!SweepCircleCircle(circle.offset, circle.gapSquared, relative, tmin, tmax)) continue;
        if (tmin < 0.0f && tmax > 0.0f) tmin = -tmin * 0.5f;   // overlapping: moving out counts
        if (tmin >= 0.0f && tmin < impact) {
            impact = tmin;
            if (impact < threshold) return best;
        }
    }
    for (int i = 0; i < _segments; ++i) {
        const Segment& segment = _segment[i];
        float t = 0.0f;
        if (segment.touching) {
            const float direction[3] = {segment.q[0] - segment.p[0], 0.0f, segment.q[2] - segment.p[2]};
            const float normal[3] = {-direction[2], 0.0f, direction[0]};
            if (Dot2D(normal, candidate) < 0.0f) continue;   // moving away from it
        } else if (!RaySegment(candidate, segment.span, segment.fromP, t)) {
            continue;
        }
        t *= 2.0f;   // walls count less than agents coming closer
        if (t < impact) {
            impact = t;
            if (impact < threshold) return best;
        }
    }
    if (sides > 0) side /= static_cast<float>(sides);
    const float sidePenalty = params.weightSide * side;
    const float impactPenalty = params.weightToi * (1.0f / (0.1f + impact / params.horizTime));
    return desiredPenalty + currentPenalty + sidePenalty + impactPenalty;
}

void VelocitySampler::SampleAdaptive(const float* pos, float radius, float maxSpeed, const float* vel,
                                     const float* desiredVel, float* out, const dtObstacleAvoidanceParams& params) {
    Prepare(pos, radius, desiredVel);
    _invMaxSpeed = maxSpeed > 0.0f ? 1.0f / maxSpeed : FLT_MAX;
    const int divisions = std::clamp<int>(params.adaptiveDivs, 1, DT_MAX_PATTERN_DIVS);
    const int rings = std::clamp<int>(params.adaptiveRings, 1, DT_MAX_PATTERN_RINGS);
    const int depth = std::max<int>(params.adaptiveDepth, 1);

    // The pattern: the centre, then per ring the desired direction (every other ring turned by
    // half a division) and its neighbours alternately to the right and the left.
    if (divisions != _turnsFor) {   // the same few angles for every agent: worked out once
        const float step = 2.0f * 3.14159265f / static_cast<float>(divisions);
        _turns = {stable::Cos(step), stable::Sin(step), stable::Cos(step * 0.5f), stable::Sin(step * 0.5f)};
        _turnsFor = divisions;
    }
    const float cosStep = _turns.cosStep, sinStep = _turns.sinStep;
    float directions[2][2];
    {
        float x = desiredVel[0], z = desiredVel[2];
        const float length = std::sqrt(x * x + z * z);
        if (length > 0.0f) {
            x /= length;
            z /= length;
        }
        const float c = _turns.cosHalf, s = _turns.sinHalf;
        directions[0][0] = x;
        directions[0][1] = z;
        directions[1][0] = x * c - z * s;
        directions[1][1] = x * s + z * c;
    }
    float pattern[kMaxPattern];
    int count = 0;
    pattern[count * 2] = pattern[count * 2 + 1] = 0.0f;
    ++count;
    for (int ring = 0; ring < rings; ++ring) {
        const float r = static_cast<float>(rings - ring) / static_cast<float>(rings);
        float lastX = directions[ring % 2][0] * r, lastZ = directions[ring % 2][1] * r;
        pattern[count * 2] = lastX;
        pattern[count * 2 + 1] = lastZ;
        ++count;
        for (int i = 1; i < divisions - 1; i += 2) {
            pattern[count * 2] = lastX * cosStep + lastZ * sinStep;      // to the right
            pattern[count * 2 + 1] = -lastX * sinStep + lastZ * cosStep;
            pattern[count * 2 + 2] = lastX * cosStep - lastZ * sinStep;  // to the left
            pattern[count * 2 + 3] = lastX * sinStep + lastZ * cosStep;
            lastX = pattern[count * 2];
            lastZ = pattern[count * 2 + 1];
            count += 2;
        }
        if ((divisions & 1) == 0) {   // the one opposite the first
            pattern[count * 2] = lastX * cosStep - lastZ * sinStep;
            pattern[count * 2 + 1] = lastX * sinStep + lastZ * cosStep;
            ++count;
        }
    }

    // Start around the desired velocity scaled by the bias; halve the spread at each depth.
    float spread = maxSpeed * (1.0f - params.velBias);
    float result[3] = {desiredVel[0] * params.velBias, 0.0f, desiredVel[2] * params.velBias};
    const float limit = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    for (int level = 0; level < depth; ++level) {
        float best = FLT_MAX;
        float bestVel[3] = {0.0f, 0.0f, 0.0f};
        for (int i = 0; i < count; ++i) {
            const float candidate[3] = {result[0] + pattern[i * 2] * spread, 0.0f,
                                        result[2] + pattern[i * 2 + 1] * spread};
            if (candidate[0] * candidate[0] + candidate[2] * candidate[2] > limit) continue;
            const float penalty = Score(candidate, vel, desiredVel, best, params);
            if (penalty < best) {
                best = penalty;
                Copy(bestVel, candidate);
            }
        }
        Copy(result, bestVel);
        spread *= 0.5f;
    }
    Copy(out, result);
}

}  // namespace engine
