#include "game/campaign/outro_scene.h"

#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace game {

namespace {

float SafeDelay(float seconds, const char* field) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    std::ostringstream value;
    value << seconds;
    engine::Log(std::string("OutroScene.") + field + " must be 0 or more seconds, using 0 instead of " + value.str());
    return 0.0f;
}

}  // namespace

void OutroScene::Start() {
    if (_fade) _fade->SetActive(false);
    Invoke(&OutroScene::StartFade, SafeDelay(_startFadeTime, "_startFadeTime"));
    // Counted from the start, not from the fade: a shorter time loads before the fade shows.
    Invoke(&OutroScene::LoadNextScene, SafeDelay(_startNextSceneTime, "_startNextSceneTime"));
}

void OutroScene::StartFade() {
    if (_fade) _fade->SetActive(true);
}

void OutroScene::LoadNextScene() {
    // A name no scene answers to would leave the player on the outro for good.
    if (!engine::SceneManager::Has(_nextSceneName)) {
        engine::Log("OutroScene has no scene named \"" + _nextSceneName + "\", loading " + kFallbackSceneName);
        engine::SceneManager::LoadScene(kFallbackSceneName);
        return;
    }
    engine::SceneManager::LoadScene(_nextSceneName);
}

}  // namespace game
