/*
 * Passes a parameterless call on to the shared sound player, or logs and stays silent without one.
 */
#include "game/command/play_rifle_sound.h"

#include "engine/core/log.h"
#include "game/command/game_sounds.h"

namespace game {

void PlayRifleSound::StartPlayRifleSound() {
    if (!GameSounds::Instance) {
        engine::Log("PlayRifleSound found no GameSounds in the scene");
        return;
    }
    GameSounds::Instance->PlayRifleSound();
}

}  // namespace game
