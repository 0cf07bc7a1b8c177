// The frame-rate meter: frames per second of real time, averaged over `updateInterval`, shown
// in an optional text widget. The reading is static so that any component can consult it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace kit {

class HUDFPS final : public engine::Component {
public:
    // The last full interval's average; 0 until the first interval has passed.
    static inline float fps = 0.0f;

    float updateInterval = 0.5f;     // seconds of real time per reading
    engine::Ref<engine::Text> text;  // shows e.g. "59.94 FPS"; may be absent

protected:
    void Update() override;  // counts real time, so a paused battle keeps its reading current

private:
    int _frames = 0;
    float _elapsedSeconds = 0.0f;
    bool _loggedBadInterval = false;
};

}  // namespace kit
