// Smooth two-dimensional gradient noise for flickers and wobbles: the same point always gives
// the same value, neighbouring points give neighbouring values, and every value lies in 0 .. 1
// (0.5 on every whole-numbered point of the lattice).
#pragma once

namespace game {

class PerlinNoise final {
public:
    PerlinNoise() = delete;

    // Any finite x, y; the pattern repeats every 256 units along each axis. A non-finite
    // coordinate gives 0.5.
    static float Sample(float x, float y);
};

}  // namespace game
