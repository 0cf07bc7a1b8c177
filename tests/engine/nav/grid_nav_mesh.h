// A Detour mesh made by hand for the query tests: one square polygon per listed cell of a grid
// (1 x 1 world units, ground at y = 0 unless raised), neighbours where cells share a side.
#pragma once

#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

namespace engine::testing {

struct GridCell {
    int x, z;
    int height = 0;   // in world units
};

struct NavMeshFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using GridNavMesh = std::unique_ptr<dtNavMesh, NavMeshFree>;

// Polygon i is cells[i]; each is wound (x0 z0) (x0 z1) (x1 z1) (x1 z0), so its edges are
// west, north (+z), east (+x) and south in that order, as Recast winds them.
inline GridNavMesh MakeGridNavMesh(const std::vector<GridCell>& cells, int cellSize = 10) {
    constexpr int nvp = 4;
    std::vector<unsigned short> verts, polys;
    std::vector<unsigned short> flags(cells.size(), 1);
    std::vector<unsigned char> areas(cells.size(), 63);
    int maxX = 0, maxZ = 0, maxY = 0;
    for (const GridCell& c : cells) {
        const int x0 = c.x * cellSize, z0 = c.z * cellSize, x1 = x0 + cellSize, z1 = z0 + cellSize;
        const int base = static_cast<int>(verts.size() / 3);
        for (auto [x, z] : {std::pair{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}})
            verts.insert(verts.end(), {static_cast<unsigned short>(x), static_cast<unsigned short>(c.height),
                                       static_cast<unsigned short>(z)});
        for (int v = 0; v < nvp; ++v) polys.push_back(static_cast<unsigned short>(base + v));
        const std::pair<int, int> beyond[nvp] = {{c.x - 1, c.z}, {c.x, c.z + 1}, {c.x + 1, c.z}, {c.x, c.z - 1}};
        for (auto [nx, nz] : beyond) {
            unsigned short neighbour = 0xffff;
            for (size_t j = 0; j < cells.size(); ++j)
                if (cells[j].x == nx && cells[j].z == nz && cells[j].height == c.height)
                    neighbour = static_cast<unsigned short>(j);
            polys.push_back(neighbour);
        }
        maxX = std::max(maxX, x1);
        maxZ = std::max(maxZ, z1);
        maxY = std::max(maxY, c.height);
    }
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(verts.size() / 3);
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = static_cast<int>(cells.size());
    params.nvp = nvp;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.5f;
    params.walkableClimb = 0.4f;
    params.bmin[0] = params.bmin[1] = params.bmin[2] = 0.0f;
    params.bmax[0] = static_cast<float>(maxX);
    params.bmax[1] = static_cast<float>(maxY + 1);
    params.bmax[2] = static_cast<float>(maxZ);
    params.cs = 1.0f;
    params.ch = 1.0f;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    GridNavMesh mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

}  // namespace engine::testing
