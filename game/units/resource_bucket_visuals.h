// A carried bucket whose fill body moves and grows with a percentage. Starts empty.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

class ResourceBucketVisuals final : public engine::Component {
public:
    // `percent` is clamped to 0 .. 1; the fill body's local position, then its local scale,
    // go that far from the empty values towards the full ones.
    void SetFillPercent(float percent);

    engine::Ref<engine::Transform> _fill;  // the fill body
    glm::vec3 _scaleEmpty{1.0f};
    glm::vec3 _scaleFull{1.0f};
    glm::vec3 _posEmpty{0.0f};
    glm::vec3 _posFull{0.0f};

protected:
    void Start() override;  // SetFillPercent(0)

private:
    bool _reportedNoFill = false;
};

}  // namespace game
