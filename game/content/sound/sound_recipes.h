// How each of the game's sounds is made from the synthesiser's building blocks.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game::sound {

// Every clip, levelled: one-shots peak at kOneShotPeak, ambient beds are seamless loops.
std::vector<std::shared_ptr<engine::AudioClip>> MakeAllClips();

}  // namespace game::sound
