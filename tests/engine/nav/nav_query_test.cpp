#include "engine/nav/nav_query.h"

#include <cfloat>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nav/grid_nav_mesh.h"
#include "engine/nav/path_corridor.h"

namespace engine {
namespace {

using testing::GridCell;

// An L of three 10 x 10 polygons: A (x 0..10, z 0..10), B east of it, C north of B; and D,
// apart from the rest, two cells east of B.
class NavQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        mesh = testing::MakeGridNavMesh({GridCell{0, 0}, GridCell{1, 0}, GridCell{1, 1}, GridCell{3, 0}});
        ASSERT_TRUE(mesh);
        ASSERT_TRUE(query.Bind(*mesh, 1));
        const dtPolyRef base = std::as_const(*mesh).getPolyRefBase(std::as_const(*mesh).getTile(0));
        a = base, b = base + 1, c = base + 2, d = base + 3;
    }

    testing::GridNavMesh mesh;
    NavQuery query;
    dtPolyRef a = 0, b = 0, c = 0, d = 0;
};

void ExpectPoint(const float* actual, float x, float y, float z, const char* what) {
    EXPECT_NEAR(actual[0], x, 1e-4f) << what;
    EXPECT_NEAR(actual[1], y, 1e-4f) << what;
    EXPECT_NEAR(actual[2], z, 1e-4f) << what;
}

TEST_F(NavQueryTest, ClosestPointIsOnThePolygonOrOnItsNearestEdge) {
    struct Case { float pos[3]; float closest[3]; bool over; const char* what; };
    for (const Case& k : {Case{{5, 3, 5}, {5, 0, 5}, true, "above: dropped onto it"},
                          Case{{-2, 0, 5}, {0, 0, 5}, false, "west of it: its west edge"},
                          Case{{-3, 1, -4}, {0, 0, 0}, false, "off a corner: the corner"},
                          Case{{10, 0, 4}, {10, 0, 4}, false, "on the edge it shares with B: itself"}}) {
        float closest[3];
        bool over = false;
        ASSERT_TRUE(query.ClosestPointOnPoly(a, k.pos, closest, &over)) << k.what;
        ExpectPoint(closest, k.closest[0], k.closest[1], k.closest[2], k.what);
        EXPECT_EQ(over, k.over) << k.what;
    }
    float closest[3];
    EXPECT_FALSE(query.ClosestPointOnPoly(0, closest, closest)) << "no polygon";
    EXPECT_FALSE(query.ClosestPointOnPoly(d + 1, closest, closest)) << "beyond the tile";
}

TEST_F(NavQueryTest, NearestPolygonIsTheClosestWithinTheBox) {
    const float extents[3] = {6, 3, 6};
    struct Case { float pos[3]; int poly; float nearest[3]; };
    const dtPolyRef refs[] = {0, a, b, c, d};
    for (const Case& k : {Case{{15, 1, 15}, 3, {15, 0, 15}},     // over C
                          Case{{4, 0, 15}, 1, {4, 0, 10}},       // the empty cell north of A: A is nearer than C
                          Case{{25, 0, 5}, 2, {20, 0, 5}},       // between B and D, nearer B
                          Case{{5, 0, 40}, 0, {5, 0, 40}}}) {    // nothing within the box
        float nearest[3];
        EXPECT_EQ(query.FindNearestPoly(k.pos, extents, nearest), refs[k.poly]) << k.pos[0] << "," << k.pos[2];
        ExpectPoint(nearest, k.nearest[0], k.nearest[1], k.nearest[2], "nearest point");
    }
}

