// Where drawn things are: the box a renderer's shape fills, in its object's own space and in
// the world, and the screen rectangle an object's drawn shapes cover through a camera. Worked
// out from the shapes alone, so it answers headless too (automation measures sizes on screen).
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/ui/ui_query.h"

namespace engine {

class Camera;
class GameObject;
class Renderer;

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// The box the renderer's shape fills in its object's own space, as the front end draws it;
// nothing for a renderer with nothing to draw (a sprite without a picture size).
std::optional<Bounds> LocalBoundsOf(const Renderer& renderer);

// The world-space box around the renderer's shape, turned and scaled with its object.
std::optional<Bounds> WorldBoundsOf(const Renderer& renderer);

// The screen rectangle (pixels, bottom-left origin) around every enabled renderer on active
// objects at or under `object`, seen through `camera`; corners behind the camera are left out.
// Nothing when no such renderer lies in front of the camera.
std::optional<ScreenRect> DrawnScreenRectOf(const GameObject& object, const Camera& camera);

}  // namespace engine
