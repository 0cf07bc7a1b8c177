#include "game/services/fade_out_privacy.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game {

void FadeOutPrivacy::OnEnable() {
    if (!_canvasGroup) return MissingGroup();
    _canvasGroup->alpha = 0.0f;
}

void FadeOutPrivacy::Update() {
    if (!_canvasGroup) return MissingGroup();
    // Held at opaque so that a long-shown overlay never drifts out of range.
    _canvasGroup->alpha = std::min(1.0f, _canvasGroup->alpha + engine::Time::deltaTime / kFadeSeconds);
}

void FadeOutPrivacy::MissingGroup() {
    if (_reported) return;   // once per overlay, not every frame
    _reported = true;
    engine::Log("FadeOutPrivacy has no canvas group: " + gameObject().name());
}

}  // namespace game
