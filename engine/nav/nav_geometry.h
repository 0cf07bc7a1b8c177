// The plane geometry the crowd steps on: points against segments, polygons and triangles on
// the ground plane (x, z; y is up). Compiled with the game's own flags, so that it rounds the
// same on every CPU: Detour's compiled copies of these fuse multiply-adds on arm64 and not on
// x86-64, and a battle recorded on one then plays out differently on the other.
#pragma once

namespace engine::nav_geometry {

// Twice the signed area of the triangle a, b, c on the ground plane, signed as Detour signs
// it (its meshes wind so that the inside of a polygon reads negative).
inline float TriArea2D(const float* a, const float* b, const float* c) {
    const float abx = b[0] - a[0], abz = b[2] - a[2];
    const float acx = c[0] - a[0], acz = c[2] - a[2];
    return acx * abz - abx * acz;
}

inline float Perp2D(const float* u, const float* v) { return u[2] * v[0] - u[0] * v[2]; }
inline float Dot2D(const float* u, const float* v) { return u[0] * v[0] + u[2] * v[2]; }

// Squared ground distance from `point` to the segment p -> q, and where along it (0 .. 1) the
// nearest point lies.
float DistancePointSegmentSquared2D(const float* point, const float* p, const float* q, float& t);

// Whether `point` lies inside the convex or concave polygon `verts` (count points, x y z each).
bool PointInPolygon(const float* point, const float* verts, int count);

// Inside the polygon, and the squared distance to each edge i (verts[i] -> verts[i + 1]) with
// the place along it, into `edgeDistance` and `edgeT` (count entries each).
bool DistancePointPolygonEdges(const float* point, const float* verts, int count, float* edgeDistance, float* edgeT);

// The segment p0 -> p1 against a convex polygon: false when it misses; else the entering and
// leaving fractions and edges (-1: starts inside / ends inside).
bool IntersectSegmentPolygon2D(const float* p0, const float* p1, const float* verts, int count, float& tmin,
                               float& tmax, int& edgeMin, int& edgeMax);

// Whether two convex polygons overlap on the ground plane by more than a hair.
bool PolygonsOverlap2D(const float* a, int countA, const float* b, int countB);

// The height of triangle a, b, c above `point`, when the point lies over it.
bool HeightOverTriangle(const float* point, const float* a, const float* b, const float* c, float& height);

// a + (b - a) * t, every coordinate.
void Lerp(float* out, const float* a, const float* b, float t);

}  // namespace engine::nav_geometry
