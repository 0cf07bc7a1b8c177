// Creates scene objects from templates stored under resource paths: scenery, castles,
// explosions, gold nuggets, map zones.
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"

namespace game {

class GameFactory {
public:
    GameFactory() = delete;

    // Writes "path = " + path, then a copy of the template at `position`, unrotated.
    // Nothing stored under `path` raises engine::EngineError (naming the path), which ends the
    // calling operation there: the frame loop logs it and goes on.
    static engine::GameObject& CreateFromResource(const std::string& path, const glm::vec3& position);
    // The same with a rotation and without the log line.
    static engine::GameObject& CreateFromResource(const std::string& path, const glm::vec3& position,
                                                  const glm::quat& rotation);
};

}  // namespace game
