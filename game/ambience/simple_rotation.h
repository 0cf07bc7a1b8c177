// Turns its object about its own vertical axis; a positive speed turns it anticlockwise seen
// from above.
#pragma once

#include "engine/core/component.h"

namespace game {

class SimpleRotation final : public engine::Component {
public:
    float speed = 0.0f;   // degrees per second

protected:
    void Update() override;   // by game time
};

}  // namespace game
