/*
 * Copies the component's fields into the main camera, the sun and the global RenderSettings in a
 * single pass. Nothing here runs again after Start, so a field changed later is not carried over.
 */
#include "game/ambience/ambient_light_settings.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/light.h"

namespace game {

void AmbientLightSettings::Start() {
    engine::Camera* camera = engine::Camera::main();
    if (camera)
        camera->backgroundColor = backgroundColor;
    else
        engine::Log("AmbientLightSettings: no main camera in scene " + gameObject().name());

    engine::RenderSettings::ambientIntensity = ambientIntensity;
    engine::RenderSettings::ambientLight = ambientLight;

    engine::GameObject* sunObject = engine::GameObject::Find(kDirectionalLightName);
    // A missing object and an object without a Light both end as a null sun, so one test below
    // covers the two cases.
    engine::Light* sun = sunObject ? sunObject->GetComponent<engine::Light>() : nullptr;
    if (sun) {   // optional: a flat scene (the map) has no sun
        sun->color = lightDirectionalColor;
        sun->intensity = lightDirectionalIntensity;
    }

    // A negative or broken density would make the exponential fogs brighten with distance.
    float density = _fogDensity;
    // The negated comparison also catches NaN, which fails every ordering test; infinity passes it
    // and needs isfinite. So -0.5 becomes 0, while 0.02 is kept.
    if (!(density >= 0.0f) || !std::isfinite(density)) {
        engine::Log("AmbientLightSettings._fogDensity is not a usable density: " + std::to_string(density));
        density = 0.0f;
    }
    engine::RenderSettings::fog = useFog;
    engine::RenderSettings::fogMode = _fogMode;
    engine::RenderSettings::fogColor = fogColor;
    engine::RenderSettings::fogStartDistance = fogStart;
    engine::RenderSettings::fogEndDistance = fogEnd;
    engine::RenderSettings::fogDensity = density;
    engine::Log(engine::FogModeName(engine::RenderSettings::fogMode));

    if (camera) camera->clearFlags = _backgroundType;
    if (_backgroundType == engine::CameraClearFlags::Skybox && _skyboxMaterial)
        engine::RenderSettings::skybox = _skyboxMaterial;
}

}  // namespace game
