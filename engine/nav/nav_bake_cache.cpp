/*
 * Keeps finished bakes in one map for the whole process, under keys that are the bake's inputs
 * flattened to bytes. NavMesh::Build makes a key and asks Find before it bakes, and Keep stores a
 * copy of the result once a bake has ended. Keys compare by their full content rather than by a
 * hash, so different inputs cannot collide.
 */
#include "engine/nav/nav_bake_cache.h"

#include <cstring>
#include <map>

namespace engine::nav_bake {

namespace {

// A run meets a handful of battlefields; should it meet many more (a layout editor), the
// oldest ones go rather than memory growing without bound.
constexpr std::size_t kMaxKept = 16;

std::map<Key, Baked>& Kept() {
    static std::map<Key, Baked> kept;
    return kept;
}

template <class T>
void Append(Key& key, const T* values, std::size_t count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(values);
    const std::size_t size = count * sizeof(T);
    const std::size_t length = key.size();
    // The prefix counts elements, not bytes: three floats add sizeof(std::size_t) + 12 bytes. An
    // empty part still adds its zero count.
    key.resize(length + sizeof(std::size_t) + size);
    std::memcpy(key.data() + length, &count, sizeof(std::size_t));  // keeps the parts apart
    if (size > 0) std::memcpy(key.data() + length + sizeof(std::size_t), bytes, size);
}

}  // namespace

Key MakeKey(const std::vector<float>& verts, const std::vector<int>& tris,
            const std::vector<Box>& obstacles, const NavMeshBuildSettings& settings) {
    Key key;
    key.reserve(sizeof(float) * verts.size() + sizeof(int) * tris.size() +
                sizeof(Box) * obstacles.size() + 64);
    Append(key, verts.data(), verts.size());
    Append(key, tris.data(), tris.size());
    for (const Box& box : obstacles) {
        Append(key, box.bmin, 3);
        Append(key, box.bmax, 3);
    }
    const float knobs[] = {settings.cellSize,    settings.cellHeight,    settings.agentRadius,
                           settings.agentHeight, settings.agentMaxClimb, settings.agentMaxSlopeDegrees};
    Append(key, knobs, std::size(knobs));
    return key;
}

const Baked* Find(const Key& key) {
    const auto found = Kept().find(key);
    return found == Kept().end() ? nullptr : &found->second;
}

void Keep(Key key, const unsigned char* data, int dataSize, int polygons) {
    if (!data || dataSize <= 0) return;
    // Reaching kMaxKept empties the whole map, which ends every pointer Find has given out, so a
    // caller copies the data before the next Keep.
    if (Kept().size() >= kMaxKept) Kept().clear();
    Baked baked;
    baked.data.assign(data, data + dataSize);
    baked.polygons = polygons;
    Kept()[std::move(key)] = std::move(baked);
}

int Count() { return static_cast<int>(Kept().size()); }

void Clear() { Kept().clear(); }

}  // namespace engine::nav_bake
