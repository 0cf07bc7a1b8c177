/*
 * Answers path, nearest point, surface move, ray and wall queries on a Detour mesh that has
 * exactly one tile. Bind comes first and caches the tile and a bounding box per polygon; after
 * that, references from callers pass through Poly, which turns them into plain indices or -1.
 * FindPath yields a corridor of polygons and FindStraightPath pulls it tight into corners.
 * FindPath, MoveAlongSurface and the wall search share one node array, which each invalidates by
 * raising _stamp, so one object can run only one of them at a time.
 */
#include "engine/nav/nav_query.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/nav/nav_geometry.h"

namespace engine {

using namespace nav_geometry;

namespace {

// Bits of Node::flags. Zero means the current search has not visited the polygon yet, which
// FindPath relies on to place the node.
constexpr unsigned char kOpen = 1;
constexpr unsigned char kClosed = 2;
constexpr float kHeuristicScale = 0.999f;   // a shade under the distance, so A* stays admissible
constexpr int kSearchQueue = 48;            // polygons a surface move or neighbourhood keeps queued
constexpr int kMaxNeighbourhood = 16;       // polygons whose walls an agent considers
constexpr int kMaxPolyVerts = DT_VERTS_PER_POLYGON;

float DistanceSquared(const float* a, const float* b) {
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
float Distance(const float* a, const float* b) { return std::sqrt(DistanceSquared(a, b)); }
void Copy(float* out, const float* v) { std::memcpy(out, v, 3 * sizeof(float)); }
// Within a sixteen-thousandth: the same corner twice.
bool Same(const float* a, const float* b) { return DistanceSquared(a, b) < (1.0f / 16384.0f) * (1.0f / 16384.0f); }

}  // namespace

// The state FindLocalWalls leaves for an invalid start polygon: no walls, and a centre too far
// away to be taken for one near a real position.
void LocalWalls::Reset() {
    center[0] = center[1] = center[2] = FLT_MAX;
    count = 0;
}

// False when the mesh has no baked tile or more than one; the query then stays unbound, since
// _tile is set only after the scan. The tile is kept by pointer, so the mesh has to outlive the
// binding.
bool NavQuery::Bind(const dtNavMesh& mesh, unsigned short includeFlags) {
    Unbind();
    const dtMeshTile* only = nullptr;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // A tile slot without a header holds no data.
        if (!tile || !tile->header) continue;
        if (only) return false;   // the game bakes one tile; queries across tiles are not needed
        only = tile;
    }
    if (!only) return false;
    _tile = only;
    // References within a tile are consecutive, so reference minus base is the polygon's index:
    // with a base of 1000, reference 1007 is polygon 7.
    _base = mesh.getPolyRefBase(only);
    _polyCount = only->header->polyCount;
    _include = includeFlags;
    _climb = only->header->walkableClimb;
    // Six floats per polygon, the lowest x, y, z and then the highest, so polygon 2 starts at
    // element 12.
    _bounds.assign(static_cast<size_t>(_polyCount) * 6, 0.0f);
    for (int p = 0; p < _polyCount; ++p) {
        float* b = &_bounds[static_cast<size_t>(p) * 6];
        const dtPoly& poly = only->polys[p];
        const dtPolyDetail& detail = only->detailMeshes[p];
        for (int k = 0; k < 3; ++k) {
            b[k] = FLT_MAX;
            b[3 + k] = -FLT_MAX;
        }
        auto grow = [b](const float* v) {
            for (int k = 0; k < 3; ++k) {
                b[k] = std::min(b[k], v[k]);
                b[3 + k] = std::max(b[3 + k], v[k]);
            }
        };
        for (int v = 0; v < poly.vertCount; ++v) grow(&only->verts[poly.verts[v] * 3]);
        // Detail vertices can lie above or below the polygon's own corners. Without them the box
        // would be too flat, and FindNearestPoly would skip polygons whose real surface is in
        // range.
        for (int v = 0; v < detail.vertCount; ++v) grow(&only->detailVerts[(detail.vertBase + v) * 3]);
    }
    _nodes.assign(_polyCount, Node{});
    _stamp = 0;
    return true;
}

// The gate for references: gives -1 when nothing is bound, the reference is outside the tile, the
// polygon is not ground, or it carries none of the included flags. Callers test for a negative
// result before indexing any array.
int NavQuery::Poly(dtPolyRef ref) const {
    // References are unsigned, so one below the base has to be refused before the subtraction,
    // which would wrap around.
    if (!_tile || ref < _base) return -1;
    const dtPolyRef index = ref - _base;
    if (index >= static_cast<dtPolyRef>(_polyCount)) return -1;
    const dtPoly& poly = _tile->polys[index];
    if (poly.getType() != DT_POLYTYPE_GROUND || !(poly.flags & _include)) return -1;
    return static_cast<int>(index);
}

const float* NavQuery::Vertex(int poly, int corner) const {
    return &_tile->verts[_tile->polys[poly].verts[corner] * 3];
}

int NavQuery::Verts(int poly, float* out) const {
    const int count = _tile->polys[poly].vertCount;
    for (int v = 0; v < count; ++v) Copy(&out[v * 3], Vertex(poly, v));
    return count;
}

// Edges store the neighbour's index plus one, with 0 for a border: a stored 5 means polygon 4. The
// result goes through Poly again, so a neighbour excluded by its flags gives -1 and acts as a wall
// in every search here.
int NavQuery::Neighbour(int poly, int edge) const {
    const unsigned short nei = _tile->polys[poly].neis[edge];
    if (nei == 0 || (nei & DT_EXT_LINK)) return -1;   // one tile: no links outside it
    return Poly(Ref(nei - 1));
}

// Finds the shared edge by trying each edge of `from`. Left and right follow the corner order of
// `from`, so swapping the two polygons swaps the sides; FindStraightPath depends on asking in
// walking order.
bool NavQuery::Portal(int from, int to, float* left, float* right) const {
    const int count = _tile->polys[from].vertCount;
    for (int edge = 0; edge < count; ++edge) {
        if (Neighbour(from, edge) != to) continue;
        Copy(left, Vertex(from, edge));
        Copy(right, Vertex(from, (edge + 1) % count));
        return true;
    }
    return false;
}

// Corner numbers below the polygon's vertex count mean its own vertices, the rest its extra detail
// vertices: in a polygon of 5 corners, number 6 is detail vertex 1. The returned bytes go on to a
// fourth one holding the edge flags.
const unsigned char* NavQuery::DetailTriangle(int poly, int t, const float* (&v)[3]) const {
    const dtPolyDetail& detail = _tile->detailMeshes[poly];
    const dtPoly& p = _tile->polys[poly];
    const unsigned char* tri = &_tile->detailTris[(detail.triBase + t) * 4];
    for (int k = 0; k < 3; ++k)
        v[k] = tri[k] < p.vertCount ? Vertex(poly, tri[k])
                                    : &_tile->detailVerts[(detail.vertBase + tri[k] - p.vertCount) * 3];
    return tri;
}

bool NavQuery::DetailHeight(int poly, const float* pos, float& height) const {
    const int triangles = _tile->detailMeshes[poly].triCount;
    for (int t = 0; t < triangles; ++t) {
        const float* v[3];
        DetailTriangle(poly, t, v);
        if (HeightOverTriangle(pos, v[0], v[1], v[2], height)) return true;
    }
    return false;
}

// The nearest point to `pos` on the edges of the detail triangles (only the polygon's outline
// when `boundaryOnly`), with its height.
void NavQuery::ClosestOnDetailEdges(int poly, const float* pos, float* closest, bool boundaryOnly) const {
    const int triangles = _tile->detailMeshes[poly].triCount;
    float best = FLT_MAX, bestT = 0.0f;
    const float* bestFrom = nullptr;
    const float* bestTo = nullptr;
    for (int t = 0; t < triangles; ++t) {
        const float* v[3];
        const unsigned char* tri = DetailTriangle(poly, t, v);
        for (int k = 0, j = 2; k < 3; j = k++) {
            // The fourth byte packs two bits per edge, and edge j runs from v[j] to v[k]. The loop
            // starts with j = 2, the edge from corner 2 back to corner 0, whose flags are bits 4
            // and 5.
            const bool boundary = ((tri[3] >> (j * 2)) & 0x3) == DT_DETAIL_EDGE_BOUNDARY;
            if (boundaryOnly && !boundary) continue;
            float along = 0.0f;
            const float d = DistancePointSegmentSquared2D(pos, v[j], v[k], along);
            if (d < best) {
                best = d;
                bestT = along;
                bestFrom = v[j];
                bestTo = v[k];
            }
        }
    }
    if (bestFrom) {
        Lerp(closest, bestFrom, bestTo, bestT);
    } else {
        // No edge qualified, so the point comes back unchanged rather than unset.
        Copy(closest, pos);
    }
}

// Height of the detail surface at `pos`, whose own height plays no part in the outline test.
// False, with `height` untouched, when the reference is invalid or the point is outside the
// outline.
bool NavQuery::PolyHeight(dtPolyRef ref, const float* pos, float& height) const {
    const int poly = Poly(ref);
    if (poly < 0) return false;
    float verts[kMaxPolyVerts * 3];
    const int count = Verts(poly, verts);
    if (!PointInPolygon(pos, verts, count)) return false;
    if (DetailHeight(poly, pos, height)) return true;
    // On an edge between detail triangles by a rounding: the nearest edge point's height.
    float closest[3];
    ClosestOnDetailEdges(poly, pos, closest, false);
    height = closest[1];
    return true;
}

// Over the polygon, only the height changes; beside it, the result slides to the nearest outline
// edge. `over` may be null, and is not written when the reference is invalid.
bool NavQuery::ClosestPointOnPoly(dtPolyRef ref, const float* pos, float* closest, bool* over) const {
    const int poly = Poly(ref);
    if (poly < 0) return false;
    Copy(closest, pos);
    float height = 0.0f;
    if (PolyHeight(ref, pos, height)) {
        closest[1] = height;
        if (over) *over = true;
        return true;
    }
    if (over) *over = false;
    ClosestOnDetailEdges(poly, pos, closest, true);
    return true;
}

// A cheaper relative of ClosestPointOnPoly that ignores the detail surface. A point inside the
// outline is returned as it is, height included; outside, the height is interpolated between the
// two corners of the nearest edge.
bool NavQuery::ClosestPointOnPolyBoundary(dtPolyRef ref, const float* pos, float* closest) const {
    const int poly = Poly(ref);
    if (poly < 0) return false;
    float verts[kMaxPolyVerts * 3], edgeDistance[kMaxPolyVerts], edgeT[kMaxPolyVerts];
    const int count = Verts(poly, verts);
    if (DistancePointPolygonEdges(pos, verts, count, edgeDistance, edgeT)) {
        Copy(closest, pos);
        return true;
    }
    int nearest = 0;
    for (int i = 1; i < count; ++i)
        if (edgeDistance[i] < edgeDistance[nearest]) nearest = i;
    Lerp(closest, &verts[nearest * 3], &verts[((nearest + 1) % count) * 3], edgeT[nearest]);
    return true;
}

// Tests every polygon in turn, using the cached boxes to reject most of the work early. Returns 0
// with `nearest` equal to `center` when nothing qualifies. The search box only selects candidates
// by their bounds, so the point found may itself lie outside it.
dtPolyRef NavQuery::FindNearestPoly(const float* center, const float* halfExtents, float* nearest) const {
    Copy(nearest, center);
    if (!_tile) return 0;
    float low[3], high[3];
    for (int k = 0; k < 3; ++k) {
        low[k] = center[k] - halfExtents[k];
        high[k] = center[k] + halfExtents[k];
    }
    dtPolyRef best = 0;
    float bestDistance = FLT_MAX;
    for (int p = 0; p < _polyCount; ++p) {
        const float* b = &_bounds[static_cast<size_t>(p) * 6];
        if (b[0] > high[0] || b[3] < low[0] || b[1] > high[1] || b[4] < low[1] || b[2] > high[2] || b[5] < low[2])
            continue;
        const dtPolyRef ref = Ref(p);
        if (Poly(ref) < 0) continue;
        float closest[3];
        bool over = false;
        ClosestPointOnPoly(ref, center, closest, &over);
        // Straight over or under a polygon, heights within the climb count as on it.
        float distance;
        if (over) {
            // With a climb of 0.4, a centre 1.0 above the floor scores 0.6 squared, 0.36, while
            // one 0.3 above scores 0.
            const float above = std::fabs(center[1] - closest[1]) - _climb;
            distance = above > 0.0f ? above * above : 0.0f;
        } else {
            distance = DistanceSquared(center, closest);
        }
        // Strictly nearer, so of two equal candidates the lower index wins and the answer is
        // repeatable.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = ref;
            Copy(nearest, closest);
        }
    }
    return best;
}

