// Removes a short-lived effect object `lifetime` seconds of game time after it starts.
#pragma once

#include "engine/core/component.h"

namespace game {

class DeleteParticles final : public engine::Component {
public:
    float lifetime = 1.0f;  // seconds

protected:
    void Start() override;
};

}  // namespace game
