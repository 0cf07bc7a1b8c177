// Where sounds are heard. The engine decides what plays and for how long (so headless runs and
// the window behave the same); a backend only follows: the front end installs one that mixes
// with SDL2_mixer, and the default one is silent. Every playing sound is a voice with an id
// that is never reused in a run.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

using VoiceId = std::uint64_t;

struct VoiceParams {
    float volume = 1.0f;  // 0 .. 1, before the global volume
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;  // 0 flat, 1 placed at `position`
    glm::vec3 position{0.0f};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A voice starts `clip` from `startSeconds` into it.
    virtual void StartVoice(VoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                            const VoiceParams& params, float startSeconds) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    // Volume, pitch or loop of a playing voice changed.
    virtual void UpdateVoice(VoiceId voice, const VoiceParams& params) = 0;
    virtual void SetGlobalVolume(float volume) = 0;
    // Where the ear stands (the scene's AudioListener tells it once a frame): voices placed
    // in the world are heard from there.
    virtual void SetListener(const glm::vec3& position) { (void)position; }

    // The installed backend (never null: the silent one unless the front end set another).
    static AudioBackend& Current();
    // Installs a backend; nullptr restores the silent one. Voices already playing are not
    // handed over: install before the first scene loads.
    static void Install(std::unique_ptr<AudioBackend> backend);
    // Nothing is heard: the silent backend is installed (headless runs), so sounds need no
    // samples.
    static bool Silent();
};

// Hears nothing: the headless default.
class SilentAudioBackend final : public AudioBackend {
public:
    void StartVoice(VoiceId, const std::shared_ptr<const AudioClip>&, const VoiceParams&,
                    float) override {}
    void StopVoice(VoiceId) override {}
    void UpdateVoice(VoiceId, const VoiceParams&) override {}
    void SetGlobalVolume(float) override {}
};

}  // namespace engine
