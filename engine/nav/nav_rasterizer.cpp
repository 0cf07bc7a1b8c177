/*
 * Turns triangles into heightfield spans by cutting each one down to the cells it covers.
 * RasterizeTriangles works out the reciprocals of the cell sizes once and hands over the triangles
 * one at a time; RasterizeTriangle then slices a triangle into strips along z and each strip into
 * cells along x, both with Divide. The height range of what is left in a cell, read by Extent,
 * becomes the span given to rcAddSpan. A span that cannot be added ends the whole run with false,
 * and the spans added before it stay in the field.
 */
#include "engine/nav/nav_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Cutting a convex polygon with a line adds at most one corner, so three corners and four cuts
// give 3 + 4 = 7.
constexpr int kMaxClipped = 7;   // a triangle clipped by a cell's four sides

void Copy(float* out, const float* v) { std::memcpy(out, v, 3 * sizeof(float)); }

// Splits a convex polygon at `at` along `axis`: the part below into `below`, the rest into `above`.
void Divide(const float* in, int count, float* below, int& belowCount, float* above, int& aboveCount, float at,
            int axis) {
    float d[kMaxClipped + 5];
    // Positive below the line, negative above it, zero on it.
    for (int i = 0; i < count; ++i) d[i] = at - in[i * 3 + axis];
    int m = 0, n = 0;
    for (int i = 0, j = count - 1; i < count; j = i, ++i) {
        const bool inJ = d[j] >= 0.0f, inI = d[i] >= 0.0f;
        if (inJ != inI) {
            // The signs differ here, so the divisor is not zero. With the line at 2, j at 1 and i
            // at 5, d is 1 and -3, s is 1 / 4, and the new point lies at 1 + 4 * 0.25 = 2.
            const float s = d[j] / (d[j] - d[i]);
            for (int k = 0; k < 3; ++k) below[m * 3 + k] = in[j * 3 + k] + (in[i * 3 + k] - in[j * 3 + k]) * s;
            // Copied rather than worked out again, so both sides share exactly the same point.
            Copy(&above[n * 3], &below[m * 3]);
            ++m;
            ++n;
            // Points on the line went to both sides just above.
            if (d[i] > 0.0f) {
                Copy(&below[m++ * 3], &in[i * 3]);
            } else if (d[i] < 0.0f) {
                Copy(&above[n++ * 3], &in[i * 3]);
            }
        } else {
            if (d[i] >= 0.0f) {
                Copy(&below[m++ * 3], &in[i * 3]);
                // A corner exactly on the line falls through and goes to both sides.
                if (d[i] != 0.0f) continue;
            }
            Copy(&above[n++ * 3], &in[i * 3]);
        }
    }
    belowCount = m;
    aboveCount = n;
}

// The lowest and highest coordinate `axis` of the points.
void Extent(const float* points, int count, int axis, float& low, float& high) {
    low = high = points[axis];
    for (int i = 1; i < count; ++i) {
        low = std::min(low, points[i * 3 + axis]);
        high = std::max(high, points[i * 3 + axis]);
    }
}

