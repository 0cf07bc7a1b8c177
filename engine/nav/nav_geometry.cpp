/*
 * Answers questions about points, segments and convex shapes on the ground plane with plain float
 * arithmetic and no stored state. Polygon loops keep j one vertex behind i, so the closing edge
 * comes first and an edge goes by the index of its starting vertex. One crossing test serves both
 * inside checks, and projections onto edge normals serve the overlap test.
 */
#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::nav_geometry {

float DistancePointSegmentSquared2D(const float* point, const float* p, const float* q, float& t) {
    const float pqx = q[0] - p[0], pqz = q[2] - p[2];
    float dx = point[0] - p[0], dz = point[2] - p[2];
    const float length = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    // A segment of no length leaves t at 0 and measures to p. For p (0, 0), q (4, 0) and point (5,
    // 3), t is 20 / 16, clamped to 1, and the result is 1 + 9 = 10.
    if (length > 0.0f) t /= length;
    t = std::clamp(t, 0.0f, 1.0f);
    dx = p[0] + t * pqx - point[0];
    dz = p[2] + t * pqz - point[2];
    return dx * dx + dz * dz;
}

// Crossings of a ray along +x from the point with the edge a -> b.
static bool Crosses(const float* point, const float* a, const float* b) {
    // One end must lie strictly above the point and the other not, so a vertex level with the ray
    // is not counted twice, and an edge along x stops here before the division by zero.
    return ((a[2] > point[2]) != (b[2] > point[2])) &&
           (point[0] < (b[0] - a[0]) * (point[2] - a[2]) / (b[2] - a[2]) + a[0]);
}

bool PointInPolygon(const float* point, const float* verts, int count) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++)
        if (Crosses(point, &verts[i * 3], &verts[j * 3])) inside = !inside;
    return inside;
}

bool DistancePointPolygonEdges(const float* point, const float* verts, int count, float* edgeDistance, float* edgeT) {
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if (Crosses(point, vi, vj)) inside = !inside;
        edgeDistance[j] = DistancePointSegmentSquared2D(point, vj, vi, edgeT[j]);
    }
    return inside;
}

// Clips the segment against one edge after another, narrowing tmin .. tmax; the winding must give
// points inside n >= 0. For the square (0, 0), (0, 4), (4, 4), (4, 0) and a segment from (-2, 2)
// to (6, 2), edge 0 gives -8 / -32 = 0.25 and edge 2 gives 24 / 32 = 0.75.
bool IntersectSegmentPolygon2D(const float* p0, const float* p1, const float* verts, int count, float& tmin,
                               float& tmax, int& edgeMin, int& edgeMax) {
    constexpr float kParallel = 0.000001f;
    tmin = 0.0f;
    tmax = 1.0f;
    edgeMin = edgeMax = -1;
    const float dir[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        const float edge[3] = {vi[0] - vj[0], vi[1] - vj[1], vi[2] - vj[2]};
        const float diff[3] = {p0[0] - vj[0], p0[1] - vj[1], p0[2] - vj[2]};
        const float n = Perp2D(edge, diff);
        const float d = Perp2D(dir, edge);
        if (std::fabs(d) < kParallel) {
            if (n < 0.0f) return false;   // parallel and outside this edge
            continue;
        }
        const float t = n / d;
        if (d < 0.0f) {   // entering across this edge
            if (t > tmin) {
                tmin = t;
                edgeMin = j;
                if (tmin > tmax) return false;
            }
        } else if (t < tmax) {   // leaving across it
            tmax = t;
            edgeMax = j;
            if (tmax < tmin) return false;
        }
    }
    return true;
}

// The range a polygon covers along `axis`.
static void Project(const float* axis, const float* verts, int count, float& low, float& high) {
    low = high = Dot2D(axis, verts);
    for (int i = 1; i < count; ++i) {
        const float d = Dot2D(axis, &verts[i * 3]);
        low = std::min(low, d);
        high = std::max(high, d);
    }
}

// No edge normal of `a` separates the two.
static bool NoSeparatingEdge(const float* a, int countA, const float* b, int countB) {
    constexpr float kTouch = 1e-4f;   // polygons sharing an edge do not overlap
    for (int i = 0, j = countA - 1; i < countA; j = i++) {
        const float* va = &a[j * 3];
        const float* vb = &a[i * 3];
        // Not normalized: projections, and with them what kTouch means in distance, scale with the
        // edge's length.
        const float normal[3] = {vb[2] - va[2], 0.0f, -(vb[0] - va[0])};
        float lowA, highA, lowB, highB;
        Project(normal, a, countA, lowA, highA);
        Project(normal, b, countB, lowB, highB);
        if (lowA + kTouch > highB || highA - kTouch < lowB) return false;
    }
    return true;
}

bool PolygonsOverlap2D(const float* a, int countA, const float* b, int countB) {
    // Both calls are needed, since the separating line may run along an edge of either polygon.
    return NoSeparatingEdge(a, countA, b, countB) && NoSeparatingEdge(b, countB, a, countA);
}

bool HeightOverTriangle(const float* point, const float* a, const float* b, const float* c, float& height) {
    constexpr float kDegenerate = 1e-6f;
    const float v0[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float v1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v2[3] = {point[0] - a[0], point[1] - a[1], point[2] - a[2]};
    // Barycentric coordinates scaled by the triangle's doubled area.
    float denominator = v0[0] * v1[2] - v0[2] * v1[0];
    if (std::fabs(denominator) < kDegenerate) return false;
    float u = v1[2] * v2[0] - v1[0] * v2[2];
    float v = v0[0] * v2[2] - v0[2] * v2[0];
    // Flipping all three signs lets either winding pass the same test below. Here u weighs c and v
    // weighs b.
    if (denominator < 0.0f) {
        denominator = -denominator;
        u = -u;
        v = -v;
    }
    if (u < 0.0f || v < 0.0f || u + v > denominator) return false;
    height = a[1] + (v0[1] * u + v1[1] * v) / denominator;
    return true;
}

// t is not clamped, and `out` may be `a` or `b`, since each coordinate is read before it is
// written.
void Lerp(float* out, const float* a, const float* b, float t) {
    for (int k = 0; k < 3; ++k) out[k] = a[k] + (b[k] - a[k]) * t;
}

}  // namespace engine::nav_geometry
