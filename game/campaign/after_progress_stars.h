// The endless-mode progress: a row of star slots of which the first GameModel::AfterMissions
// are lit once, when the display starts. It does not follow later changes of the count.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace game {

class AfterProgressStars final : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> _stars;   // the slots in order; each may be absent
    std::shared_ptr<engine::Sprite> _starOn;          // the lit-star picture

protected:
    // Lit slots get `_starOn` and opaque white; the others keep their unlit look. A missing
    // slot is one log line and is skipped.
    void Start() override;
};

}  // namespace game