// Resets a node the first time the current search touches it. Starting a search therefore costs
// one increment of _stamp, however large the mesh; a search that reads a node before calling this
// would see leftovers of an earlier one.
NavQuery::Node& NavQuery::Fresh(int poly) {
    Node& node = _nodes[poly];
    if (node.stamp != _stamp) node = Node{_stamp};
    return node;
}

// Moves a gap up the binary heap until the parent is no dearer, then drops `poly` into it. Entry 5
// has parent 2. The order comes from Node::total, so that has to be stored before the call.
void NavQuery::BubbleUp(int at, int poly) {
    const float total = _nodes[poly].total;
    int parent = (at - 1) / 2;
    while (at > 0 && _nodes[_open[parent]].total > total) {
        _open[at] = _open[parent];
        at = parent;
        parent = (at - 1) / 2;
    }
    _open[at] = poly;
}

// Sinks the gap to the bottom by pulling up the cheaper child at each level, then lets BubbleUp
// find the right place for `poly` from there.
void NavQuery::TrickleDown(int at, int poly) {
    const int size = static_cast<int>(_open.size());
    int child = at * 2 + 1;
    while (child < size) {
        if (child + 1 < size && _nodes[_open[child]].total > _nodes[_open[child + 1]].total) ++child;
        _open[at] = _open[child];
        at = child;
        child = at * 2 + 1;
    }
    BubbleUp(at, poly);
}

