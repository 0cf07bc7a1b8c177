#include "game/battle/castle.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/battle/game_factory.h"
#include "game/battle/manager.h"
#include "game/command/game_sounds.h"

namespace game {

void Castle::Update() {
    if (lives > 0.0f || std::isnan(lives)) return;
    lives = 0.0f;

    engine::Transform& self = transform();
    const glm::vec3 position = self.position();

    if (fracture) {
        const std::string& pieceName = gameObject().name();
        const bool upright = pieceName == kGateName || pieceName == kUprightDebrisName;
        const glm::quat rotation = upright
                                       ? glm::quat{1.0f, 0.0f, 0.0f, 0.0f}
                                       : engine::EulerToQuat({0.0f, self.eulerAngles().y, 0.0f});
        engine::Instantiate(fracture, position, rotation);
    }

    if (GameSounds::Instance) GameSounds::Instance->PlayCastleFallSound(position);

    // A missing explosion template would otherwise abort this step every frame and the piece
    // would never be removed nor end the round.
    if (engine::Resources::Has(kExplosionPath)) {
        GameFactory::CreateFromResource(kExplosionPath,
                                        position + glm::vec3{0.0f, kExplosionHeight, 0.0f});
    } else {
        engine::Log(std::string("Castle piece collapsed without explosion, no template at ") +
                    kExplosionPath);
    }

    if (_victoryOnDestroy) {
        if (gameObject().CompareTag(kEnemyCastleTag))
            Manager::victory = true;
        else
            Manager::gameOver = true;
    }

    engine::Destroy(gameObject());  // gone at the end of the frame: this runs once per piece
}

}  // namespace game
