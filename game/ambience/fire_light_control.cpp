/*
 * Makes a light flicker by walking along one row of noise: Start picks the row and the starting
 * time, and Update turns each sample into an intensity.
 */
#include "game/ambience/fire_light_control.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/ambience/decoration_unseen.h"
#include "game/ambience/perlin_noise.h"

namespace game {

namespace {
constexpr float kNoiseRowCount = 65000.0f;   // the rows of noise a fire may pick
}  // namespace

void FireLightControl::Start() {
    fireLight = GetComponent<engine::Light>();
    if (!fireLight) engine::Log("FireLightControl: no light on " + gameObject().name());
    // A random row keeps fires that start together from flickering in step.
    randomValue = engine::Random::Range(0.0f, kNoiseRowCount);
    _startTime = engine::Time::time;
}

void FireLightControl::Update() {
    if (DecorationUnseen()) return LeaveUpdateLoop();
    if (!fireLight) return;
    const float t = PerlinNoise::Sample(randomValue, engine::Time::time - _startTime);
    // With limits 1 and 3, a sample of 0.5 gives 2.
    fireLight->intensity = minIntensity + (maxIntensity - minIntensity) * t;
}

}  // namespace game