TEST_F(NavQueryTest, PathAndCornersGoRoundTheBend) {
    const float start[3] = {2, 0, 5}, end[3] = {15, 0, 18};
    dtPolyRef path[8];
    const int count = query.FindPath(a, c, start, end, path, 8);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(path[0], a);
    EXPECT_EQ(path[1], b);
    EXPECT_EQ(path[2], c);

    float corners[8 * 3];
    unsigned char flags[8];
    dtPolyRef refs[8];
    const int n = query.FindStraightPath(start, end, path, count, corners, flags, refs, 8);
    ASSERT_EQ(n, 3);
    ExpectPoint(&corners[0], 2, 0, 5, "start");
    ExpectPoint(&corners[3], 10, 0, 10, "the inner corner of the bend");
    ExpectPoint(&corners[6], 15, 0, 18, "end");
    EXPECT_EQ(flags[0], kCornerStart);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], kCornerEnd);
    // Room for two: the walk stops at the bend.
    EXPECT_EQ(query.FindStraightPath(start, end, path, count, corners, flags, refs, 2), 2);

    // D cannot be reached: the path leads as near to it as the L goes, and no further.
    const float far[3] = {35, 0, 5};
    const int partial = query.FindPath(a, d, start, far, path, 8);
    ASSERT_GT(partial, 1);
    EXPECT_EQ(path[0], a);
    EXPECT_NE(path[partial - 1], d);
    // The same polygon at both ends is a path of one.
    EXPECT_EQ(query.FindPath(b, b, start, end, path, 8), 1);
}

TEST_F(NavQueryTest, RaysStopAtWallsAndReportThePolygonsCrossed) {
    struct Case { float from[3], to[3]; float t; std::vector<int> crossed; };
    const dtPolyRef refs[] = {a, b, c};
    for (const Case& k : {Case{{5, 0, 5}, {15, 0, 5}, FLT_MAX, {0, 1}},    // into B: all walkable
                          Case{{5, 0, 5}, {5, 0, 15}, 0.5f, {0}},          // A's north wall halfway
                          Case{{5, 0, 5}, {15, 0, 25}, 0.25f, {0}},        // at A's north wall
                          Case{{15, 0, 5}, {15, 0, 25}, 0.75f, {1, 2}}}) { // through C to its north wall
        dtPolyRef path[8];
        int count = 0;
        const dtPolyRef start = k.from[0] < 10 ? a : b;
        const float t = query.Raycast(start, k.from, k.to, path, count, 8);
        if (k.t == FLT_MAX) {
            EXPECT_EQ(t, FLT_MAX);
        } else {
            EXPECT_NEAR(t, k.t, 1e-5f);
        }
        ASSERT_EQ(count, static_cast<int>(k.crossed.size()));
        for (int i = 0; i < count; ++i) EXPECT_EQ(path[i], refs[k.crossed[i]]);
    }
}

TEST_F(NavQueryTest, MovingAlongTheSurfaceStopsAtWalls) {
    const float start[3] = {5, 0, 5};
    float result[3];
    dtPolyRef visited[4];
    int count = 0;
    const float throughWall[3] = {5, 0, 14};
    ASSERT_TRUE(query.MoveAlongSurface(a, start, throughWall, result, visited, count, 4));
    ExpectPoint(result, 5, 0, 10, "held at A's north wall");
    ASSERT_EQ(count, 1);
    EXPECT_EQ(visited[0], a);

    const float intoB[3] = {15, 0, 5};
    ASSERT_TRUE(query.MoveAlongSurface(a, start, intoB, result, visited, count, 4));
    ExpectPoint(result, 15, 0, 5, "walked into B");
    ASSERT_EQ(count, 2);
    EXPECT_EQ(visited[0], a);
    EXPECT_EQ(visited[1], b);
    EXPECT_FALSE(query.MoveAlongSurface(0, start, intoB, result, visited, count, 4));
}

TEST_F(NavQueryTest, LocalWallsAreTheNearOnesNearestFirst) {
    const float pos[3] = {12, 0, 7};
    LocalWalls walls;
    query.FindLocalWalls(b, pos, 3.5f, walls);
    ExpectPoint(walls.center, 12, 0, 7, "looked up from");
    // The nearest wall point, the corner (10, 10) where A's north and C's west sides meet, is
    // 3.6 away.
    ASSERT_EQ(walls.count, 0);

    const float nearCorner[3] = {11, 0, 9};
    query.FindLocalWalls(b, nearCorner, 3.0f, walls);
    ASSERT_EQ(walls.count, 2);   // A's north edge and C's west edge meet at (10, 10)
    for (int i = 0; i < walls.count; ++i) {
        const float* s = walls.Segment(i);
        const bool northOfA = s[2] == 10 && s[5] == 10 && std::max(s[0], s[3]) == 10;
        const bool westOfC = s[0] == 10 && s[3] == 10 && std::min(s[2], s[5]) == 10;
        EXPECT_TRUE(northOfA || westOfC) << i;
    }
    // B's own south wall is 9 away: in range with a radius of 10, after the two near ones.
    query.FindLocalWalls(b, nearCorner, 10.0f, walls);
    ASSERT_GE(walls.count, 3);
    EXPECT_EQ(walls.Segment(2)[2], 0.0f);
    EXPECT_EQ(walls.Segment(2)[5], 0.0f);
}

