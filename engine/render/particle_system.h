// A particle effect (dust, smoke, muzzle flash, explosions). The engine keeps what the game
// switches and asks: whether it plays and whether it emits; the front end draws the particles.
// Playing counts game time: a non-looping effect stops `duration` seconds after Play.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

class ParticleSystem final : public Component {
public:
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second while emitting
    };

    // Enabled effects on active objects, in no fixed order.
    static const std::vector<ParticleSystem*>& allParticleSystems();

    EmissionModule emission;
    float duration = 5.0f;  // seconds of game time
    bool loop = true;
    bool playOnAwake = true;  // plays each time the object becomes active
    Color startColor = Color::white;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;

    // With children, every effect in the object's active subtree plays (or stops) too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true) { (void)withChildren; }  // no particles are kept here
    bool isPlaying() const;
    bool isEmitting() const { return isPlaying() && emission.enabled; }
    float time() const;  // seconds since Play, within the current loop

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaySelf();
    void StopSelf();

    bool _playing = false;
    float _startTime = 0.0f;  // game time of the last Play
    int _slot = -1;
};

}  // namespace engine
