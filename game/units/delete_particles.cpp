/*
 * Leaves the countdown to the delay of engine::Destroy, so nothing runs per frame here.
 */
#include "game/units/delete_particles.h"

#include "engine/core/game_object.h"

namespace game {

void DeleteParticles::Start() {
    engine::Destroy(gameObject(), lifetime);
}

}  // namespace game
