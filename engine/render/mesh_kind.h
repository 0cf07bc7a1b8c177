// The shapes the front end can draw: the game's figures are built from primitives.
#pragma once

namespace engine {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

}  // namespace engine
