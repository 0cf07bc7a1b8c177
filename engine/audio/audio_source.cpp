/*
 * Tracks what an audio source is sounding as a list of voices, and works out from the unscaled
 * clock how far into its clip each one has got; the backend is told to start, update and stop
 * voices but isn't asked for a position. AdvanceVoices turns the time since a voice's last stamp
 * into progress and drops voices that ended, so it runs before pitch or loop changes and before
 * the list is queried. Play and PlayOneShot both end in StartVoice, but Play first stops its
 * earlier voice.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

constexpr float kMaxPitch = 3.0f;

VoiceId NextVoiceId() {
    static VoiceId next = 1;
    return next++;
}

double Now() {
    return static_cast<double>(Time::unscaledTime);
}

}  // namespace

void AudioSource::SetVolume(float volume) {
    // std::clamp would let a NaN through, so such input leaves the old volume in place.
    if (!std::isfinite(volume)) {
        Log("AudioSource volume is not a number on '" + gameObject().name() + "'");
        return;
    }
    _volume = std::clamp(volume, 0.0f, 1.0f);
    NotifyParamsChanged();
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log("AudioSource pitch is not a number on '" + gameObject().name() + "'");
        return;
    }
    // Positions so far ran at the old pitch; bring them up to date before it changes.
    AdvanceVoices();
    _pitch = std::clamp(pitch, -kMaxPitch, kMaxPitch);
    NotifyParamsChanged();
}

void AudioSource::SetLoop(bool loop) {
    // Settles positions under the old flag. For a 2 s clip looping for 5 s, the position wraps to
    // 1; with the flag already off it would count as 5, past the end, and the voice would be
    // dropped.
    AdvanceVoices();
    _loop = loop;
    NotifyParamsChanged();
}

bool AudioSource::CanPlay(const char* operation, const std::shared_ptr<AudioClip>& what) const {
    if (!isActiveAndEnabled()) {
        Log(std::string(operation) + " on a disabled audio source ignored: '" +
            gameObject().name() + "'");
        return false;
    }
    if (!what) {
        Log(std::string(operation) + " without a clip ignored: '" + gameObject().name() + "'");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("AudioSource.Play", clip)) return;
    AdvanceVoices();
    auto main =
        std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.oneShot; });
    // Erasing the old voice here keeps at most one that isn't a one-shot, which time() relies on
    // when it returns the first it finds.
    if (main != _voices.end()) {
        AudioBackend::Current().StopVoice(main->id);
        _voices.erase(main);
    }
    StartVoice(clip, 1.0f, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!CanPlay("AudioSource.PlayOneShot", oneShotClip)) return;
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) {
        Log("AudioSource.PlayOneShot volume scale is not a positive number; using 1 on '" +
            gameObject().name() + "'");
        volumeScale = 1.0f;
    }
    AdvanceVoices();
    StartVoice(oneShotClip, volumeScale, true);
}

void AudioSource::StartVoice(std::shared_ptr<const AudioClip> voiceClip, float volumeScale,
                             bool oneShot) {
    Voice voice;
    voice.id = NextVoiceId();
    voice.clip = std::move(voiceClip);
    voice.stampSeconds = Now();
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    if (Ended(voice)) return;  // an empty clip sounds for no time at all
    AudioBackend::Current().StartVoice(voice.id, voice.clip, ParamsFor(voice), 0.0f);
    _voices.push_back(std::move(voice));
}

void AudioSource::Stop() {
    for (const Voice& voice : _voices) AudioBackend::Current().StopVoice(voice.id);
    _voices.clear();
}

bool AudioSource::Ended(const Voice& voice) const {
    const double length = voice.clip->length();
    // Tested before looping, or an empty looping clip would never end.
    if (length <= 0.0) return true;
    const bool loops = _loop && !voice.oneShot;
    return !loops && voice.positionSeconds >= length;
}

void AudioSource::AdvanceVoices() const {
    const double now = Now();
    const double rate = std::abs(static_cast<double>(_pitch));
    for (Voice& voice : _voices) {
        // Pitch counts by size: 2 s at pitch -1.5 moves the position 3 s forward. At pitch 0 it
        // stands still, so the voice stays listed until stopped.
        voice.positionSeconds += std::max(now - voice.stampSeconds, 0.0) * rate;
        voice.stampSeconds = now;
        const double length = voice.clip->length();
        if (_loop && !voice.oneShot && length > 0.0)
            voice.positionSeconds = std::fmod(voice.positionSeconds, length);
    }
    // The predicate also stops the backend voice, since the id is lost once the entry is erased.
    auto ended = std::remove_if(_voices.begin(), _voices.end(), [this](const Voice& v) {
        if (!Ended(v)) return false;
        AudioBackend::Current().StopVoice(v.id);
        return true;
    });
    _voices.erase(ended, _voices.end());
}

bool AudioSource::isPlaying() const {
    AdvanceVoices();
    return !_voices.empty();
}

float AudioSource::time() const {
    AdvanceVoices();
    for (const Voice& voice : _voices)
        if (!voice.oneShot) return static_cast<float>(voice.positionSeconds);
    return 0.0f;
}

VoiceParams AudioSource::ParamsFor(const Voice& voice) const {
    VoiceParams params;
    params.volume = _volume * voice.volumeScale;
    params.pitch = _pitch;
    params.loop = _loop && !voice.oneShot;
    params.spatialBlend = spatialBlend;
    params.position = transform().position();
    return params;
}

void AudioSource::NotifyParamsChanged() {
    for (const Voice& voice : _voices)
        AudioBackend::Current().UpdateVoice(voice.id, ParamsFor(voice));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    // Finds an empty list if OnDisable ran before, and then does nothing.
    Stop();
}

}  // namespace engine