void NavQuery::HeapPush(int poly) {
    _open.push_back(poly);
    BubbleUp(static_cast<int>(_open.size()) - 1, poly);
}

// Needs a non-empty heap. The last entry is taken off first and refills the gap at the root; if it
// was the only one, it is also the result and nothing has to move.
int NavQuery::HeapPop() {
    const int top = _open.front();
    const int last = _open.back();
    _open.pop_back();
    if (!_open.empty()) TrickleDown(0, last);
    return top;
}

// Only for a total that went down, because the entry is moved towards the root and never away from
// it. FindPath calls it after finding a cheaper route. The entry is found by a linear scan, as
// nodes do not record their heap place.
void NavQuery::HeapUpdate(int poly) {
    for (int i = 0; i < static_cast<int>(_open.size()); ++i)
        if (_open[i] == poly) {
            BubbleUp(i, poly);
            return;
        }
}

// A* over polygons. Returns the number of references written, or 0 for an invalid end or no room.
// When the goal cannot be reached, the path leads to the polygon that came nearest to it, so
// callers have to compare the last reference with `end`. A path longer than maxPath keeps its
// beginning.
int NavQuery::FindPath(dtPolyRef start, dtPolyRef end, const float* startPos, const float* endPos, dtPolyRef* path,
                       int maxPath) {
    const int from = Poly(start), to = Poly(end);
    if (from < 0 || to < 0 || maxPath <= 0) return 0;
    if (from == to) {
        path[0] = start;
        return 1;
    }
    ++_stamp;
    _open.clear();
    Node& first = Fresh(from);
    Copy(first.pos, startPos);
    first.total = Distance(startPos, endPos) * kHeuristicScale;
    first.flags = kOpen;
    HeapPush(from);
    int lastBest = from;
    float lastBestHeuristic = first.total;
    while (!_open.empty()) {
        const int best = HeapPop();
        Node& bestNode = _nodes[best];
        bestNode.flags = static_cast<unsigned char>((bestNode.flags & ~kOpen) | kClosed);
        // The goal counts only once it is the cheapest open node; when first reached, a shorter
        // way in may still be waiting in the heap.
        if (best == to) {
            lastBest = best;
            break;
        }
        const int parent = bestNode.parent;
        for (int edge = 0; edge < _tile->polys[best].vertCount; ++edge) {
            const int next = Neighbour(best, edge);
            if (next < 0 || next == parent) continue;
            Node& node = Fresh(next);
            // Later routes into the same polygon keep this position, so their costs are all
            // measured to one point and can be compared.
            if (node.flags == 0) {   // first visit: the node sits at the middle of the shared edge
                float left[3], right[3];
                Portal(best, next, left, right);
                for (int k = 0; k < 3; ++k) node.pos[k] = (left[k] + right[k]) * 0.5f;
            }
            float cost, heuristic;
            if (next == to) {
                // Entering the goal adds the final leg to the end position: a cost of 10 so far, 3
                // to the shared edge and 4 on to the end make 17, with nothing left to estimate.
                cost = bestNode.cost + Distance(bestNode.pos, node.pos) + Distance(node.pos, endPos);
                heuristic = 0.0f;
            } else {
                cost = bestNode.cost + Distance(bestNode.pos, node.pos);
                heuristic = Distance(node.pos, endPos) * kHeuristicScale;
            }
            const float total = cost + heuristic;
            // A closed node is opened again when a cheaper route turns up, so only routes that are
            // no better are skipped.
            if ((node.flags & (kOpen | kClosed)) && total >= node.total) continue;
            node.parent = best;
            node.flags = static_cast<unsigned char>(node.flags & ~kClosed);
            node.cost = cost;
            node.total = total;
            if (node.flags & kOpen) {
                HeapUpdate(next);
            } else {
                node.flags |= kOpen;
                HeapPush(next);
            }
            // Remembers the polygon nearest the end by estimate, the fallback when the heap runs
            // empty without reaching the goal.
            if (heuristic < lastBestHeuristic) {
                lastBestHeuristic = heuristic;
                lastBest = next;
            }
        }
    }
    return PathTo(lastBest, path, maxPath);
}

