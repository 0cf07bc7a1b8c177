// The battle's sound hub as the scene sets it up: every source and group of GameSounds with
// its clips from the sound library, its voices and its level in the mix.
#pragma once

#include "engine/core/scene.h"

namespace game::sound {

// The relative loudness of the battle's events, loudest first: the end of the battle, a
// castle piece falling, the bomb, a unit trained, blows and shots, the bed under it all.
inline constexpr float kStingerVolume = 1.0f;
inline constexpr float kCastleFallVolume = 0.9f;
inline constexpr float kExplosionVolume = 0.8f;
inline constexpr float kReadyVolume = 0.6f;
inline constexpr float kClickVolume = 0.55f;
inline constexpr float kAttackCallVolume = 0.4f;
inline constexpr float kStrikeVolume = 0.42f;
inline constexpr float kShotVolume = 0.38f;
inline constexpr float kDeathVolume = 0.45f;
inline constexpr float kCastleHitVolume = 0.4f;
inline constexpr float kGoldVolume = 0.45f;
inline constexpr float kMiningVolume = 0.22f;
inline constexpr float kAmbientBedVolume = 0.16f;
inline constexpr float kFireCrackleVolume = 0.25f;

// Builds the object "Game sounds" with its GameSounds hub into `scene`.
void BuildBattleSounds(engine::Scene& scene);

}  // namespace game::sound
