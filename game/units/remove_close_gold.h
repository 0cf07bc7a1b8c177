// Clears the gold nuggets that lie too close to its object (a castle, a prop), once, when it
// starts. Nuggets that have not started yet are not listed and so are not found.
#pragma once

#include "engine/core/component.h"

namespace game {

class RemoveCloseGold final : public engine::Component {
public:
    float _goldDist = 5.0f;  // world units: nuggets nearer than this go; one exactly this far stays

protected:
    void Start() override;
};

}  // namespace game
