#include "game/command/sounds_group.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/command/sound_random.h"
#include "engine/core/transform.h"

namespace game {

void SoundsGroup::PlayRandomSound() {
    PlayOn(Placement{});
}

void SoundsGroup::PlayRandomSound(float pitch) {
    PlayOn(Placement{&pitch, nullptr});
}

void SoundsGroup::PlayRandomSound(const glm::vec3& position) {
    PlayOn(Placement{nullptr, &position});
}

std::shared_ptr<engine::AudioClip> SoundsGroup::DrawClip() {
    const int count = static_cast<int>(_soundClips.size());
    int index = SoundRandom::Range(0, count);
    if (_soundClips.empty()) {
        if (!_loggedMissing) engine::Log("SoundsGroup has no clips: " + gameObject().name());
        _loggedMissing = true;
        return nullptr;
    }
    if (index < 0 || index >= count) {  // only a queued test draw can be out of range
        engine::Log("SoundsGroup clip index out of range, using 0: " + std::to_string(index));
        index = 0;
    }
    if (!_soundClips[index]) {
        if (!_loggedMissing)
            engine::Log("SoundsGroup clip is missing: " + gameObject().name() + " " +
                        std::to_string(index));
        _loggedMissing = true;
        return nullptr;
    }
    return _soundClips[index];
}

void SoundsGroup::PlayOn(const Placement& placement) {
    // One draw per call, even when every voice is busy: the sequence of variants heard does
    // not depend on how long the voices before them lasted.
    const std::shared_ptr<engine::AudioClip> chosen = DrawClip();
    if (!chosen) return;
    for (const engine::Ref<engine::AudioSource>& voiceRef : _audioSource) {
        engine::AudioSource* voice = voiceRef.get();
        if (!voice || voice->isPlaying()) continue;
        voice->clip = chosen;
        // The object is placed before the clip starts: the backend takes the voice's position
        // when the voice starts.
        if (placement.position) voice->transform().SetPosition(*placement.position);
        voice->Play();
        if (placement.pitch) voice->SetPitch(*placement.pitch);
        else if (placement.position && _pitchVariation > 0.0f)
            voice->SetPitch(SoundRandom::Pitch(_pitchVariation));
    }
}

}  // namespace game
