#include "game/battle/game_factory.h"

#include "engine/core/engine_error.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace game {

engine::GameObject& GameFactory::CreateFromResource(const std::string& path, const glm::vec3& position) {
    engine::Log("path = " + path);
    return CreateFromResource(path, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

engine::GameObject& GameFactory::CreateFromResource(const std::string& path, const glm::vec3& position,
                                                    const glm::quat& rotation) {
    engine::PrefabRef prefab = engine::Resources::Load(path);
    // Instantiating nothing raises the engine's error anyway; raising it here names the path,
    // so the one line the loop logs says which template the content is missing.
    if (!prefab) throw engine::EngineError("GameFactory.CreateFromResource: no template stored under " + path);
    return engine::Instantiate(prefab, position, rotation);
}

}  // namespace game
