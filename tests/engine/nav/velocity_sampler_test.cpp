/*
 * Tests the velocity chooser for crowd agents in two ways. Hand-placed scenes of one neighbour or
 * one wall check that the picked velocity turns the right way, keeps to the top speed and returns
 * to the wanted velocity when nothing is near. Then seeded random scenes go both to
 * VelocitySampler and to OneByOneSampler, a plain scalar search written out here, and the two
 * results must match byte for byte. A sampler is used in a fixed order: Reset, then the circles
 * and segments, then SampleAdaptive. Obstacles belong to the sampler until the next Reset, not to
 * a single call.
 */
#include "engine/nav/velocity_sampler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/stable_math.h"
#include "engine/nav/nav_geometry.h"

namespace engine {
namespace {

// DetourCrowd's own sampling settings.
dtObstacleAvoidanceParams Params() {
    // Value-initialised first, so a field not set below is zero and not leftover stack data.
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 5;
    return p;
}

// The horizontal part of a picked velocity. Pick checks that the y part is zero before dropping
// it.
struct Picked {
    float x, z;
};

// An agent of radius 0.5 at the origin walking +x at 2 (and wanting to), with one standing
// neighbour of radius 0.5 at (x, z), or none.
Picked Pick(bool neighbour, float x, float z) {
    VelocitySampler sampler;
    sampler.Reset();
    const float pos[3] = {0, 0, 0}, vel[3] = {2, 0, 0}, still[3] = {0, 0, 0};
    if (neighbour) {
        const float at[3] = {x, 0, z};
        sampler.AddCircle(at, 0.5f, still, still);
    }
    float out[3];
    // The same array serves as current and desired velocity, so both velocity penalties pull
    // towards (2, 0) and only a neighbour can push the result away from it.
    sampler.SampleAdaptive(pos, 0.5f, 2.0f, vel, vel, out, Params());
    EXPECT_EQ(out[1], 0.0f);
    return {out[0], out[2]};
}

TEST(VelocitySamplerTest, OpenGroundKeepsTheDesiredVelocity) {
    // With nothing near, the wanted velocity itself has to be among the candidates: the search
    // starts at 0.4 * 2 = 0.8 with a spread of 0.6 * 2 = 1.2, and the outermost sample lies at 0.8
    // + 1.2 = 2. It costs nothing for velocity, and the later, finer levels keep it as their
    // centre.
    const Picked p = Pick(false, 0, 0);
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST(VelocitySamplerTest, ABlockerAheadIsPassedOnTheSideItLeavesOpen) {
    struct Case { float z; int side; const char* what; };
    for (const Case& k : {Case{0.3f, -1, "blocker a little to +z: pass on -z"},
                          Case{-0.3f, 1, "blocker a little to -z: pass on +z"}}) {
        const Picked p = Pick(true, 1.6f, k.z);
        EXPECT_GT(p.z * static_cast<float>(k.side), 0.3f) << k.what;
        // The slack of 1e-3 is the same that the search allows over the top speed when it filters
        // candidates.
        EXPECT_LE(std::sqrt(p.x * p.x + p.z * p.z), 2.0f + 1e-3f) << k.what;
        EXPECT_GT(p.x, 0.0f) << k.what << ": still heading on";
    }
    // Dead ahead: some side, firmly, and not straight on.
    const Picked ahead = Pick(true, 1.6f, 0.0f);
    EXPECT_GT(std::fabs(ahead.z), 0.3f);
    EXPECT_LT(ahead.x, 2.0f);
    // Far enough not to matter within the time horizon: straight on.
    const Picked far = Pick(true, 30.0f, 0.0f);
    // The circles would touch after (30 - 1) / 2 = 14.5, far past the horizon of 2.5, so the
    // neighbour adds no impact cost to going straight on.
    EXPECT_NEAR(far.x, 2.0f, 1e-4f);
}

TEST(VelocitySamplerTest, AWallAcrossTheWayTurnsTheAgentAlongIt) {
    VelocitySampler sampler;
    sampler.Reset();
    const float pos[3] = {0, 0, 0}, vel[3] = {2, 0, 0};
    // The wall stands at x = 1 and reaches 5 to either side. Straight on at speed 2 meets it after
    // 0.5, counted as 1.0 in the scoring below, well inside the horizon of 2.5.
    const float p[3] = {1, 0, -5}, q[3] = {1, 0, 5};
    sampler.AddSegment(p, q);
    float out[3];
    sampler.SampleAdaptive(pos, 0.5f, 2.0f, vel, vel, out, Params());
    EXPECT_LT(out[0], 1.0f) << "no longer straight at the wall";
    float unused[3];
    // The same sampler runs again without the wall. If Reset left the segment in place, the result
    // would still be turned aside.
    sampler.Reset();
    sampler.SampleAdaptive(pos, 0.5f, 2.0f, vel, vel, unused, Params());
    EXPECT_NEAR(unused[0], 2.0f, 1e-4f) << "Reset forgets the wall";
}

// The sampling as first written: each candidate scored on its own, neighbour by neighbour and
// wall by wall, given up as soon as its impact so far puts it over the best so far. The
// sampler scores rows of candidates at once and must pick exactly what this picks.
class OneByOneSampler {
public:
    // vel goes into the time of impact; desiredVel only decides on which side of the neighbour
    // passing costs more.
    struct Circle {
        float pos[3], vel[3], desiredVel[3], radius;
    };
    struct Segment {
        float p[3], q[3];
    };
    // These lists have no limit of their own. The caller must add no more than the sampler's
    // kMaxCircles and kMaxSegments, or the two would score different scenes.
    std::vector<Circle> circles;
    std::vector<Segment> segments;

    // Prepares what depends only on the neighbours, builds a pattern of offsets turned to the
    // desired direction, then scores the pattern around a centre that moves to the best candidate
    // at each level. The order of neighbours, walls and candidates counts, since it fixes the
    // rounding of sums and who wins a tie.
    void Sample(const float* pos, float radius, float maxSpeed, const float* vel, const float* desiredVel, float* out,
                const dtObstacleAvoidanceParams& params) const {
        using namespace nav_geometry;
        // For a top speed of 0 the factor is large but finite, so a zero distance times it stays
        // 0. An infinity would turn it into NaN.
        const float invMaxSpeed = maxSpeed > 0.0f ? 1.0f / maxSpeed : FLT_MAX;
        struct Prepared {
            float towards[3], side[3], offset[3], vel[3], gap;
        };
        std::vector<Prepared> near;
        const float origin[3] = {0, 0, 0};
        for (const Circle& c : circles) {
            Prepared p{};
            float length = 0.0f;
            for (int k = 0; k < 3; ++k) p.towards[k] = c.pos[k] - pos[k];
            length = std::sqrt(p.towards[0] * p.towards[0] + p.towards[1] * p.towards[1] + p.towards[2] * p.towards[2]);
            // A neighbour exactly on the agent has length 0. Its direction then stays zero, where
            // the division would fill it with NaN. The length includes y, so a height difference
            // shortens the horizontal part.
            if (length > 0.0f)
                for (float& t : p.towards) t /= length;
            const float relative[3] = {c.desiredVel[0] - desiredVel[0], c.desiredVel[1] - desiredVel[1],
                                       c.desiredVel[2] - desiredVel[2]};
            // Areas below 0.01, zero included, give +1, so a neighbour dead ahead with the same
            // desired velocity still gets one definite side.
            const float side = TriArea2D(origin, p.towards, relative) < 0.01f ? 1.0f : -1.0f;
            p.side[0] = -side * p.towards[2];
            p.side[2] = side * p.towards[0];
            for (int k = 0; k < 3; ++k) p.offset[k] = c.pos[k] - pos[k];
            std::memcpy(p.vel, c.vel, sizeof p.vel);
            const float reach = radius + c.radius;
            // The constant term of the quadratic for the moment the circles touch: squared
            // distance less squared reach. At distance 1.6 and reach 1 it is 2.56 - 1 = 1.56; it
            // is negative when the two overlap.
            p.gap = Dot2D(p.offset, p.offset) - reach * reach;
            near.push_back(p);
        }
        auto distance = [](const float* a, const float* b) {
            const float dx = b[0] - a[0], dz = b[2] - a[2];
            return std::sqrt(dx * dx + dz * dz);
        };
        // Returns the full cost, or best unchanged once the candidate can no longer win. The
        // caller takes only strictly lower costs, so an abandoned candidate is dropped.
        auto score = [&](const float* candidate, float best) {
            const float desiredPenalty = params.weightDesVel * (distance(candidate, desiredVel) * invMaxSpeed);
            const float currentPenalty = params.weightCurVel * (distance(candidate, vel) * invMaxSpeed);
            const float left = best - desiredPenalty - currentPenalty;
            // The earliest impact that can still beat best, from solving the impact term below for
            // time. With weightToi 2.5, horizon 2.5 and 5 left, it is (0.5 - 0.1) * 2.5 = 1.0. The
            // side cost is left out, which is sound because it cannot be negative.
            const float threshold = (params.weightToi / left - 0.1f) * params.horizTime;
            // Not even a clear way up to the horizon would be enough, so no obstacle needs looking
            // at. With 2 left, the threshold is (1.25 - 0.1) * 2.5 = 2.875, over 2.5.
            if (threshold - params.horizTime > -FLT_EPSILON) return best;
            float impact = params.horizTime, side = 0.0f;
            for (const Prepared& p : near) {
                // Relative velocity with the avoiding shared between both agents. Against a
                // standing neighbour and with current velocity (2, 0), candidate (2, 0) gives (2,
                // 0), while (1, 0) already gives zero and so no impact.
                const float v[3] = {candidate[0] * 2.0f - vel[0] - p.vel[0], 0.0f, candidate[2] * 2.0f - vel[2] - p.vel[2]};
                // Added before the tests that skip a neighbour, so one that is never hit still
                // counts towards the side cost. Each adds between 0 and 1.
                side += std::clamp(std::min(Dot2D(p.towards, v) * 0.5f + 0.5f, Dot2D(p.side, v) * 2.0f), 0.0f, 1.0f);
                float a = Dot2D(v, v);
                // Hardly any relative motion: no impact to find, and the division by a below would
                // blow up.
                if (a < 0.0001f) continue;
                const float b = Dot2D(v, p.offset), d = b * b - a * p.gap;
                // No real root: the circles pass without touching.
                if (d < 0.0f) continue;
                a = 1.0f / a;
                const float rd = std::sqrt(d);
                float tmin = (b - rd) * a;
                const float tmax = (b + rd) * a;
                // The circles overlap now. The impact is set at half the time since they met, so a
                // tmin of -0.4 becomes 0.2. When both roots are negative the meeting is past, tmin
                // stays below 0 and the next test ignores it.
                if (tmin < 0.0f && tmax > 0.0f) tmin = -tmin * 0.5f;
                if (tmin >= 0.0f && tmin < impact) {
                    impact = tmin;
                    if (impact < threshold) return best;
                }
            }
            for (const Segment& s : segments) {
                float along, t = 0.0f;
                const float span[3] = {s.q[0] - s.p[0], s.q[1] - s.p[1], s.q[2] - s.p[2]};
                const float fromP[3] = {pos[0] - s.p[0], pos[1] - s.p[1], pos[2] - s.p[2]};
                // Within 0.01 of the wall the agent counts as touching it. Candidates on one side
                // of the wall's normal are free; the others keep t = 0, an immediate impact. Which
                // side is free depends on the order of p and q.
                if (DistancePointSegmentSquared2D(pos, s.p, s.q, along) < 0.01f * 0.01f) {
                    const float normal[3] = {-span[2], 0.0f, span[0]};
                    if (Dot2D(normal, candidate) < 0.0f) continue;
                } else {
                    // Crosses the candidate's path with the wall: t is the time along the path, u
                    // the place along the wall. Parallel lines are skipped before the division,
                    // and a t over 1 is out of range, so walls are seen one time unit ahead.
                    float det = Perp2D(candidate, span);
                    if (std::fabs(det) < 1e-6f) continue;
                    det = 1.0f / det;
                    t = Perp2D(span, fromP) * det;
                    if (t < 0.0f || t > 1.0f) continue;
                    const float u = Perp2D(candidate, fromP) * det;
                    if (u < 0.0f || u > 1.0f) continue;
                }
                // A wall counts as twice as far off in time as it is, so it weighs less than a
                // neighbour met at the same moment: 0.5 becomes 1.0.
                t *= 2.0f;
                if (t < impact) {
                    impact = t;
                    if (impact < threshold) return best;
                }
            }
            // The mean over all neighbours, so the side cost stays within 0 to 1 however many
            // stand around.
            if (!near.empty()) side /= static_cast<float>(near.size());
            // With weightToi 2.5 the impact term runs from 2.5 / 0.1 = 25 for an immediate hit
            // down to 2.5 / 1.1, about 2.27, for a clear way up to the horizon.
            return desiredPenalty + currentPenalty + params.weightSide * side +
                   params.weightToi * (1.0f / (0.1f + impact / params.horizTime));
        };

        const int divisions = std::clamp<int>(params.adaptiveDivs, 1, DT_MAX_PATTERN_DIVS);
        const int rings = std::clamp<int>(params.adaptiveRings, 1, DT_MAX_PATTERN_RINGS);
        const float step = 2.0f * 3.14159265f / static_cast<float>(divisions);
        // Rounding in these four values reaches every candidate built from them, so a change in
        // the last bit here can fail the byte comparison.
        const float cs = stable::Cos(step), sn = stable::Sin(step), ch = stable::Cos(step * 0.5f), sh = stable::Sin(step * 0.5f);
        float x = desiredVel[0], z = desiredVel[2];
        const float length = std::sqrt(x * x + z * z);
        if (length > 0.0f) {
            x /= length;
            z /= length;
        }
        // The second direction is turned by half a step. Rings take the two in turn, so
        // neighbouring rings do not line up.
        const float directions[2][2] = {{x, z}, {x * ch - z * sh, x * sh + z * ch}};
        std::vector<float> pattern = {0.0f, 0.0f};
        for (int ring = 0; ring < rings; ++ring) {
            // Rings go from the outside in: with two of them the radii are 1 and 0.5.
            const float r = static_cast<float>(rings - ring) / static_cast<float>(rings);
            float lastX = directions[ring % 2][0] * r, lastZ = directions[ring % 2][1] * r;
            pattern.insert(pattern.end(), {lastX, lastZ});
            for (int i = 1; i < divisions - 1; i += 2) {
                const float rightX = lastX * cs + lastZ * sn, rightZ = -lastX * sn + lastZ * cs;
                pattern.insert(pattern.end(), {rightX, rightZ, lastX * cs - lastZ * sn, lastX * sn + lastZ * cs});
                lastX = rightX;
                lastZ = rightZ;
            }
            if ((divisions & 1) == 0) pattern.insert(pattern.end(), {lastX * cs - lastZ * sn, lastX * sn + lastZ * cs});
        }
        float spread = maxSpeed * (1.0f - params.velBias);
        float result[3] = {desiredVel[0] * params.velBias, 0.0f, desiredVel[2] * params.velBias};
        // Without the small slack, rounding could throw out a candidate at exactly the top speed,
        // which is often the wanted one.
        const float limit = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
        // Each level searches half as far around the last winner; a depth below 1 still gives one
        // level. If no candidate is within the limit, bestVel stays zero and the agent stops.
        for (int level = 0; level < std::max<int>(params.adaptiveDepth, 1); ++level) {
            float best = FLT_MAX, bestVel[3] = {0, 0, 0};
            for (size_t i = 0; i < pattern.size(); i += 2) {
                const float candidate[3] = {result[0] + pattern[i] * spread, 0.0f, result[2] + pattern[i + 1] * spread};
                if (candidate[0] * candidate[0] + candidate[2] * candidate[2] > limit) continue;
                const float penalty = score(candidate, best);
                // Strictly less: on equal cost the earlier candidate stays, so the order of the
                // pattern is part of the result.
                if (penalty < best) {
                    best = penalty;
                    std::memcpy(bestVel, candidate, sizeof bestVel);
                }
            }
            std::memcpy(result, bestVel, sizeof result);
            spread *= 0.5f;
        }
        std::memcpy(out, result, sizeof result);
    }
};

// The game's crowd settings as the battle uses them.
dtObstacleAvoidanceParams GameParams() {
    dtObstacleAvoidanceParams p = Params();
    // Half the wanted velocity as centre and half the top speed as spread, searched once with one
    // ring: a single coarse choice with no later level to refine it.
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 1;
    p.adaptiveDepth = 1;
    return p;
}

TEST(VelocitySamplerTest, PicksBitForBitWhatScoringEachCandidateInTurnPicks) {
    struct Case {
        const char* what;
        dtObstacleAvoidanceParams params;
        float spacing;   // how far apart neighbours stand, in agent radii: below 2 they overlap
        int circles, segments;
        bool still;   // the agent wants no speed
    };
    dtObstacleAvoidanceParams even = GameParams();
    // Five and seven divisions are odd; six takes the extra branch after the pattern's loop.
    even.adaptiveDivs = 6;
    const Case cases[] = {
        {"game settings, a dense crowd", GameParams(), 1.6f, 6, 0, false},
        {"game settings, overlapping and more neighbours than kept", GameParams(), 0.8f, 9, 0, false},
        {"game settings, spread out near walls", GameParams(), 4.0f, 3, 8, false},
        {"game settings, alone by walls, some touched", GameParams(), 0.0f, 0, 10, false},
        {"game settings, standing still", GameParams(), 1.6f, 6, 2, true},
        {"an even division count", even, 2.0f, 5, 2, false},
        {"DetourCrowd's settings: rings and depth", Params(), 1.8f, 6, 4, false},
    };
    // The fixed seed replays the same scenes on each run of a build, so the trial number in a
    // failure message can be found again.
    std::mt19937 random(7);
    auto uniform = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    for (const Case& c : cases) {
        for (int trial = 0; trial < 300; ++trial) {
            const float radius = uniform(0.3f, 0.7f);
            const float pos[3] = {uniform(-50.0f, 50.0f), uniform(-0.1f, 0.1f), uniform(-20.0f, 20.0f)};
            const float speed = c.still ? 0.0f : uniform(0.5f, 4.0f);
            const float heading = uniform(-3.1f, 3.1f);
            const float desiredVel[3] = {speed * std::cos(heading), 0.0f, speed * std::sin(heading)};
            // x and z are scaled separately, so the current velocity differs from the desired one
            // in direction as well as speed, and may be over the top speed.
            const float vel[3] = {desiredVel[0] * uniform(0.0f, 1.2f), 0.0f, desiredVel[2] * uniform(0.0f, 1.2f)};
            VelocitySampler sampler;
            OneByOneSampler reference;
            sampler.Reset();
            for (int i = 0; i < c.circles; ++i) {
                const float away = c.spacing * radius * uniform(0.5f, 1.5f), turn = uniform(-3.1f, 3.1f);
                OneByOneSampler::Circle circle{{pos[0] + away * std::cos(turn), pos[1] + uniform(-0.1f, 0.1f),
                                                pos[2] + away * std::sin(turn)},
                                               {uniform(-2.0f, 2.0f), 0.0f, uniform(-2.0f, 2.0f)},
                                               {uniform(-3.0f, 3.0f), 0.0f, uniform(-3.0f, 3.0f)},
                                               uniform(0.3f, 0.7f)};
                // Reaches the zero-length direction and a full overlap, which random places would
                // hardly ever give.
                if (trial % 7 == 0 && i == 0) std::memcpy(circle.pos, pos, sizeof pos);   // right on the agent
                sampler.AddCircle(circle.pos, circle.radius, circle.vel, circle.desiredVel);
                // The sampler is offered every circle, the reference only the first kMaxCircles.
                // They agree only if the sampler keeps the first ones and ignores the rest.
                if (i < VelocitySampler::kMaxCircles) reference.circles.push_back(circle);
            }
            for (int i = 0; i < c.segments; ++i) {
                // Walls across and along the way; every third one through the agent's place.
                const float turn = uniform(-3.1f, 3.1f), length = uniform(0.5f, 6.0f);
                float from[3] = {pos[0] + uniform(-3.0f, 3.0f), 0.0f, pos[2] + uniform(-3.0f, 3.0f)};
                // Moving the start back by half the length puts the wall's middle on the agent,
                // which reaches the touching branch.
                if (i % 3 == 2) {
                    from[0] = pos[0] - 0.5f * length * std::cos(turn);
                    from[2] = pos[2] - 0.5f * length * std::sin(turn);
                }
                OneByOneSampler::Segment segment{{from[0], 0.0f, from[2]},
                                                 {from[0] + length * std::cos(turn), 0.0f, from[2] + length * std::sin(turn)}};
                sampler.AddSegment(segment.p, segment.q);
                if (i < VelocitySampler::kMaxSegments) reference.segments.push_back(segment);
            }
            float fast[3], expected[3];
            sampler.SampleAdaptive(pos, radius, speed, vel, desiredVel, fast, c.params);
            reference.Sample(pos, radius, speed, vel, desiredVel, expected, c.params);
            // Compares bytes, not values: 0 and -0 would count as equal floats but differ here.
            ASSERT_EQ(std::memcmp(fast, expected, sizeof fast), 0)
                << c.what << ", trial " << trial << ": " << fast[0] << ", " << fast[2] << " instead of " << expected[0]
                << ", " << expected[2];
        }
    }
}

TEST(VelocitySamplerTest, AStillAgentStaysStill) {
    VelocitySampler sampler;
    sampler.Reset();
    const float pos[3] = {0, 0, 0}, zero[3] = {0, 0, 0};
    // Filled with 9 so that a call that leaves the output unwritten fails.
    float out[3] = {9, 9, 9};
    sampler.SampleAdaptive(pos, 0.5f, 0.0f, zero, zero, out, Params());
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
}

}  // namespace
}  // namespace engine