bool RasterizeTriangle(rcContext& context, const float* v0, const float* v1, const float* v2, unsigned char area,
                       rcHeightfield& hf, float invCell, float invHeight, int flagMergeThreshold) {
    const float* bmin = hf.bmin;
    const float* bmax = hf.bmax;
    const float cs = hf.cs;
    float tmin[3], tmax[3];
    for (int k = 0; k < 3; ++k) {
        tmin[k] = std::min({v0[k], v1[k], v2[k]});
        tmax[k] = std::max({v0[k], v1[k], v2[k]});
    }
    // The comparisons are strict, so a triangle that only touches the field's bounds is still
    // processed.
    for (int k = 0; k < 3; ++k)
        if (bmin[k] > tmax[k] || bmax[k] < tmin[k]) return true;   // outside the field
    const float fieldHeight = bmax[1] - bmin[1];
    const int row0 = std::clamp(static_cast<int>((tmin[2] - bmin[2]) * invCell), 0, hf.height - 1);
    const int row1 = std::clamp(static_cast<int>((tmax[2] - bmin[2]) * invCell), 0, hf.height - 1);

    // Room for four polygons of up to seven corners. The pointers into it trade places below
    // instead of the points being copied.
    float buffer[kMaxClipped * 3 * 4];
    float* in = buffer;
    float* row = buffer + kMaxClipped * 3;
    float* cell = row + kMaxClipped * 3;
    float* rest = cell + kMaxClipped * 3;
    Copy(&in[0], v0);
    Copy(&in[3], v1);
    Copy(&in[6], v2);
    int inCount = 3, rowCount = 0;
    for (int y = row0; y <= row1; ++y) {
        // This row's strip off the polygon; the rest stays for the rows after.
        const float rowStart = bmin[2] + static_cast<float>(y) * cs;
        // The remainder goes into `cell`, free at this point, and the swap makes it the input of
        // the next row. inCount is passed by value as the count and by reference as the result, so
        // overwriting it is fine. Rows must run upwards, as each cut starts from what the last one
        // left.
        Divide(in, inCount, row, rowCount, cell, inCount, rowStart + cs, 2);
        std::swap(in, cell);
        if (rowCount < 3) continue;
        float minX, maxX;
        Extent(row, rowCount, 0, minX, maxX);
        const int column0 = std::clamp(static_cast<int>((minX - bmin[0]) * invCell), 0, hf.width - 1);
        const int column1 = std::clamp(static_cast<int>((maxX - bmin[0]) * invCell), 0, hf.width - 1);
        int cellCount = 0, restCount = rowCount;
        for (int x = column0; x <= column1; ++x) {
            const float columnStart = bmin[0] + static_cast<float>(x) * cs;
            Divide(row, restCount, cell, cellCount, rest, restCount, columnStart + cs, 0);
            // Swapped before the size check, so the remainder moves on to the next column even
            // when this cell got nothing.
            std::swap(row, rest);
            if (cellCount < 3) continue;
            float low, high;
            Extent(cell, cellCount, 1, low, high);
            // From here on heights are measured from the field's floor.
            low -= bmin[1];
            high -= bmin[1];
            if (high < 0.0f || low > fieldHeight) continue;
            low = std::max(low, 0.0f);
            high = std::min(high, fieldHeight);
            const int spanLow = std::clamp(static_cast<int>(std::floor(low * invHeight)), 0, RC_SPAN_MAX_HEIGHT);
            // At least one unit high, so a flat piece still leaves a span: with invHeight 4, a
            // piece at height 1.0 covers 4 to 5, and one from 1.1 to 1.3 covers 4 to 6.
            const int spanHigh =
                std::clamp(static_cast<int>(std::ceil(high * invHeight)), spanLow + 1, RC_SPAN_MAX_HEIGHT);
            if (!rcAddSpan(&context, hf, x, y, static_cast<unsigned short>(spanLow),
                           static_cast<unsigned short>(spanHigh), area, flagMergeThreshold))
                return false;
        }
    }
    return true;
}

}  // namespace

bool RasterizeTriangles(rcContext& context, const float* verts, const int* tris, const unsigned char* areas,
                        int triangleCount, rcHeightfield& heightfield, int flagMergeThreshold) {
    const float invCell = 1.0f / heightfield.cs;
    const float invHeight = 1.0f / heightfield.ch;
    for (int t = 0; t < triangleCount; ++t) {
        // Three vertex numbers, each times three to reach its x y z.
        const int* tri = &tris[t * 3];
        if (!RasterizeTriangle(context, &verts[tri[0] * 3], &verts[tri[1] * 3], &verts[tri[2] * 3], areas[t],
                               heightfield, invCell, invHeight, flagMergeThreshold))
            return false;
    }
    return true;
}

}  // namespace engine
