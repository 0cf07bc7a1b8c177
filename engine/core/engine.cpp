/*
 * Runs one frame: the clocks move first, so everything after them reads the same time, then the
 * active scene goes through its phases. Pending loads and input clearing happen even without a
 * scene.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/net/web_request.h"

namespace engine {

void Engine::Step(float realDeltaTime) {
    realDeltaTime = std::max(realDeltaTime, 0.0f);
    Time::unscaledDeltaTime = realDeltaTime;
    Time::unscaledTime += realDeltaTime;
    // The cap comes before scaling: a 1 s stall at timeScale 2 adds 0.666 s of game time, but 1 s
    // unscaled.
    Time::deltaTime = std::min(realDeltaTime, Time::kMaxDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;
    ++Time::frameCount;
    WebRequest::PollAll();   // finished downloads are seen by this frame's callbacks and routines

    if (Scene* scene = Scene::Active()) {
        scene->RunFixedSteps(Time::deltaTime);
        scene->RunStarts();
        scene->RunUpdates();
        scene->RunScheduled();
        scene->RunNavigation(Time::deltaTime);
        scene->RunLateUpdates();
        scene->EndFrame();
    }
    SceneManager::ApplyPendingLoad();
    Input::EndFrame();
}

void Engine::Shutdown() { SceneManager::UnloadActive(); }

}  // namespace engine
