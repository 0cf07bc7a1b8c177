// The timer of an outro scene: hides the fade overlay, shows it after `_startFadeTime` and
// loads `_nextSceneName` after `_startNextSceneTime`, both counted in game time from the
// scene's start. Nothing happens per frame.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class OutroScene final : public engine::Component {
public:
    static constexpr float kDefaultStartFadeTime = 2.5f;        // seconds
    static constexpr float kDefaultStartNextSceneTime = 7.0f;   // seconds
    static constexpr const char* kFallbackSceneName = "Map";

    engine::Ref<engine::GameObject> _fade;   // the fade-out overlay; may be absent
    float _startFadeTime = kDefaultStartFadeTime;
    float _startNextSceneTime = kDefaultStartNextSceneTime;
    std::string _nextSceneName = "Outro1";

    void StartFade();       // shows the overlay, if any
    void LoadNextScene();   // loads `_nextSceneName`; an unknown name loads "Map" instead

protected:
    // Schedules both timers. A delay that is negative or not a number is one log line and
    // counts as 0, so the sequence still moves on.
    void Start() override;
};

}  // namespace game
