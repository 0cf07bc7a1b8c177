// The opponent's castle anchors: where the opponent's defenders gather, its gate, and the
// battle camera's upper bound (units also ignore targets at or beyond it). One per opponent
// castle template.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

class EnemyCastleVisuals final : public engine::Component {
public:
    // The last opponent castle that woke; replaced by the next battle's castle. Published as
    // soon as the castle is built, so components starting in the same frame already see it.
    static inline engine::Ref<EnemyCastleVisuals> Instance;

    engine::Ref<engine::Transform> DefensePosOpponent;  // the opponent's defenders gather around it
    engine::Ref<engine::Transform> GatePosEnemy;        // the opponent's gate (nothing reads it)
    engine::Ref<engine::Transform> CameraMaxX;          // its x bounds the battle camera above

protected:
    void Awake() override { Instance = this; }
    void Start() override { Instance = this; }
};

}  // namespace game
