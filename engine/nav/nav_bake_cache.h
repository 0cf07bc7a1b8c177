// Navigation meshes already baked in this run, keyed by everything a bake reads: the walkable
// triangles, the obstacle boxes and the bake settings, byte for byte. A battlefield loaded a
// second time takes its mesh from here instead of baking it again inside the loading frame;
// a changed layout is a different key, so a kept mesh is never used for other ground.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace engine::nav_bake {

struct Box {
    float bmin[3];
    float bmax[3];
};

using Key = std::vector<unsigned char>;

struct Baked {
    std::vector<unsigned char> data;  // Detour's mesh data, copied for each scene that takes it
    int polygons = 0;
};

Key MakeKey(const std::vector<float>& verts, const std::vector<int>& tris,
            const std::vector<Box>& obstacles, const NavMeshBuildSettings& settings);
const Baked* Find(const Key& key);
void Keep(Key key, const unsigned char* data, int dataSize, int polygons);
int Count();
void Clear();

}  // namespace engine::nav_bake
