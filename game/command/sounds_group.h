// A sound with several variants (sword hits, death splats, victory fanfares): each call picks
// one variant at random and starts it on every voice of the group that is idle at that moment.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SoundsGroup final : public engine::Component {
public:
    // Each form draws one clip index (from the sounds' own generator, never the battle's) and
    // starts that clip on every voice that is not playing; playing voices are left alone, so
    // a call that finds no idle voice is silent. The form without pitch leaves each voice's
    // pitch as it was; the position form moves each started voice's object to `position`
    // (world) and, with `_pitchVariation` above 0, gives it a pitch drawn from
    // 1 - variation .. 1 + variation, so a crowd striking at once does not drone.
    void PlayRandomSound();
    void PlayRandomSound(float pitch);
    void PlayRandomSound(const glm::vec3& position);

    std::vector<std::shared_ptr<engine::AudioClip>> _soundClips;  // the variants, at least one
    std::vector<engine::Ref<engine::AudioSource>> _audioSource;   // the group's voices
    float _pitchVariation = 0.0f;  // position form only; 0 keeps each voice's pitch

private:
    struct Placement {
        const float* pitch = nullptr;
        const glm::vec3* position = nullptr;
    };
    void PlayOn(const Placement& placement);
    std::shared_ptr<engine::AudioClip> DrawClip();

    bool _loggedMissing = false;  // a broken group says so once, then stays silent
};

}  // namespace game
