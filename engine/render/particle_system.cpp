/*
 * Tracks playback with a flag and a start time, and works out everything else on demand from the
 * game clock, so no per-frame update is needed. Enabling an effect lists it and may start it;
 * disabling stops and unlists it.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/slot_list.h"

namespace engine {

namespace {
SlotList<ParticleSystem>& Registry() {
    static SlotList<ParticleSystem> effects;
    return effects;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::allParticleSystems() {
    return Registry().items();
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* effect : gameObject().GetComponentsInChildren<ParticleSystem>())
        effect->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) {
        StopSelf();
        return;
    }
    for (ParticleSystem* effect : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        effect->StopSelf();
}

// A finished one-shot still has _playing set, so the test must ask isPlaying() rather than the
// flag; otherwise it could not be played again without a Stop.
void ParticleSystem::PlaySelf() {
    // As on the platform, playing an effect that already plays doesn't restart it.
    if (isPlaying()) return;
    _playing = true;
    _startTime = Time::time;
}

void ParticleSystem::StopSelf() {
    _playing = false;
}

// A one-shot started at 10 with duration 5 plays at 14.9 and no longer at 15.
bool ParticleSystem::isPlaying() const {
    if (!_playing) return false;
    if (loop) return true;
    return Time::time - _startTime < duration;
}

float ParticleSystem::time() const {
    if (!isPlaying()) return 0.0f;
    const float elapsed = Time::time - _startTime;
    // With duration 5 and 12 seconds elapsed this gives 2. The duration test avoids fmod by zero,
    // which yields NaN.
    if (loop && duration > 0.0f) return std::fmod(elapsed, duration);
    return elapsed;
}

void ParticleSystem::OnEnable() {
    Registry().Add(this, _slot);
    if (playOnAwake) PlaySelf();
}

// Clearing the flag here makes playOnAwake start afresh at the next enabling, instead of finding a
// loop still playing.
void ParticleSystem::OnDisable() {
    StopSelf();
    Registry().Remove(_slot);
}

void ParticleSystem::OnDestroy() {
    Registry().Remove(_slot);
}

}  // namespace engine
