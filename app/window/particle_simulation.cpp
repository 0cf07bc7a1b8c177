/*
 * Ages, moves, removes and spawns particles for a list of effects, keeping each effect's particles
 * and owed fraction in _states. An update first drops the state of effects no longer listed, then
 * takes the rest in turn, retiring old particles before spawning new ones so that freed room can
 * be used at once. Drawing afterwards reads the same lists, with ParticleSizeAt giving the size
 * for the current age.
 */
#include "app/window/particle_simulation.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace app::window {

namespace {

constexpr float kDrag = 1.5f;          // per second: puffs slow down as they spread
constexpr float kRise = 0.6f;          // world units per second squared: smoke drifts up
constexpr float kGrowth = 0.8f;        // a particle ends this much larger than it starts
constexpr float kMaxEmitPerFrame = 200.0f;

}  // namespace

void ParticleSimulation::Update(float dt) {
    Update(engine::ParticleSystem::allParticleSystems(), dt);
}

void ParticleSimulation::Update(const std::vector<engine::ParticleSystem*>& systems, float dt) {
    // Written as a negation so that NaN, which fails the comparison, becomes 0 just as a negative
    // step does.
    if (!(dt >= 0.0f)) dt = 0.0f;
    std::unordered_set<const engine::ParticleSystem*> live(systems.begin(), systems.end());
    std::erase_if(_states, [&](const auto& item) { return !live.count(item.first); });
    _order.assign(systems.begin(), systems.end());

    // Counted once after the purge, then adjusted at each removal and spawn, so the kMaxTotal test
    // needs no recount.
    std::size_t total = count();
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (engine::ParticleSystem* system : systems) {
        State& state = _states[system];
        for (Particle& p : state.particles) {
            p.age += dt;
            // Held at 0 because a step above 1 / kDrag, about 0.67 s, would otherwise reverse the
            // velocity.
            p.velocity *= std::max(0.0f, 1.0f - kDrag * dt);
            p.velocity.y += kRise * dt;
            p.position += p.velocity * dt;
        }
        const std::size_t before = state.particles.size();
        std::erase_if(state.particles, [](const Particle& p) { return p.age >= p.lifetime; });
        total -= before - state.particles.size();

        if (!system->isEmitting() || dt <= 0.0f) {
            state.emitCarry = 0.0f;
            continue;
        }
        const float rate = std::max(0.0f, system->emission.rateOverTime);
        // Rate 30 at dt 1/60 owes half a particle a frame, so one appears every second frame. Rate
        // 1000 over 0.5 s is cut from 500 to 200.
        float owed = std::min(state.emitCarry + rate * dt, kMaxEmitPerFrame);
        const glm::vec3 origin = system->transform().position();
        while (owed >= 1.0f) {
            owed -= 1.0f;
            if (state.particles.size() >= kMaxPerSystem || total >= kMaxTotal) {
                // Cancelling the debt at a limit prevents a burst once room returns.
                owed = 0.0f;
                break;
            }
            glm::vec3 direction{unit(_random), unit(_random) + 0.6f, unit(_random)};
            if (glm::dot(direction, direction) < 1e-4f) direction = {0.0f, 1.0f, 0.0f};
            Particle p;
            p.position = origin;
            p.velocity = glm::normalize(direction) * system->startSpeed * (0.6f + 0.4f * std::abs(unit(_random)));
            // The floor keeps ParticleSizeAt from dividing by zero.
            p.lifetime = std::max(0.05f, system->startLifetime);
            p.size = std::max(0.0f, system->startSize);
            p.color = system->startColor;
            state.particles.push_back(p);
            ++total;
        }
        state.emitCarry = owed;
    }
}

std::size_t ParticleSimulation::count() const {
    std::size_t n = 0;
    for (const auto& [system, state] : _states) n += state.particles.size();
    return n;
}

// Size and fade over a particle's life, used by the renderer.
float ParticleSizeAt(const Particle& p) {
    return p.size * (1.0f + kGrowth * std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace app::window
