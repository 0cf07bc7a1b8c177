#include "tools/battlesim/bake_ahead.h"

#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"

namespace battlesim {

int BakeAhead(const std::vector<app::LocationName>& locations, double dt) {
    std::set<std::string> done;
    for (const app::LocationName& location : locations) {
        // Endless and campaign runs of one location share their ground; bake it once.
        if (!done.insert(app::FormatLocationName(location)).second) continue;
        if (std::string error = app::StartReplayBattle(location, 0); !error.empty()) {
            engine::Log("Cannot bake ahead for " + app::FormatLocationName(location) + ": " + error);
            continue;
        }
        engine::Engine::Step(static_cast<float>(dt));   // every component's Start: the bake begins
        // Unloading waits for a bake still running and keeps its mesh.
        engine::SceneManager::UnloadActive();
    }
    // Runs start from a fresh process's game time, as they did before (each run seeds its
    // own random draws).
    engine::Time::Reset();
    return engine::NavMesh::KeptBakeCount();
}

}  // namespace battlesim
