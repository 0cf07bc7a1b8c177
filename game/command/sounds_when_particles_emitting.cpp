/*
 * Runs a two-state machine held in a member function pointer. Each frame the current state moves
 * the volume by the frame's time, then looks at the effect's emission to choose the state for the
 * next frame. Until Start has set the pointer, Update does nothing.
 */
#include "game/command/sounds_when_particles_emitting.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game {

void SoundsWhenParticlesEmitting::Start() {
    if (_audioSource) _audioSource->SetVolume(0.0f);
    _action = &SoundsWhenParticlesEmitting::ActionOff;
}

void SoundsWhenParticlesEmitting::Update() {
    if (!Ready() || !_action) return;
    (this->*_action)();
}

// Both references come with the scenery; one missing line per component, then it stays idle.
bool SoundsWhenParticlesEmitting::Ready() {
    if (_particleSystem && _audioSource) return true;
    if (!_loggedMissing) {
        engine::Log("SoundsWhenParticlesEmitting is missing its effect or sound source: " +
                    gameObject().name());
        _loggedMissing = true;
    }
    return false;
}

void SoundsWhenParticlesEmitting::ActionOff() {
    const float volume = _audioSource->volume();
    if (volume > 0.0f) _audioSource->SetVolume(volume - engine::Time::deltaTime);
    // The volume step above has already run, so the frame in which emission begins still fades
    // down; the rise starts one frame later.
    if (_particleSystem->emission.enabled) _action = &SoundsWhenParticlesEmitting::ActionOn;
}

void SoundsWhenParticlesEmitting::ActionOn() {
    const float volume = _audioSource->volume();
    if (volume < _maxVolume) _audioSource->SetVolume(volume + engine::Time::deltaTime);
    if (!_particleSystem->emission.enabled) _action = &SoundsWhenParticlesEmitting::ActionOff;
}

}  // namespace game
