// An interface picture: a sprite (or a plain colour without one), optionally filled only in
// part, as bars and progress rings are.
#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0 left / bottom, 1 right / top
    bool preserveAspect = false;

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0 .. 1; a value that isn't a number is logged (once per image) and ignored.
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1.0f;
    bool _loggedBadFill = false;
};

}  // namespace engine
