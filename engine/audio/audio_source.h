// A sound source on a scene object. Playing runs on real (unscaled) time, so sounds go on
// while the game is paused: a started clip counts as playing for its length divided by the
// pitch, or until stopped when it loops. Sources stop when their object is disabled or
// destroyed; with `playOnAwake` they start each time they become enabled.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource final : public Component {
public:
    std::shared_ptr<AudioClip> clip;  // what Play starts; changing it doesn't stop a playing clip
    bool playOnAwake = true;
    float spatialBlend = 0.0f;  // 0 flat, 1 placed at the object

    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0 .. 1
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);  // clamped to -3 .. 3; negative plays as its size
    bool loop() const { return _loop; }
    void SetLoop(bool loop);

    // Starts `clip` from the beginning (a clip already playing restarts; one-shots go on).
    // Logged and ignored without a clip or on a disabled source.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `oneShotClip` once over whatever plays, at volume x volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1.0f);
    // The clip or a one-shot is still sounding.
    bool isPlaying() const;
    // Seconds into the clip started by Play (within the current loop); 0 when it isn't playing.
    float time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        double positionSeconds = 0.0;  // into the clip
        double stampSeconds = 0.0;     // real time the position was last brought up to date
        float volumeScale = 1.0f;
        bool oneShot = false;
    };

    void AdvanceVoices() const;  // brings positions to now and drops voices that ended
    bool Ended(const Voice& voice) const;
    VoiceParams ParamsFor(const Voice& voice) const;
    void StartVoice(std::shared_ptr<const AudioClip> voiceClip, float volumeScale, bool oneShot);
    void NotifyParamsChanged();
    bool CanPlay(const char* operation, const std::shared_ptr<AudioClip>& what) const;

    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    mutable std::vector<Voice> _voices;  // the Play voice (if any) and one-shots
};

}  // namespace engine
