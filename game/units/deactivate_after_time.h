// Switches its own object off a short time after every activation: flashes and other
// one-shot effect objects carry it so that whoever shows them need not hide them again.
#pragma once

#include "engine/core/component.h"

namespace game {

class DeactivateAfterTime final : public engine::Component {
public:
    float _deactivateTime = 0.1f;  // seconds of game time after an activation
    float _timer = 0.0f;           // seconds since the last activation

protected:
    void OnEnable() override;  // every activation restarts the count
    void Update() override;    // counts game time; the object goes inactive once it is over
};

}  // namespace game
