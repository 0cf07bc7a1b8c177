/*
 * Holds the one backend in use for the whole program, silent until Install replaces it.
 */
#include "engine/audio/audio_backend.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& Slot() {
    // Made on first use, so a caller during static initialisation finds a backend too.
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    return *Slot();
}

bool AudioBackend::Silent() {
    return dynamic_cast<const SilentAudioBackend*>(Slot().get()) != nullptr;
}

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
