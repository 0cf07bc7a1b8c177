/*
 * Writes a text trace of the mesh and of the agents at each step, so that two runs can be compared
 * line by line. The state sits in one Trace, created on the first call to Instance, and without an
 * open file the writing functions return at once. A step is BeginStep, which clears the count and
 * digest, then Agent for each agent, then EndStep, which writes the summary line. MeshDigest keeps
 * no state and works whether or not a trace is open.
 */
#include "engine/nav/nav_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine::nav_trace {

namespace {

// The start value and multiplier of 64-bit FNV-1a. Changing either makes new digests incomparable
// with those in existing traces.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Mix(std::uint64_t& digest, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) digest = (digest ^ bytes[i]) * kFnvPrime;
}

struct Trace {
    std::FILE* file = nullptr;
    bool agents = false;
    // Raised before use, so the first step is written as 1.
    unsigned long step = 0;
    int count = 0;
    std::uint64_t digest = kFnvOffset;

    Trace() {
        const char* path = std::getenv("STONEFRONT_NAV_TRACE");
        // Unset or empty leaves `file` null, which is what switches tracing off.
        if (!path || !*path) return;
        file = std::fopen(path, "w");
        if (!file) Log(std::string("NavMesh: the trace file cannot be written: ") + path);
        const char* each = std::getenv("STONEFRONT_NAV_TRACE_AGENTS");
        // Only the exact text "1" counts. It turns on the agent lines and also the full mesh
        // listing in Mesh.
        agents = each && std::strcmp(each, "1") == 0;
    }
    ~Trace() {
        if (file) std::fclose(file);
    }
};

Trace& Instance() {
    // Built on the first call, so the environment is read once and later changes to it have no
    // effect; the destructor closes the file at normal exit.
    static Trace trace;
    return trace;
}

}  // namespace

std::uint64_t MeshDigest(const dtNavMesh& mesh) {
    std::uint64_t digest = kFnvOffset;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // An unused tile slot has no header and adds nothing to the digest.
        if (!tile || !tile->header) continue;
        const dtMeshHeader& h = *tile->header;
        Mix(digest, tile->verts, sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
        for (int p = 0; p < h.polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Mixed field by field, not as whole structs: this leaves out firstLink and any
            // padding bytes, whose content is not part of the mesh's shape.
            Mix(digest, poly.verts, sizeof poly.verts);
            Mix(digest, poly.neis, sizeof poly.neis);
            Mix(digest, &poly.flags, sizeof poly.flags);
            Mix(digest, &poly.vertCount, sizeof poly.vertCount);
            Mix(digest, &poly.areaAndtype, sizeof poly.areaAndtype);
            const dtPolyDetail& detail = tile->detailMeshes[p];
            Mix(digest, &detail.vertBase, sizeof detail.vertBase);
            Mix(digest, &detail.triBase, sizeof detail.triBase);
            Mix(digest, &detail.vertCount, sizeof detail.vertCount);
            Mix(digest, &detail.triCount, sizeof detail.triCount);
        }
        Mix(digest, tile->detailVerts, sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
        // Four bytes per triangle: three vertex numbers and the edge flags.
        Mix(digest, tile->detailTris, 4 * static_cast<size_t>(h.detailTriCount));
        Mix(digest, h.bmin, sizeof h.bmin);
        Mix(digest, h.bmax, sizeof h.bmax);
    }
    return digest;
}

// May be the first call to Instance, and then it opens the file.
bool Active() { return Instance().file != nullptr; }

void Mesh(const dtNavMesh& mesh) {
    Trace& t = Instance();
    if (!t.file) return;
    int polys = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) polys += tile->header->polyCount;
    std::fprintf(t.file, "mesh polygons %d digest %016llx\n", polys,
                 static_cast<unsigned long long>(MeshDigest(mesh)));
    if (t.agents) {   // every number, to find the one that differs
        for (int i = 0; i < mesh.getMaxTiles(); ++i) {
            const dtMeshTile* tile = mesh.getTile(i);
            if (!tile || !tile->header) continue;
            const dtMeshHeader& h = *tile->header;
            // %a prints floats in hexadecimal without rounding, so values that differ by one bit
            // look different.
            std::fprintf(t.file, "  bounds %a %a %a %a %a %a\n", h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1],
                         h.bmax[2]);
            for (int v = 0; v < h.vertCount; ++v)
                std::fprintf(t.file, "  vert %d %a %a %a\n", v, tile->verts[v * 3], tile->verts[v * 3 + 1],
                             tile->verts[v * 3 + 2]);
            for (int v = 0; v < h.detailVertCount; ++v)
                std::fprintf(t.file, "  detail vert %d %a %a %a\n", v, tile->detailVerts[v * 3],
                             tile->detailVerts[v * 3 + 1], tile->detailVerts[v * 3 + 2]);
            for (int v = 0; v < h.detailTriCount; ++v)
                std::fprintf(t.file, "  detail tri %d %d %d %d %d\n", v, tile->detailTris[v * 4],
                             tile->detailTris[v * 4 + 1], tile->detailTris[v * 4 + 2], tile->detailTris[v * 4 + 3]);
        }
    }
    // Puts the mesh lines in the file even if the run later ends without closing it.
    std::fflush(t.file);
}

void BeginStep() {
    Trace& t = Instance();
    if (!t.file) return;
    ++t.step;
    t.count = 0;
    // Starting afresh keeps each digest to its own step, though a difference carried along in the
    // agents' state still shows in later steps.
    t.digest = kFnvOffset;
}

void Agent(int slot, const float* pos, const float* vel, const float* desiredVel) {
    Trace& t = Instance();
    if (!t.file) return;
    ++t.count;
    // The slot is mixed in too, so the same motion in another slot changes the digest. Agents must
    // come in the same order in both runs for their digests to match.
    Mix(t.digest, &slot, sizeof slot);
    Mix(t.digest, pos, 3 * sizeof(float));
    Mix(t.digest, vel, 3 * sizeof(float));
    Mix(t.digest, desiredVel, 3 * sizeof(float));
    if (t.agents)
        std::fprintf(t.file, "  %lu agent %d pos %a %a %a vel %a %a %a dvel %a %a %a\n", t.step, slot, pos[0], pos[1],
                     pos[2], vel[0], vel[1], vel[2], desiredVel[0], desiredVel[1], desiredVel[2]);
}

void EndStep() {
    Trace& t = Instance();
    if (!t.file) return;
    // A step without agents prints a count of 0 and the untouched start value, cbf29ce484222325.
    std::fprintf(t.file, "step %lu agents %d digest %016llx\n", t.step, t.count,
                 static_cast<unsigned long long>(t.digest));
}

}  // namespace engine::nav_trace
