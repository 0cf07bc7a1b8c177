// A half-line in world space: where camera rays start and which way they go. Physics ray casts
// take the same type.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when made by a camera

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
