/*
 * Puts every variable of the shared clock back to its starting value.
 */
#include "engine/core/time.h"

namespace engine {

void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    time = 0.0f;
    unscaledTime = 0.0f;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
}

}  // namespace engine