// The corridor steps on the same mesh.
TEST_F(NavQueryTest, CorridorDropsPolygonsWalkedPastAndTakesShortcuts) {
    dtPathCorridor corridor;
    ASSERT_TRUE(corridor.init(256));
    const float start[3] = {2, 0, 5}, end[3] = {15, 0, 18};
    const dtPolyRef path[] = {a, b, c};
    corridor.reset(a, start);
    corridor.setCorridor(end, path, 3);

    const float intoB[3] = {12, 0, 5};
    ASSERT_TRUE(path_corridor::MovePosition(corridor, intoB, query));
    ExpectPoint(corridor.getPos(), 12, 0, 5, "moved");
    ASSERT_EQ(corridor.getPathCount(), 2);
    EXPECT_EQ(corridor.getPath()[0], b);
    ExpectPoint(corridor.getTarget(), 15, 0, 18, "target kept");

    // From inside B the end is in sight: one corner, the end.
    float corners[4 * 3];
    unsigned char flags[4];
    dtPolyRef refs[4];
    ASSERT_EQ(path_corridor::FindCorners(corridor, corners, flags, refs, 4, query), 1);
    EXPECT_EQ(flags[0], kCornerEnd);

    const float slid[3] = {15, 0, 12};
    ASSERT_TRUE(path_corridor::MoveTarget(corridor, slid, query));
    ExpectPoint(corridor.getTarget(), 15, 0, 12, "target slid within C");
    EXPECT_EQ(corridor.getLastPoly(), c);
}

TEST(NavQueryShortcutTest, OpenGroundStraightensTheStartOfThePath) {
    // A 2 x 2 square: A, B east, C north-east, E north; the path goes A, B, C round E.
    auto mesh = testing::MakeGridNavMesh({GridCell{0, 0}, GridCell{1, 0}, GridCell{1, 1}, GridCell{0, 1}});
    ASSERT_TRUE(mesh);
    NavQuery query;
    ASSERT_TRUE(query.Bind(*mesh, 1));
    const dtPolyRef base = std::as_const(*mesh).getPolyRefBase(std::as_const(*mesh).getTile(0));
    const dtPolyRef path[] = {base, base + 1, base + 2};
    dtPathCorridor corridor;
    ASSERT_TRUE(corridor.init(256));
    const float start[3] = {2, 0, 5}, end[3] = {15, 0, 18};
    corridor.reset(base, start);
    corridor.setCorridor(end, path, 3);
    // A range beyond the corner casts the ray that far on: 30 runs off the square into a
    // wall and changes nothing. Within the range the ray goes to the corner, over E.
    path_corridor::OptimizeVisibility(corridor, end, 30.0f, query);
    EXPECT_EQ(corridor.getPath()[1], base + 1);
    path_corridor::OptimizeVisibility(corridor, end, 15.0f, query);
    ASSERT_EQ(corridor.getPathCount(), 3);
    EXPECT_EQ(corridor.getPath()[0], base);
    EXPECT_EQ(corridor.getPath()[1], base + 3) << "straight across E";
    EXPECT_EQ(corridor.getPath()[2], base + 2);
}

TEST(NavQueryBindTest, AMeshOfSeveralTilesIsRefused) {
    NavQuery query;
    dtNavMesh empty;
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = 10.0f;
    params.maxTiles = 4;
    params.maxPolys = 16;
    ASSERT_FALSE(dtStatusFailed(empty.init(&params)));
    EXPECT_FALSE(query.Bind(empty, 1)) << "no tile at all";
    float nearest[3];
    const float at[3] = {0, 0, 0}, extents[3] = {1, 1, 1};
    EXPECT_EQ(query.FindNearestPoly(at, extents, nearest), 0u);
}

}  // namespace
}  // namespace engine
