// Makes a fire's light flicker: each frame its intensity is a smooth noise value between
// `minIntensity` and `maxIntensity`. Every fire draws its own place in the noise when it
// starts, so neighbouring fires flicker independently.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/light.h"

namespace game {

class FireLightControl final : public engine::Component {
public:
    engine::Ref<engine::Light> fireLight;   // taken from the same object when starting
    float minIntensity = 1.5f;
    float maxIntensity = 2.5f;
    float randomValue = 0.0f;               // drawn when starting, 0 .. 65000

protected:
    // Takes the light of its own object (one log line, then idle, when there is none) and
    // draws `randomValue` from the game's seeded draws.
    void Start() override;
    void Update() override;   // follows game time: a paused fire holds still

private:
    float _startTime = 0.0f;
};

}  // namespace game
