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


void Copy(float* out, const float* v) { std::memcpy(out, v, 3 * sizeof(float)); }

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
    const int i = _circles++;
    _circle.x[i] = pos[0];
    _circle.y[i] = pos[1];
    _circle.z[i] = pos[2];
    _circle.radius[i] = radius;
    _circle.velX[i] = vel[0];
    _circle.velZ[i] = vel[2];
    _circle.desiredX[i] = desiredVel[0];
    _circle.desiredZ[i] = desiredVel[2];
}

void VelocitySampler::AddSegment(const float* p, const float* q) {
    if (_segments >= kMaxSegments) return;
    Segment& segment = _segment[_segments++];
    Copy(segment.p, p);
    Copy(segment.q, q);
}

// Every lane is worked out, used or not: the unused ones hold earlier neighbours or zeros,
// and what they give is never read. Quotients are taken before they are chosen, so that the
// choice is a plain select.
void VelocitySampler::Prepare(const float* pos, float radius, const float* desiredVel) {
    Circles& c = _circle;
    const float x = pos[0], y = pos[1], z = pos[2], desiredX = desiredVel[0], desiredZ = desiredVel[2];
    for (int i = 0; i < kLanes; ++i) {
        const float dx = c.x[i] - x, dy = c.y[i] - y, dz = c.z[i] - z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float unitX = dx / length, unitZ = dz / length;
        const float towardsX = length > 0.0f ? unitX : dx;
        const float towardsZ = length > 0.0f ? unitZ : dz;
        // Pass on the side the neighbour is not heading to (the turn from the direction to it
        // to its desired velocity relative to the agent's).
        const float relativeX = c.desiredX[i] - desiredX, relativeZ = c.desiredZ[i] - desiredZ;
        const float side = relativeX * towardsZ - towardsX * relativeZ < 0.01f ? 1.0f : -1.0f;
        c.towardsX[i] = towardsX;
        c.towardsZ[i] = towardsZ;
        c.sideX[i] = -side * towardsZ;
        c.sideZ[i] = side * towardsX;
        // What every candidate's sweep against it starts from.
        c.offsetX[i] = dx;
        c.offsetZ[i] = dz;
        const float reach = radius + c.radius[i];
        c.gapSquared[i] = (dx * dx + dz * dz) - reach * reach;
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

void VelocitySampler::ScoreAll(int count, const float* vel, const float* desiredVel,
                               const dtObstacleAvoidanceParams& params) {
    constexpr float kStill = 0.0001f;   // relative speeds (squared) below this never meet
    Scores& s = _scores;
    const Circles& c = _circle;
    const int lanes = (count + kLanes - 1) / kLanes * kLanes;
    const float velX = vel[0], velZ = vel[2], desiredX = desiredVel[0], desiredZ = desiredVel[2];
    const float weightDesired = params.weightDesVel, weightCurrent = params.weightCurVel;
    const float invMaxSpeed = _invMaxSpeed, horizon = params.horizTime;
    for (int k = 0; k < lanes; ++k) {
        const float toDesiredX = desiredX - s.x[k], toDesiredZ = desiredZ - s.z[k];
        const float toCurrentX = velX - s.x[k], toCurrentZ = velZ - s.z[k];
        s.desiredPenalty[k] =
            weightDesired * (std::sqrt(toDesiredX * toDesiredX + toDesiredZ * toDesiredZ) * invMaxSpeed);
        s.currentPenalty[k] =
            weightCurrent * (std::sqrt(toCurrentX * toCurrentX + toCurrentZ * toCurrentZ) * invMaxSpeed);
    }
    for (int base = 0; base < lanes; base += kLanes) {
        const float* x = s.x + base;
        const float* z = s.z + base;
        float impact[kLanes], side[kLanes];
        for (int k = 0; k < kLanes; ++k) {
            impact[k] = horizon;
            side[k] = 0.0f;
        }
        for (int i = 0; i < _circles; ++i) {
            const float towardsX = c.towardsX[i], towardsZ = c.towardsZ[i], sideX = c.sideX[i], sideZ = c.sideZ[i];
            const float offsetX = c.offsetX[i], offsetZ = c.offsetZ[i], gap = c.gapSquared[i];
            const float otherX = c.velX[i], otherZ = c.velZ[i];
            for (int k = 0; k < kLanes; ++k) {
                // Both agents are expected to give way half each.
                const float rx = x[k] * 2.0f - velX - otherX, rz = z[k] * 2.0f - velZ - otherZ;
                side[k] += std::clamp(
                    std::min((towardsX * rx + towardsZ * rz) * 0.5f + 0.5f, (sideX * rx + sideZ * rz) * 2.0f), 0.0f,
                    1.0f);
                // When the two circles first and last touch, in units of the relative velocity.
                const float a = rx * rx + rz * rz;
                const float b = rx * offsetX + rz * offsetZ;
                const float d = b * b - a * gap;
                const float inverse = 1.0f / a;
                const float root = std::sqrt(d);
                const float first = (b - root) * inverse, last = (b + root) * inverse;
                const float tmin = first < 0.0f && last > 0.0f ? -first * 0.5f : first;   // overlapping: moving out counts
                const bool meets = !(a < kStill) & !(d < 0.0f);
                impact[k] = meets & (tmin >= 0.0f) & (tmin < impact[k]) ? tmin : impact[k];
            }
        }
        for (int k = 0; k < kLanes; ++k) {
            s.impact[base + k] = impact[k];
            s.side[base + k] = side[k];
        }
    }
    if (_segments > 0) HitWalls(count);
    const float sides = static_cast<float>(_circles);
    const float weightSide = params.weightSide, weightImpact = params.weightToi;
    if (_circles > 0)
        for (int k = 0; k < lanes; ++k) s.side[k] /= sides;
    for (int k = 0; k < lanes; ++k) {
        const float sidePenalty = weightSide * s.side[k];
        const float impactPenalty = weightImpact * (1.0f / (0.1f + s.impact[k] / horizon));
        s.penalty[k] = s.desiredPenalty[k] + s.currentPenalty[k] + sidePenalty + impactPenalty;
    }
}

void VelocitySampler::HitWalls(int count) {
    Scores& s = _scores;
    for (int k = 0; k < count; ++k) {
        const float candidate[3] = {s.x[k], 0.0f, s.z[k]};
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
            if (t < s.impact[k]) s.impact[k] = t;
        }
    }
}

// Scored in turn, a candidate would be given up as soon as its impact so far put it over the
// best so far: that is when its first impact comes before `threshold`. Impacts only fall as
// neighbours and walls are checked, so the first impact decides it alone, and a candidate
// given up is one whose full penalty is not taken, whatever it is. Only a candidate that
// would beat the best needs that test.
void VelocitySampler::PickBest(int count, float limit, const dtObstacleAvoidanceParams& params, float* out) const {
    const Scores& s = _scores;
    float best = FLT_MAX;
    float bestX = 0.0f, bestZ = 0.0f;
    for (int k = 0; k < count; ++k) {
        if (!(s.penalty[k] < best)) continue;
        if (s.x[k] * s.x[k] + s.z[k] * s.z[k] > limit) continue;
        const float left = best - s.desiredPenalty[k] - s.currentPenalty[k];
        const float threshold = (params.weightToi / left - 0.1f) * params.horizTime;
        if (threshold - params.horizTime > -FLT_EPSILON || s.impact[k] < threshold) continue;
        best = s.penalty[k];
        bestX = s.x[k];
        bestZ = s.z[k];
    }
    out[0] = bestX;
    out[1] = 0.0f;
    out[2] = bestZ;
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
    float pattern[kMaxCandidates * 2];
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
    const int lanes = (count + kLanes - 1) / kLanes * kLanes;
    for (int i = count; i < lanes; ++i) pattern[i * 2] = pattern[i * 2 + 1] = 0.0f;
    for (int level = 0; level < depth; ++level) {
        for (int i = 0; i < lanes; ++i) {
            _scores.x[i] = result[0] + pattern[i * 2] * spread;
            _scores.z[i] = result[2] + pattern[i * 2 + 1] * spread;
        }
        ScoreAll(count, vel, desiredVel, params);
        PickBest(count, limit, params, result);
        spread *= 0.5f;
    }
    Copy(out, result);
}

}  // namespace engine
