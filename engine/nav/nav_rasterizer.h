// The first step of a bake: the ground's triangles into the heightfield's spans. Recast's own
// rasterizer clips triangles at cell edges with multiply-adds that its arm64 build fuses, so a
// ground edge lying on a cell edge filled one cell more or less there than on x86-64 and the
// whole mesh came out another. This is the same clipping, rounded the same on every CPU; the
// later steps of the bake work on the cells' whole numbers.
#pragma once

#include <Recast.h>

namespace engine {

// Adds a span for every cell each triangle touches (areas per triangle, as
// rcRasterizeTriangles takes them); false when the heightfield runs out of memory.
bool RasterizeTriangles(rcContext& context, const float* verts, const int* tris, const unsigned char* areas,
                        int triangleCount, rcHeightfield& heightfield, int flagMergeThreshold);

}  // namespace engine
