/*
 * Sums frame times and deactivates the object on the first frame whose total exceeds the limit,
 * not equals it.
 */
#include "game/units/deactivate_after_time.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

void DeactivateAfterTime::OnEnable() { _timer = 0.0f; }

void DeactivateAfterTime::Update() {
    _timer += engine::Time::deltaTime;
    if (_timer > _deactivateTime) {
        _timer = 0.0f;
        gameObject().SetActive(false);
    }
}

}  // namespace game
