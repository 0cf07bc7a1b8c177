// Drives a unit button's progress slider: while the slider is shown it follows the build
// progress of the unit in production (0 when the build starts, 1 when it is done).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/slider.h"

namespace game {

class CharacterBuildSliderProgress final : public engine::Component {
public:
    engine::Ref<engine::Slider> _slider;  // the slider it drives

protected:
    // Runs only while the slider's object is shown, i.e. while its unit is in production.
    void Update() override;
};

}  // namespace game
