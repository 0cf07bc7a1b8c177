// Marks a box as walkable ground for the navigation mesh: its top face is baked as floor.
// The box is `size` around `center` in the object's local space, so the object's position,
// rotation and scale apply (a unit cube scaled to 200 x 1 x 40 is a 200 x 40 field). Read only
// by NavMesh::Build: moving the object later changes nothing until the next Build.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class NavMeshWalkable final : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

}  // namespace engine
