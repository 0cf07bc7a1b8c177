/*
 * Keeps the global volume within 0 .. 1 and passes it to the current backend, which also gets this
 * object's position in each LateUpdate.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

void AudioListener::SetVolume(float volume) {
    // NaN makes both comparisons of the range test below false, so it has to be caught first.
    if (!std::isfinite(volume)) {
        Log("AudioListener volume is not a number; keeping " + std::to_string(_volume));
        return;
    }
    if (volume < 0.0f || volume > 1.0f)
        Log("AudioListener volume outside 0 .. 1, clamped: " + std::to_string(volume));
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend::Current().SetGlobalVolume(_volume);
}

void AudioListener::LateUpdate() {
    AudioBackend::Current().SetListener(transform().position());
}

}  // namespace engine
