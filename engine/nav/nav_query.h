// The queries the crowd runs on a baked mesh every frame and at every plan: the nearest
// polygon, paths, sliding along the surface, the corners of a path, rays and the walls around
// an agent. They read Detour's mesh data (one tile: polygons, vertices, detail triangles)
// through its public structures, and do their arithmetic here, built with the game's flags:
// Detour's own compiled queries fuse multiply-adds on arm64 and not on x86-64, which made a
// battle recorded on a PC end otherwise on a phone. They follow Detour's queries of the same
// name closely, so agents walk as they did.
#pragma once

#include <vector>

#include <DetourNavMesh.h>

namespace engine {

// Walls (segments with no walkable polygon beyond) near an agent, nearest first.
struct LocalWalls {
    static constexpr int kMax = 8;
    float center[3];   // where they were looked up from; far away when never
    int count = 0;
    float segments[kMax * 6];   // from x y z, to x y z

    LocalWalls() { Reset(); }
    void Reset();
    const float* Segment(int i) const { return &segments[i * 6]; }
};

// Corner flags, as Detour's straight path flags them.
constexpr unsigned char kCornerStart = DT_STRAIGHTPATH_START;
constexpr unsigned char kCornerEnd = DT_STRAIGHTPATH_END;

class NavQuery {
public:
    // Reads the mesh's only tile; polygons pass when their flags meet `includeFlags`. False
    // (and every query then fails) when the mesh has no tile or more than one.
    bool Bind(const dtNavMesh& mesh, unsigned short includeFlags);
    void Unbind() { _tile = nullptr; }   // before the mesh goes: every query then fails
    bool bound() const { return _tile != nullptr; }

    bool Walkable(dtPolyRef ref) const { return Poly(ref) >= 0; }

    // The walkable polygon nearest `center` within the box of `halfExtents`, and its nearest
    // point; 0 when none. A polygon under or over the point wins within the climb height.
    dtPolyRef FindNearestPoly(const float* center, const float* halfExtents, float* nearest) const;
    // The nearest point of the polygon (its detail surface) to `pos`; `over`: pos lies over it.
    bool ClosestPointOnPoly(dtPolyRef ref, const float* pos, float* closest, bool* over = nullptr) const;
    // `pos` itself when inside the polygon seen from above, else the nearest point of its edge.
    bool ClosestPointOnPolyBoundary(dtPolyRef ref, const float* pos, float* closest) const;
    // The detail surface's height under `pos`; false when pos is not over the polygon.
    bool PolyHeight(dtPolyRef ref, const float* pos, float& height) const;

    // A* over polygon edge midpoints; the polygons from start to end, or towards the polygon
    // nearest the end when it cannot be reached. Returns the count (0 on bad input).
    int FindPath(dtPolyRef start, dtPolyRef end, const float* startPos, const float* endPos, dtPolyRef* path,
                 int maxPath);
    // Moves from startPos towards endPos over the surface, stopping at walls; the polygons
    // crossed from the start one on, into `visited`. False on bad input.
    bool MoveAlongSurface(dtPolyRef start, const float* startPos, const float* endPos, float* result,
                          dtPolyRef* visited, int& visitedCount, int maxVisited);
    // The string-pulled corners along `path` from start to end (the funnel), with their flags
    // and the polygon each enters; returns the count.
    int FindStraightPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathCount,
                         float* corners, unsigned char* flags, dtPolyRef* refs, int maxCorners) const;
    // Walks the ray over the surface from startPos; the fraction at which it hits a wall
    // (FLT_MAX when it reaches endPos), and the polygons it crossed.
    float Raycast(dtPolyRef start, const float* startPos, const float* endPos, dtPolyRef* path, int& pathCount,
                  int maxPath) const;
    // The walls within `radius` of `center`, from the polygons around the start one.
    void FindLocalWalls(dtPolyRef start, const float* center, float radius, LocalWalls& walls);

private:
    int Poly(dtPolyRef ref) const;   // index of a walkable polygon of the tile; -1 if none
    dtPolyRef Ref(int poly) const { return _base | static_cast<dtPolyRef>(poly); }
    const float* Vertex(int poly, int corner) const;
    // Corner points of detail triangle `t` of `poly` into `v`; returns the triangle's record
    // (three vertex numbers and its edge flags).
    const unsigned char* DetailTriangle(int poly, int t, const float* (&v)[3]) const;
    int Verts(int poly, float* out) const;   // the polygon's corners, x y z each; their count
    int Neighbour(int poly, int edge) const;   // the walkable polygon beyond the edge; -1: a wall
    bool Portal(int from, int to, float* left, float* right) const;   // the edge they share
    bool DetailHeight(int poly, const float* pos, float& height) const;
    void ClosestOnDetailEdges(int poly, const float* pos, float* closest, bool boundaryOnly) const;
    int NeighbourhoodOf(int start, const float* center, float radius, int* found, int maxFound);

    const dtMeshTile* _tile = nullptr;
    dtPolyRef _base = 0;
    int _polyCount = 0;
    unsigned short _include = 0;
    float _climb = 0.0f;
    std::vector<float> _bounds;   // per polygon: min x y z, max x y z

    // Search state per polygon, valid where its stamp is the current search's.
    struct Node {
        unsigned stamp = 0;
        unsigned char flags = 0;
        int parent = -1;
        float cost = 0.0f, total = 0.0f;
        float pos[3] = {0, 0, 0};
    };
    std::vector<Node> _nodes;
    unsigned _stamp = 0;
    std::vector<int> _open;   // a binary heap of polygons by total cost
    Node& Fresh(int poly);    // the node, cleared if last used by another search
    int PathTo(int last, dtPolyRef* path, int maxPath) const;   // start .. last along the parents
    void HeapPush(int poly);
    int HeapPop();
    void HeapUpdate(int poly);
    void BubbleUp(int at, int poly);
    void TrickleDown(int at, int poly);
};

}  // namespace engine
