// Marks the object that holds a scene's decorative visuals; published as `Instance` when it
// starts, absent again once its object is gone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SceneVisuals final : public engine::Component {
public:
    static inline engine::Ref<SceneVisuals> Instance;

protected:
    void Start() override;
};

}  // namespace game
