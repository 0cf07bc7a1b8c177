// The engine's sounds heard through SDL2_mixer: each playing voice on a channel of its own,
// its clip's mono samples resampled for the device and the voice's pitch when it starts (and
// again from where it is when pitch or looping change), its volume on the channel and the
// global volume on the mixer's master, and the mix through the master limiter on its way to
// the device. Silenced while the window is out of focus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/window/master_limiter.h"
#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace app::window {

// The clip's samples from `startSeconds` on, played `pitch` times as fast (its size when
// negative), as interleaved signed 16-bit samples for a device of `deviceRate` Hz and
// `channels` channels. Empty when nothing would sound (no samples, pitch near 0, start past
// the end). Long results are cut at kMaxResampledSeconds.
inline constexpr double kMaxResampledSeconds = 120.0;
std::vector<std::int16_t> ResampleForDevice(const std::vector<float>& samples, int sampleRate,
                                            double startSeconds, float pitch, int deviceRate,
                                            int channels);

// How a voice placed in the world is heard from the listener: quieter with distance beyond
// a near zone, and panned towards its side of the lane (world x), both scaled by the voice's
// spatial blend. Left and right are 0 .. 255 for the mixer's panning.
struct Placement {
    float gain = 1.0f;
    int left = 255;
    int right = 255;
};
inline constexpr float kNearDistance = 20.0f;     // world units heard at full level
inline constexpr float kRolloffDistance = 40.0f;  // each this much further: one step quieter
inline constexpr float kPanWidth = 60.0f;         // world units to one side for the widest pan
inline constexpr float kMaxPan = 0.7f;            // never quite in one ear only
Placement PlaceVoice(const engine::VoiceParams& params, const glm::vec3& listener);

class MixerAudioBackend final : public engine::AudioBackend {
public:
    // Opens the default audio device; nothing (one log line said why) when there is none.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    void StartVoice(engine::VoiceId voice, const std::shared_ptr<const engine::AudioClip>& clip,
                    const engine::VoiceParams& params, float startSeconds) override;
    void StopVoice(engine::VoiceId voice) override;
    void UpdateVoice(engine::VoiceId voice, const engine::VoiceParams& params) override;
    void SetGlobalVolume(float volume) override;
    void SetListener(const glm::vec3& position) override;

    // Out of focus the mixer is silent; the voices go on so they are in step on return.
    void SetMuted(bool muted);
    // Frees the sample blocks of voices that have ended (once a frame).
    void Collect();

private:
    MixerAudioBackend(int rate, int channels);

    struct Voice {
        std::shared_ptr<const engine::AudioClip> clip;
        engine::VoiceParams params;
        std::vector<std::int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
        int channel = -1;
        double startSeconds = 0.0;   // into the clip where the current chunk begins
        std::uint64_t startTicks = 0;
    };

    void Play(engine::VoiceId id, Voice& voice);
    void Halt(Voice& voice);
    void ApplyMaster();
    void ApplyPlacement(const Voice& voice);
    double PositionOf(const Voice& voice) const;
    bool EnsureChannels();

    int _rate;
    int _channels;
    int _allocatedChannels = 0;
    glm::vec3 _listener{0.0f};
    float _globalVolume = 1.0f;
    bool _muted = false;
    bool _loggedNoChannel = false;
    bool _loggedSaturated = false;
    std::unique_ptr<MasterLimiter> _limiter;  // run by the mixer's audio thread after each mix
    std::unordered_map<engine::VoiceId, Voice> _voices;
    std::unordered_set<std::string> _loggedSilentClips;
};

}  // namespace app::window
