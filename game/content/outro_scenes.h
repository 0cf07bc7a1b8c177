// The two outro scenes that close the campaign: "Outro0" (the endless war is won, with the
// endless progress stars) and "Outro1" (the farewell), which leads back to "Map". Each shows
// its texts, fades to black and moves on by its OutroScene timer.
#pragma once

namespace game {

inline constexpr const char* kOutroFirstSceneName = "Outro0";
inline constexpr const char* kOutroSecondSceneName = "Outro1";
inline constexpr int kOutroProgressStarSlots = 10;

void RegisterOutroScenes();

}  // namespace game
