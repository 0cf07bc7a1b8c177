#include "game/units/remove_close_gold.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "game/battle/game_model.h"
#include "game/units/gold_resource.h"

namespace game {

void RemoveCloseGold::Start() {
    const glm::vec3 here = transform().position();
    // Each removal changes the list, so the walk goes over a copy.
    const std::vector<engine::Ref<GoldResource>> snapshot = GameModel::GoldResources;
    for (const engine::Ref<GoldResource>& nugget : snapshot)
        if (nugget && glm::distance(here, nugget->transform().position()) < _goldDist)
            nugget->DestroyGold();
}

}  // namespace game
