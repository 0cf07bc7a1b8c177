// The particles of the engine's effects: the engine only says whether an effect plays and
// emits; the front end spawns, moves and fades the particles it then draws as billboards.
// Runs on game time (a paused game freezes its smoke) and draws on its own random numbers, so
// the game's seeded draws are never touched by drawing.
#pragma once

#include <random>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/color.h"

namespace engine {
class ParticleSystem;
}

namespace app::window {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    engine::Color color;
};

// The drawn size of a particle at its age: puffs grow as they fade.
float ParticleSizeAt(const Particle& p);

class ParticleSimulation {
public:
    static constexpr std::size_t kMaxPerSystem = 1000;
    static constexpr std::size_t kMaxTotal = 20000;

    // Advances every effect of engine::ParticleSystem::allParticleSystems() by `dt` seconds;
    // particles of effects that are gone vanish with them.
    void Update(float dt);
    // Emits and moves for the given effects only (tests feed effects directly).
    void Update(const std::vector<engine::ParticleSystem*>& systems, float dt);

    // Visits the particles effect by effect in the order the last Update was given them, so that
    // overlapping puffs blend the same way in every run (the map's own order follows addresses).
    template <class Visit> void ForEachParticle(Visit&& visit) const {
        for (const engine::ParticleSystem* system : _order) {
            const auto found = _states.find(system);
            if (found == _states.end()) continue;
            for (const Particle& particle : found->second.particles) visit(particle);
        }
    }
    std::size_t count() const;

private:
    struct State {
        std::vector<Particle> particles;
        float emitCarry = 0.0f;  // fraction of a particle owed from the last frame
    };
    std::unordered_map<const engine::ParticleSystem*, State> _states;
    std::vector<const engine::ParticleSystem*> _order;  // the effects of the last Update, in its order
    std::minstd_rand _random{12345u};
};

}  // namespace app::window
