/*
 * Plays each voice as its own block of 16-bit samples on an SDL_mixer channel. StartVoice clears
 * out ended voices, then Play resamples the clip to the device rate and pitch, wraps the samples
 * in a chunk and finds a channel; ApplyPlacement sets panning and volume. Channels are mixed at
 * half volume, and LimitMix restores the level on the audio thread. A chunk points into its
 * voice's pcm, so the samples must stay put until the channel is stopped and the chunk freed.
 */
#include "app/window/mixer_audio_backend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"

namespace app::window {

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
// Below this speed a voice counts as silent; the samples needed grow as 1 / pitch.
constexpr float kSilentPitch = 0.01f;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A channel's volume with the mix's headroom taken off; the limiter gives it back.
int ChannelVolume(float volume) {
    // Full volume becomes 64 of SDL_mixer's 128, and 0.5 becomes 32.
    return MixVolume(std::clamp(volume, 0.0f, 1.0f) * MasterLimiter::kChannelHeadroom);
}

// SDL_mixer calls this on its audio thread with the finished mix. The cast relies on the device
// being opened as 16-bit with no format changes allowed; the length arrives in bytes, while
// Process counts samples.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
    if (!limiter || !stream || bytes <= 0) return;
    static_cast<MasterLimiter*>(limiter)->Process(reinterpret_cast<std::int16_t*>(stream),
                                                  static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

// A sample the device can take: broken values are silence, loud ones are cut at full scale.
float Clean(float sample) {
    return std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}

}  // namespace

// Works on the ground plane: height is left out of both distance and panning. A voice without
// blend, or with a broken position, gets the default placement.
Placement PlaceVoice(const engine::VoiceParams& params, const glm::vec3& listener) {
    Placement placed;
    const float blend = std::isfinite(params.spatialBlend) ? std::clamp(params.spatialBlend, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 offset = params.position - listener;
    if (blend <= 0.0f || !std::isfinite(offset.x) || !std::isfinite(offset.z)) return placed;
    const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    // Full gain up to kNearDistance, and half of it kRolloffDistance further out. A blend of 0.5
    // there takes off half as much, for a gain of 0.75.
    const float far = 1.0f / (1.0f + std::max(0.0f, distance - kNearDistance) / kRolloffDistance);
    placed.gain = 1.0f + (far - 1.0f) * blend;
    // Equal power: the middle is as loud as either side.
    const float pan = std::clamp(offset.x / kPanWidth, -1.0f, 1.0f) * kMaxPan * blend;
    // Pan -1 to 1 becomes a quarter circle. Pan 0 gives 255 on both sides; pan 0.5 gives 138 left
    // and 255 right. The min matters: the right side would otherwise reach 333, too much for the
    // Uint8 that Mix_SetPanning takes.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    placed.left = static_cast<int>(std::lround(255.0f * std::min(1.0f, std::cos(angle) * 1.41421356f)));
    placed.right = static_cast<int>(std::lround(255.0f * std::min(1.0f, std::sin(angle) * 1.41421356f)));
    return placed;
}

std::vector<std::int16_t> ResampleForDevice(const std::vector<float>& samples, int sampleRate,
                                            double startSeconds, float pitch, int deviceRate,
                                            int channels) {
    std::vector<std::int16_t> out;
    const double speed = std::abs(static_cast<double>(pitch));
    // The negated comparison also turns away a NaN pitch. A negative pitch plays forwards at its
    // absolute speed.
    if (samples.empty() || sampleRate <= 0 || deviceRate <= 0 || channels <= 0 || !(speed >= kSilentPitch))
        return out;
    if (!(startSeconds >= 0.0)) startSeconds = 0.0;
    // A 22050 Hz clip at pitch 1 on a 44100 Hz device has step 0.5, so every other frame falls
    // midway between two samples. Started at 0.5 s, a one-second clip then gives 11025 / 0.5 =
    // 22050 frames.
    const double step = speed * sampleRate / deviceRate;  // source samples per device frame
    const double first = startSeconds * sampleRate;
    const double count = static_cast<double>(samples.size());
    if (first >= count) return out;
    // The cap bounds the memory of slow voices: at pitch 0.01 a 10 second clip would fill 1000
    // seconds.
    const double frames = std::min((count - first) / step, kMaxResampledSeconds * deviceRate);
    const auto frameCount = static_cast<std::size_t>(std::ceil(frames));
    out.reserve(frameCount * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frameCount; ++i) {
        const double at = first + static_cast<double>(i) * step;
        const auto index = static_cast<std::size_t>(at);
        // Rounding can carry the last position onto the end of the samples.
        if (index >= samples.size()) break;
        const float here = Clean(samples[index]);
        // The last sample has no neighbour and is held, so nothing is read past the end.
        const float next = index + 1 < samples.size() ? Clean(samples[index + 1]) : here;
        const float t = static_cast<float>(at - static_cast<double>(index));
        const float value = here + (next - here) * t;
        const auto pcm = static_cast<std::int16_t>(std::lround(value * 32767.0f));
        // The same value goes to each channel; direction comes from the mixer's panning alone.
        for (int c = 0; c < channels; ++c) out.push_back(pcm);
    }
    return out;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log(std::string("Sound is off: no audio device (") + SDL_GetError() + ")");
        return nullptr;
    }
    // No format changes allowed: SDL converts for the device, so every chunk is 16-bit stereo.
    if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kChunkFrames, nullptr, 0) != 0) {
        engine::Log(std::string("Sound is off: the audio device does not open (") + Mix_GetError() + ")");
        // Balances the SDL_InitSubSystem above, since no backend exists whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto backend = std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(kDeviceRate, kDeviceChannels));
    backend->_allocatedChannels = Mix_AllocateChannels(kFirstChannels);
    backend->_limiter = std::make_unique<MasterLimiter>(kDeviceRate, kDeviceChannels);
    // The callback keeps this raw pointer, so the limiter must exist before this call and until
    // the hook is removed.
    Mix_SetPostMix(LimitMix, backend->_limiter.get());
    backend->_globalVolume = engine::AudioListener::volume();
    backend->ApplyMaster();
    return backend;
}

