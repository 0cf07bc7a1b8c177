// The quiet sound under every battle: a looping bed that fits the scenery (wind and birds,
// a cold howl, fire, machines), and the crackle of the scenery's fires, which follows their
// flames through SoundsWhenParticlesEmitting.
#pragma once

#include "engine/core/game_object.h"
#include "game/content/sound/sound_library.h"

namespace game::sound {

Ambience AmbienceFor(int backgroundIndex);

// Adds "Ambient bed" under the scenery's root, and flames with their crackle to each of its
// "Fire pit" objects.
void AddAmbientSound(engine::GameObject& sceneryRoot, int backgroundIndex);

}  // namespace game::sound
