// A gold field: scatters its nuggets over the square around itself when it starts, then does
// nothing more.
#pragma once

#include "engine/core/component.h"

namespace game {

class GoldField final : public engine::Component {
public:
    static constexpr const char* kNuggetPath = "Game/Gold/Gold0";
    static constexpr int kNuggetCount = 8;

    float radius = 20.0f;  // world units: half the side of the square the nuggets lie in

    // One nugget at a uniform spot of the square at the field's height, turned about the
    // vertical axis by a whole number of degrees (0 to 359).
    void CreateGold();

protected:
    void Start() override;  // kNuggetCount nuggets
};

}  // namespace game