MixerAudioBackend::MixerAudioBackend(int rate, int channels) : _rate(rate), _channels(channels) {}

MixerAudioBackend::~MixerAudioBackend() {
    // The hook goes first, so the audio thread no longer uses the limiter; channels stop before
    // their chunks are freed, and the sample buffers go last.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [id, voice] : _voices)
        if (voice.chunk) Mix_FreeChunk(voice.chunk);
    _voices.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::ApplyMaster() {
    // The set volume survives muting, so unmuting brings back the latest one.
    Mix_MasterVolume(_muted ? 0 : MixVolume(_globalVolume));
}

void MixerAudioBackend::SetGlobalVolume(float volume) {
    _globalVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    ApplyMaster();
}

void MixerAudioBackend::SetMuted(bool muted) {
    _muted = muted;
    ApplyMaster();
}

// Doubles the channels, 32 to 64 and on up to 256. False means the limit was already reached and
// trying again is pointless.
bool MixerAudioBackend::EnsureChannels() {
    if (_allocatedChannels >= kMaxChannels) return false;
    _allocatedChannels = Mix_AllocateChannels(std::min(_allocatedChannels * 2, kMaxChannels));
    return true;
}

void MixerAudioBackend::Halt(Voice& voice) {
    // The channel may have passed to another voice since; it is stopped only if it still holds
    // this chunk.
    if (voice.channel >= 0 && voice.chunk && Mix_GetChunk(voice.channel) == voice.chunk)
        Mix_HaltChannel(voice.channel);
    if (voice.chunk) Mix_FreeChunk(voice.chunk);
    voice.chunk = nullptr;
    voice.channel = -1;
    voice.pcm.clear();
}

void MixerAudioBackend::Collect() {
    // Reported here and not from the callback, which keeps logging off the audio thread.
    if (_limiter && !_loggedSaturated && _limiter->saturatedInput() > 0) {
        _loggedSaturated = true;
        engine::Log("Sound: the mix reached full scale before the master limiter");
    }
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        const bool sounding = voice.chunk && voice.channel >= 0 && Mix_Playing(voice.channel) &&
                              Mix_GetChunk(voice.channel) == voice.chunk;
        // A channel that plays another chunk counts as ended for this voice. Voices without a
        // chunk are passed over, so StartVoice and UpdateVoice erase those themselves.
        if (!sounding && voice.chunk) {
            Halt(voice);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

void MixerAudioBackend::Play(engine::VoiceId id, Voice& voice) {
    (void)id;
    // The old chunk must be gone before pcm is replaced, or the mixer would read released memory.
    Halt(voice);
    if (!voice.clip) return;
    voice.pcm = ResampleForDevice(voice.clip->samples(), voice.clip->sampleRate(), voice.startSeconds,
                                  voice.params.pitch, _rate, _channels);
    voice.startTicks = SDL_GetTicks64();
    if (voice.pcm.empty()) return;  // silent: pitch near zero, or started past the end
    // Wraps the buffer without copying it, so it has to be in the device's format already.
    voice.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(voice.pcm.data()),
                                    static_cast<Uint32>(voice.pcm.size() * sizeof(std::int16_t)));
    if (!voice.chunk) return;
    Mix_VolumeChunk(voice.chunk, MIX_MAX_VOLUME);
    // A looping voice that starts part-way plays to the end, then loops from that point; the
    // sounds the game loops start at their beginning, where this is exact.
    const int loops = voice.params.loop ? -1 : 0;
    int channel = Mix_PlayChannel(-1, voice.chunk, loops);
    // Channels are added only when none is free, and the voice gets one more try.
    if (channel < 0 && EnsureChannels()) channel = Mix_PlayChannel(-1, voice.chunk, loops);
    if (channel < 0) {
        if (!_loggedNoChannel) engine::Log("A sound is left out: every mixer channel is busy");
        _loggedNoChannel = true;
        Mix_FreeChunk(voice.chunk);
        voice.chunk = nullptr;
        voice.pcm.clear();
        return;
    }
    // A channel just freed by a voice that ended may still be counted by that voice: it lets go.
    for (auto& [otherId, other] : _voices)
        if (&other != &voice && other.channel == channel) other.channel = -1;
    voice.channel = channel;
    ApplyPlacement(voice);
}

void MixerAudioBackend::ApplyPlacement(const Voice& voice) {
    if (voice.channel < 0) return;
    const Placement placed = PlaceVoice(voice.params, _listener);
    // Full on both sides removes the channel's panning, left over from a placed voice before.
    Mix_SetPanning(voice.channel, static_cast<Uint8>(placed.left), static_cast<Uint8>(placed.right));
    // Volume 0.8 at gain 0.5 is 0.4, which headroom turns into 0.2, or 26 of 128.
    Mix_Volume(voice.channel, ChannelVolume(voice.params.volume * placed.gain));
}

void MixerAudioBackend::SetListener(const glm::vec3& position) {
    // A broken position leaves the last good one in place.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
    if (position == _listener) return;
    _listener = position;
    // Long placed sounds (a fire's crackle) follow the ear as the camera pans.
    for (const auto& [id, voice] : _voices)
        if (voice.params.spatialBlend > 0.0f) ApplyPlacement(voice);
}

// Seconds into the clip, by the clock and not the mixer: begun at 1.0 with pitch 1.5, two seconds
// later it is 4.0, or 1.0 in a looping 3 second clip. Without a loop it may pass the end, which
// makes Play produce nothing.
double MixerAudioBackend::PositionOf(const Voice& voice) const {
    const double elapsed = static_cast<double>(SDL_GetTicks64() - voice.startTicks) / 1000.0;
    double position = voice.startSeconds + elapsed * std::abs(static_cast<double>(voice.params.pitch));
    const double length = voice.clip ? voice.clip->length() : 0.0;
    if (voice.params.loop && length > 0.0) position = std::fmod(position, length);
    return position;
}

void MixerAudioBackend::StartVoice(engine::VoiceId id, const std::shared_ptr<const engine::AudioClip>& clip,
                                   const engine::VoiceParams& params, float startSeconds) {
    Collect();
    if (!clip) return;
    if (!clip->hasSamples()) {
        if (_loggedSilentClips.insert(clip->name()).second)
            engine::Log("The sound \"" + clip->name() + "\" has no samples to play");
        return;
    }
    Voice& voice = _voices[id];
    voice.clip = clip;
    voice.params = params;
    // With 0.0 as the first argument, max also turns a NaN start into 0.
    voice.startSeconds = std::max(0.0, static_cast<double>(startSeconds));
    Play(id, voice);
    if (!voice.chunk) _voices.erase(id);
}

void MixerAudioBackend::StopVoice(engine::VoiceId id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    Halt(it->second);
    _voices.erase(it);
}

void MixerAudioBackend::UpdateVoice(engine::VoiceId id, const engine::VoiceParams& params) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    Voice& voice = it->second;
    // Pitch is baked into the samples and looping is fixed when the channel starts, so either
    // change needs a new chunk. Volume and position are channel settings that can change while it
    // sounds.
    const bool restart = params.pitch != voice.params.pitch || params.loop != voice.params.loop;
    if (restart) {
        // The samples were stretched for the old pitch: go on from here at the new one.
        voice.startSeconds = PositionOf(voice);
        // Assigned after PositionOf, which needs the pitch and loop the voice has been playing
        // with.
        voice.params = params;
        Play(id, voice);
        if (!voice.chunk) _voices.erase(it);
        return;
    }
    voice.params = params;
    ApplyPlacement(voice);
}

}  // namespace app::window
