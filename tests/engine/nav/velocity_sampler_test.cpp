#include "engine/nav/velocity_sampler.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

// DetourCrowd's own sampling settings.
dtObstacleAvoidanceParams Params() {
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
    sampler.SampleAdaptive(pos, 0.5f, 2.0f, vel, vel, out, Params());
    EXPECT_EQ(out[1], 0.0f);
    return {out[0], out[2]};
}

TEST(VelocitySamplerTest, OpenGroundKeepsTheDesiredVelocity) {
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
        EXPECT_LE(std::sqrt(p.x * p.x + p.z * p.z), 2.0f + 1e-3f) << k.what;
        EXPECT_GT(p.x, 0.0f) << k.what << ": still heading on";
    }
    // Dead ahead: some side, firmly, and not straight on.
    const Picked ahead = Pick(true, 1.6f, 0.0f);
    EXPECT_GT(std::fabs(ahead.z), 0.3f);
    EXPECT_LT(ahead.x, 2.0f);
    // Far enough not to matter within the time horizon: straight on.
    const Picked far = Pick(true, 30.0f, 0.0f);
    EXPECT_NEAR(far.x, 2.0f, 1e-4f);
}

TEST(VelocitySamplerTest, AWallAcrossTheWayTurnsTheAgentAlongIt) {
    VelocitySampler sampler;
    sampler.Reset();
    const float pos[3] = {0, 0, 0}, vel[3] = {2, 0, 0};
    const float p[3] = {1, 0, -5}, q[3] = {1, 0, 5};
    sampler.AddSegment(p, q);
    float out[3];
    sampler.SampleAdaptive(pos, 0.5f, 2.0f, vel, vel, out, Params());
    EXPECT_LT(out[0], 1.0f) << "no longer straight at the wall";
    float unused[3];
    sampler.Reset();
    sampler.SampleAdaptive(pos, 0.5f, 2.0f, vel, vel, unused, Params());
    EXPECT_NEAR(unused[0], 2.0f, 1e-4f) << "Reset forgets the wall";
}

TEST(VelocitySamplerTest, AStillAgentStaysStill) {
    VelocitySampler sampler;
    sampler.Reset();
    const float pos[3] = {0, 0, 0}, zero[3] = {0, 0, 0};
    float out[3] = {9, 9, 9};
    sampler.SampleAdaptive(pos, 0.5f, 0.0f, zero, zero, out, Params());
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
}

}  // namespace
}  // namespace engine
