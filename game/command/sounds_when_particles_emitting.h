// Fades a looping sound in while a particle effect emits and out while it doesn't, at 1 volume
// unit per second of game time. The source is already playing (set with the scene); this
// component only moves its volume and never starts or stops it.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

namespace game {

class SoundsWhenParticlesEmitting final : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> _particleSystem;  // the effect watched
    engine::Ref<engine::AudioSource> _audioSource;        // a looping source, already playing
    // The volume reached while emitting; it may overshoot by one frame's dt (the source keeps
    // its volume within 0 .. 1).
    float _maxVolume = 1.0f;

    bool isOn() const { return _action == &SoundsWhenParticlesEmitting::ActionOn; }

protected:
    void Start() override;   // volume 0, state Off
    void Update() override;  // runs the current state

private:
    using Action = void (SoundsWhenParticlesEmitting::*)();

    void ActionOff();
    void ActionOn();
    bool Ready();

    Action _action = nullptr;
    bool _loggedMissing = false;
};

}  // namespace game
