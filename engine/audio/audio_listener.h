// The ear of the scene (usually on the main camera) and the global volume that every sound is
// scaled by.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioListener final : public Component {
public:
    static float volume() { return _volume; }
    // Clamped to 0 .. 1 (anything else is logged); the backend follows at once.
    static void SetVolume(float volume);

protected:
    void LateUpdate() override;  // tells the backend where the ear is

private:
    static inline float _volume = 1.0f;
};

}  // namespace engine
