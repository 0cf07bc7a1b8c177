// A scene's look, put in place once when the scenery starts: the main camera's background and
// clear mode, the ambient light, the "Directional Light" sun, the fog and the skybox. One per
// scenery object; a scene without one keeps the defaults every scene starts from.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace game {

inline constexpr const char* kDirectionalLightName = "Directional Light";

class AmbientLightSettings final : public engine::Component {
public:
    float ambientIntensity = 1.0f;
    engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    engine::Color lightDirectionalColor = engine::Color::white;
    float lightDirectionalIntensity = 1.0f;
    engine::Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    bool useFog = false;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 100.0f;   // world units from the camera, linear fog
    float fogEnd = 300.0f;
    engine::CameraClearFlags _backgroundType = engine::CameraClearFlags::SolidColor;
    std::shared_ptr<engine::Material> _skyboxMaterial;   // may be empty: the skybox stays as it is
    engine::FogMode _fogMode = engine::FogMode::Linear;
    float _fogDensity = 1.0f;   // exponential fogs

protected:
    // The main camera and the "Directional Light" are looked up here; either may be missing
    // (a missing camera is logged), the rest is still applied. Logs the fog mode's name.
    void Start() override;
};

}  // namespace game
