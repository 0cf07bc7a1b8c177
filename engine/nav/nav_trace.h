// A trace of the navigation for comparing two runs of one battle (a PC and a phone): with
// STONEFRONT_NAV_TRACE=<file> set, every mesh taken in writes a digest of its polygons and
// detail triangles, and every crowd step a digest of where every agent is and how it moves;
// with STONEFRONT_NAV_TRACE_AGENTS=1 also each agent's values, in hexadecimal floats. The
// first line that differs between two traces is the first value that parted.
#pragma once

#include <cstdint>

#include <DetourNavMesh.h>

namespace engine::nav_trace {

// FNV-1a over the mesh's vertices, polygons (corners, neighbours, flags, areas) and detail
// meshes; the same digest means the same mesh, bit for bit.
std::uint64_t MeshDigest(const dtNavMesh& mesh);

bool Active();
void Mesh(const dtNavMesh& mesh);   // one line, when tracing
// One step's line: call Agent for every agent in a fixed order between the two.
void BeginStep();
void Agent(int slot, const float* pos, const float* vel, const float* desiredVel);
void EndStep();

}  // namespace engine::nav_trace
