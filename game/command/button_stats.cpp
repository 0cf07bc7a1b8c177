/*
 * Looks up the button's stats child once at start-up, keeps a reference to it and hides it; a
 * missing child is logged and leaves the reference empty.
 */
#include "game/command/button_stats.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace game {

void buttonStats::Start() {
    engine::Transform* found = transform().Find(kStatsName);
    if (!found) {
        engine::Log("buttonStats: no child named Stats under " + gameObject().name());
        return;
    }
    stats = &found->gameObject();
    stats->SetActive(false);
}

}  // namespace game
