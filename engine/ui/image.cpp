/*
 * Guards the fill amount of an image, so that the stored value is a finite number from 0 to 1.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // Tested before the clamp, because std::clamp lets a NaN through; infinities are refused here
    // too and not clamped to an end.
    if (!std::isfinite(amount)) {
        if (!_loggedBadFill)
            Log("Image fill amount is not a number; kept as it was on '" + gameObject().name() +
                "'");
        _loggedBadFill = true;
        return;
    }
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
