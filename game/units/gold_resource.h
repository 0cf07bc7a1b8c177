// A gold nugget on the battlefield: shrinks as gatherers mine it, gone when used up. Listed in
// GameModel::GoldResources from its start until it is removed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

class GoldResource final : public engine::Component {
public:
    // One frame's share (0.01 per second of mining); each gatherer takes its own. Below 0 the
    // nugget is removed.
    void CollectResource();
    // Unlists the nugget and destroys its object (at the end of the frame: gatherers still
    // see it until then). Safe to call again, and on a nugget that is no longer listed.
    void DestroyGold();

    float _maxScale = 1.0f;                     // the body's scale when full
    float _minScale = 0.3f;                     // the body's scale when empty
    engine::Ref<engine::Transform> _container;  // the visible body; may be absent
    float _resourceRemaining = 1.0f;            // drawn at start: 0.3 to 1.3

protected:
    // Registers in GameModel::GoldResources (the battle's StartGame has run) and draws what
    // the nugget holds.
    void Start() override;
    // A nugget destroyed by other means (its scene unloading, a parent going) is unlisted
    // too, so the list only ever holds nuggets that exist.
    void OnDestroy() override;

private:
    void UpdateScale();
    void Unlist();
};

}  // namespace game
