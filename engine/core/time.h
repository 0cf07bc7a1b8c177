// Frame time. Written only by Engine::Step (and tests); read by everything.
#pragma once

namespace engine {

struct Time {
    static constexpr float kMaxDeltaTime = 0.333f;   // a long stall counts as one third of a second

    static inline float deltaTime = 0.0f;          // min(real dt, kMaxDeltaTime) * timeScale
    static inline float unscaledDeltaTime = 0.0f;  // real dt of this frame
    static inline float timeScale = 1.0f;          // 0 freezes game time (pause menu)
    static inline float time = 0.0f;               // game time since the app started
    static inline float unscaledTime = 0.0f;       // real time since the app started
    static inline float fixedDeltaTime = 0.02f;    // physics step (50 Hz of game time)
    static inline long frameCount = 0;

    static void Reset();  // back to the values at app start (tests)
};

}  // namespace engine
