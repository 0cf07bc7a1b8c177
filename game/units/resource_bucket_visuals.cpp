#include "game/units/resource_bucket_visuals.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

void ResourceBucketVisuals::Start() {
    SetFillPercent(0.0f);
}

void ResourceBucketVisuals::SetFillPercent(float percent) {
    if (!_fill) {
        if (!_reportedNoFill)
            engine::Log("ResourceBucketVisuals without a fill body on " + gameObject().name());
        _reportedNoFill = true;
        return;
    }
    // A value that is not a number shows the empty bucket rather than a broken one.
    const float p = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 1.0f);
    _fill->localPosition = _posEmpty + (_posFull - _posEmpty) * p;
    _fill->localScale = _scaleEmpty + (_scaleFull - _scaleEmpty) * p;
}

}  // namespace game