// Follows the parents twice, first to count and then to write, so no scratch buffer is needed.
// With a chain of 5 and room for 3, places 4 and 3 are passed over and 2, 1 and 0 are filled.
int NavQuery::PathTo(int last, dtPolyRef* path, int maxPath) const {
    int count = 0;
    for (int p = last; p >= 0; p = _nodes[p].parent) ++count;
    const int kept = std::min(count, maxPath);
    // Walking back from the last polygon, only the first `kept` from the start are written.
    int at = count;
    for (int p = last; p >= 0; p = _nodes[p].parent)
        if (--at < kept) path[at] = Ref(p);
    return kept;
}

// Slides from start towards end in plan, breadth first over connected polygons. The result is
// endPos if a searched polygon contains it, otherwise the wall point nearest to it. Its height
// comes from endPos or the wall edge, not from the detail surface. `visited` receives the chain of
// polygons from the start to the one holding the result.
bool NavQuery::MoveAlongSurface(dtPolyRef start, const float* startPos, const float* endPos, float* result,
                                dtPolyRef* visited, int& visitedCount, int maxVisited) {
    visitedCount = 0;
    const int first = Poly(start);
    if (first < 0) return false;
    ++_stamp;
    int queue[kSearchQueue];
    int queued = 0;
    Node& firstNode = Fresh(first);
    firstNode.flags = kClosed;
    queue[queued++] = first;

    float best[3];
    Copy(best, startPos);
    float bestDistance = FLT_MAX;
    int bestPoly = first;
    // Polygons farther than half the move from its middle are not searched.
    float middle[3];
    for (int k = 0; k < 3; ++k) middle[k] = (startPos[k] + endPos[k]) * 0.5f;
    // A move of 10 units searches 5.001 around its midpoint. The small margin keeps the circle
    // from shrinking to nothing when start and end coincide.
    const float searchRadius = Distance(startPos, endPos) * 0.5f + 0.001f;
    const float searchSquared = searchRadius * searchRadius;
    float verts[kMaxPolyVerts * 3];
    while (queued > 0) {
        const int current = queue[0];
        std::memmove(queue, queue + 1, sizeof(int) * static_cast<size_t>(--queued));
        const int count = Verts(current, verts);
        // Containing the end settles the search at once, whatever wall points were noted before.
        if (PointInPolygon(endPos, verts, count)) {
            bestPoly = current;
            Copy(best, endPos);
            break;
        }
        for (int i = 0, j = count - 1; i < count; j = i++) {
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            const int next = Neighbour(current, j);
            float along = 0.0f;
            if (next < 0) {   // a wall: the nearest point on it so far wins
                const float d = DistancePointSegmentSquared2D(endPos, vj, vi, along);
                if (d < bestDistance) {
                    Lerp(best, vj, vi, along);
                    bestDistance = d;
                    bestPoly = current;
                }
                continue;
            }
            Node& node = Fresh(next);
            if (node.flags & kClosed) continue;
            if (DistancePointSegmentSquared2D(middle, vj, vi, along) > searchSquared) continue;
            // With the queue full the neighbour stays unmarked, so another polygon may still bring
            // it in once there is room.
            if (queued < kSearchQueue) {
                node.parent = current;
                node.flags |= kClosed;
                queue[queued++] = next;
            }
        }
    }
    visitedCount = PathTo(bestPoly, visited, maxVisited);
    Copy(result, best);
    return true;
}

