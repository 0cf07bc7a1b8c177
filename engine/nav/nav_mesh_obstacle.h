// A box that agents walk around: NavMesh::Build cuts its footprint (its world bounding box,
// widened by the agent radius) out of the walkable ground. Same box convention as
// NavMeshWalkable. Baked once: it does not follow the object when it moves later.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

class NavMeshObstacle final : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

}  // namespace engine
