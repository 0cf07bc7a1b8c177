// The battle's camera rig: "Main Camera", an upright rig standing on the lane in the middle of
// the view that the player pans along the world x axis (`Inertia`), carrying the eye "Battle
// view" (the main camera) above and in front of it, looking down at the lane. The battle opens
// on the player's castle, close enough that a soldier reads as a figure.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

inline constexpr const char* kBattleRigName = "Main Camera";
inline constexpr const char* kBattleEyeName = "Battle view";

// Builds the rig and its eye; returns the rig.
engine::GameObject& BuildBattleView(engine::Scene& scene);

}  // namespace game
