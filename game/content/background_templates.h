// The battlefield scenery templates "Backgrounds/Background" + index: a walkable ground strip
// tagged "Battle ground" along the x axis, a far backdrop and side hills in the theme's
// colours, and a BackgroundTheme that sets the scene's fog and ambient light.
#pragma once

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace game {

inline constexpr const char* kBackgroundPathPrefix = "Backgrounds/Background";
inline constexpr int kBackgroundTemplateCount =
    48;  // the endless draws 0 .. 45; the campaign names up to 47
inline constexpr const char* kBattleGroundTag = "Battle ground";

// Sets the scene-wide fog and ambient light of one battlefield when the scenery wakes.
class BackgroundTheme final : public engine::Component {
public:
    engine::Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
    float fogDensity = 0.004f;
    engine::Color ambientLight{0.45f, 0.45f, 0.5f, 1.0f};

protected:
    void Awake() override;
};

void RegisterBackgroundTemplates();

}  // namespace game