// Funnel walk through the portals of a corridor, returning the number of corners written, or 0 for
// an invalid first or last polygon. Each corner's reference is the polygon entered there, 0 at the
// end. The last corner lacks kCornerEnd when room ran out first or the corridor is broken. If
// start and end coincide, a single corner flagged as the end remains.
int NavQuery::FindStraightPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathCount,
                               float* corners, unsigned char* flags, dtPolyRef* refs, int maxCorners) const {
    if (pathCount <= 0 || maxCorners <= 0 || Poly(path[0]) < 0) return 0;
    int count = 0;
    // Adds a corner; true when the walk must stop (the end, or no room left). The same point
    // twice only updates the flags and polygon of the last.
    auto append = [&](const float* pos, unsigned char flag, dtPolyRef ref) {
        if (count > 0 && Same(&corners[(count - 1) * 3], pos)) {
            flags[count - 1] = flag;
            refs[count - 1] = ref;
            return false;
        }
        Copy(&corners[count * 3], pos);
        flags[count] = flag;
        refs[count] = ref;
        ++count;
        // Stopping as soon as the arrays are full is what keeps the next append within bounds.
        return count >= maxCorners || flag == kCornerEnd;
    };
    // Both ends are pulled onto their polygons first, as the funnel tests assume an apex inside
    // the corridor.
    float start[3], end[3];
    ClosestPointOnPolyBoundary(path[0], startPos, start);
    if (!ClosestPointOnPolyBoundary(path[pathCount - 1], endPos, end)) return count;
    if (append(start, kCornerStart, path[0])) return count;
    if (pathCount > 1) {
        float apex[3], portalLeft[3], portalRight[3];
        Copy(apex, start);
        // The funnel starts with no width, both sides on the apex. The Same tests below then
        // accept the first real portal for either side.
        Copy(portalLeft, start);
        Copy(portalRight, start);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        dtPolyRef leftRef = path[0], rightRef = path[0];
        // A side's corner becomes the apex and a corner of the path; the funnel starts again
        // from it. True when the walk must stop.
        auto turn = [&](const float* corner, int cornerIndex, dtPolyRef ref) {
            Copy(apex, corner);
            apexIndex = cornerIndex;
            // A side carries reference 0 only when it was set from the end point, so turning on
            // such a side means the end has been reached.
            if (append(apex, ref == 0 ? kCornerEnd : 0, ref)) return true;
            Copy(portalLeft, apex);
            Copy(portalRight, apex);
            leftIndex = rightIndex = apexIndex;
            return false;
        };
        for (int i = 0; i < pathCount; ++i) {
            float left[3], right[3];
            if (i + 1 < pathCount) {
                const int from = Poly(path[i]), to = Poly(path[i + 1]);
                if (from < 0 || to < 0 || !Portal(from, to, left, right)) {
                    // The path breaks off here: end at the nearest point of this polygon.
                    float stop[3];
                    ClosestPointOnPolyBoundary(path[i], endPos, stop);
                    append(stop, 0, path[i]);
                    return count;
                }
                float along;
                // Starting right on the first portal: it is passed already.
                if (i == 0 && DistancePointSegmentSquared2D(apex, left, right, along) < 0.001f * 0.001f) continue;
            } else {
                // The end acts as a last portal of no width, which forces any turn still
                // outstanding.
                Copy(left, end);
                Copy(right, end);
            }
            // The right side of the funnel.
            if (TriArea2D(apex, portalRight, right) <= 0.0f) {
                // The right side moves in if the funnel has no width yet or the new point still
                // lies on the near side of the left one.
                if (Same(apex, portalRight) || TriArea2D(apex, portalLeft, right) > 0.0f) {
                    Copy(portalRight, right);
                    rightRef = i + 1 < pathCount ? path[i + 1] : 0;
                    rightIndex = i;
                } else {   // the right side crosses the left: the left corner is a turn
                    if (turn(portalLeft, leftIndex, leftRef)) return count;
                    // The loop's increment continues with the portal after the corner: a turn at
                    // portal 3 resumes at 4. Portals already passed are walked again, because they
                    // were judged from the old apex.
                    i = apexIndex;
                    continue;
                }
            }
            // The left side.
            if (TriArea2D(apex, portalLeft, left) >= 0.0f) {
                // The mirror of the right side, with the signs reversed; here a crossing makes the
                // right corner the turn.
                if (Same(apex, portalLeft) || TriArea2D(apex, portalRight, left) < 0.0f) {
                    Copy(portalLeft, left);
                    leftRef = i + 1 < pathCount ? path[i + 1] : 0;
                    leftIndex = i;
                } else {
                    if (turn(portalRight, rightIndex, rightRef)) return count;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }
    append(end, kCornerEnd, 0);
    return count;
}

// Follows the segment in plan from polygon to polygon. FLT_MAX means all of it is walkable;
// otherwise the result is the fraction at which it leaves, so 0.25 on a line of 20 units is 5
// units along. An invalid start gives 0 and an empty path.
float NavQuery::Raycast(dtPolyRef start, const float* startPos, const float* endPos, dtPolyRef* path, int& pathCount,
                        int maxPath) const {
    pathCount = 0;
    float t = 0.0f;
    int current = Poly(start);
    float verts[kMaxPolyVerts * 3];
    while (current >= 0) {
        const int count = Verts(current, verts);
        float tmin, tmax;
        int edgeMin, edgeMax;
        if (!IntersectSegmentPolygon2D(startPos, endPos, verts, count, tmin, tmax, edgeMin, edgeMax)) return t;
        // Progress never goes backwards, even if rounding gives a slightly earlier exit in the
        // next polygon.
        t = std::max(t, tmax);
        // A full list stops the recording, not the ray, so the returned fraction stays right while
        // the path is cut short.
        if (pathCount < maxPath) path[pathCount++] = Ref(current);
        if (edgeMax == -1) return FLT_MAX;   // the ray ends inside this polygon
        current = Neighbour(current, edgeMax);
    }
    return t;   // left the walkable area through a wall
}

// Breadth first from the start polygon: the polygons whose shared edge lies within `radius`
// of `center`, leaving out any that overlaps one found already (a floor above another).
int NavQuery::NeighbourhoodOf(int start, const float* center, float radius, int* found, int maxFound) {
    ++_stamp;
    int queue[kSearchQueue];
    int queued = 0;
    Fresh(start).flags = kClosed;
    queue[queued++] = start;
    int n = 0;
    // The start polygon is always part of the result, so maxFound has to be at least 1.
    found[n++] = start;
    const float radiusSquared = radius * radius;
    float mine[kMaxPolyVerts * 3], theirs[kMaxPolyVerts * 3];
    while (queued > 0) {
        const int current = queue[0];
        std::memmove(queue, queue + 1, sizeof(int) * static_cast<size_t>(--queued));
        const int edges = _tile->polys[current].vertCount;
        for (int edge = 0; edge < edges; ++edge) {
            const int next = Neighbour(current, edge);
            if (next < 0) continue;
            Node& node = Fresh(next);
            if (node.flags & kClosed) continue;
            float left[3], right[3], along;
            if (!Portal(current, next, left, right)) continue;
            if (DistancePointSegmentSquared2D(center, left, right, along) > radiusSquared) continue;
            node.flags |= kClosed;   // before the overlap test: not looked at again if it fails
            node.parent = current;
            const int count = Verts(next, mine);
            bool overlaps = false;
            for (int j = 0; j < n && !overlaps; ++j) {
                bool connected = false;   // polygons next to the current one do not overlap it
                // Neighbours of the current polygon share its edges and may touch the candidate,
                // which is no reason to reject it. Only polygons found elsewhere are tested for
                // overlap.
                for (int e = 0; e < edges && !connected; ++e) connected = Neighbour(current, e) == found[j];
                if (connected) continue;
                overlaps = PolygonsOverlap2D(mine, count, theirs, Verts(found[j], theirs));
            }
            if (overlaps) continue;
            // The two limits are separate: a polygon that no longer fits the list can still be
            // queued and lead the search on, and the reverse.
            if (n < maxFound) found[n++] = next;
            if (queued < kSearchQueue) queue[queued++] = next;
        }
    }
    return n;
}

// Collects the border edges within `radius` of the centre, nearest first and at most
// LocalWalls::kMax of them. Candidates come only from polygons connected to the start, so walls on
// a floor above or below that overlaps them are left out.
void NavQuery::FindLocalWalls(dtPolyRef start, const float* center, float radius, LocalWalls& walls) {
    const int first = Poly(start);
    if (first < 0) {
        walls.Reset();
        return;
    }
    Copy(walls.center, center);
    walls.count = 0;
    // Squared distances, kept in step with walls.segments while sorting and dropped afterwards.
    float distances[LocalWalls::kMax];
    int polys[kMaxNeighbourhood];
    const int found = NeighbourhoodOf(first, center, radius, polys, kMaxNeighbourhood);
    const float radiusSquared = radius * radius;
    for (int p = 0; p < found; ++p) {
        const int poly = polys[p];
        const int count = _tile->polys[poly].vertCount;
        for (int i = 0, j = count - 1; i < count; j = i++) {
            if (Neighbour(poly, j) >= 0) continue;   // walkable beyond: no wall
            const float* vj = Vertex(poly, j);
            const float* vi = Vertex(poly, i);
            float along;
            const float d = DistancePointSegmentSquared2D(center, vj, vi, along);
            if (d > radiusSquared) continue;
            // Kept nearest first; one farther than the last of a full list is dropped.
            if (walls.count == LocalWalls::kMax && d >= distances[walls.count - 1]) continue;
            int at = walls.count;
            // The scan for the place needs no bound, because the last entry is known to be farther
            // than d. Otherwise the wall goes at the end.
            if (walls.count > 0 && d < distances[walls.count - 1]) {
                at = 0;
                while (d > distances[at]) ++at;
            }
            // In a list that is full, the shift overwrites the farthest wall. With room left,
            // putting 2 into 1, 4, 9 moves 9 and 4 one place on and writes it at place 1.
            const int last = std::min(walls.count, LocalWalls::kMax - 1);
            for (int k = last; k > at; --k) {
                distances[k] = distances[k - 1];
                std::memcpy(&walls.segments[k * 6], &walls.segments[(k - 1) * 6], 6 * sizeof(float));
            }
            distances[at] = d;
            // Endpoints stay in the polygon's corner order, so the walkable ground is on the same
            // side of every stored segment.
            Copy(&walls.segments[at * 6], vj);
            Copy(&walls.segments[at * 6 + 3], vi);
            if (walls.count < LocalWalls::kMax) ++walls.count;
        }
    }
}

}  // namespace engine
