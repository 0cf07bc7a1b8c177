// The battlefield scenery templates "Backgrounds/Background" + index: a walkable ground strip
// tagged "Battle ground" along the x axis, a far backdrop and side hills in the theme's
// colours, and a BackgroundTheme that sets the scene's fog and ambient light.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/color.h"

namespace game {

inline constexpr const char* kBackgroundPathPrefix = "Backgrounds/Background";
inline constexpr int kBackgroundTemplateCount =
    48;  // the endless draws 0 .. 45; the campaign names up to 47
inline constexpr const char* kBattleGroundTag = "Battle ground";

// Sets the scene-wide fog, ambient light and sky of one battlefield when the scenery wakes;
// takes its sky away again when the scenery goes.
class BackgroundTheme final : public engine::Component {
public:
    engine::Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    float fogDensity = 0.004f;
    engine::Color ambientLight{0.45f, 0.45f, 0.5f, 1.0f};
    engine::Color skyColor{0.25f, 0.45f, 0.85f, 1.0f};   // the zenith; fog makes the horizon

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Material> _sky;
};

void RegisterBackgroundTemplates();

}  // namespace game
