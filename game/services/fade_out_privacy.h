// The full-screen overlay of the privacy opt-out: fades in from clear to opaque over one
// second of game time each time its object is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

namespace game {

class FadeOutPrivacy final : public engine::Component {
public:
    static constexpr float kFadeSeconds = 1.0f;   // game time from clear to opaque

    engine::Ref<engine::CanvasGroup> _canvasGroup;   // the overlay's opacity; skipped when missing

protected:
    void OnEnable() override;   // clear again
    void Update() override;

private:
    void MissingGroup();
    bool _reported = false;
};

}  // namespace game
