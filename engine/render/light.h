// A light source for the front end's shading: the scene's sun, fire lights, the bomb marker's
// spot light.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
public:
    // Enabled lights on active objects, in no fixed order.
    static const std::vector<Light*>& allLights();

    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights, world units
    float spotAngle = 30.0f;  // full cone angle of a spot light, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int _slot = -1;
};

}  // namespace engine
