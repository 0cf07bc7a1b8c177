// The player's castle anchors: where the player's defenders gather, where new units come out
// and gold is delivered, and the battle camera's lower bound. One per player castle template.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

class PlayerCastleVisuals final : public engine::Component {
public:
    // The last player castle that woke; replaced by the next battle's castle. Published as soon
    // as the castle is built, so components starting in the same frame already see it.
    static inline engine::Ref<PlayerCastleVisuals> Instance;

    engine::Ref<engine::Transform> DefensePosPlayer;  // the player's defenders gather around it
    engine::Ref<engine::Transform> GatePosPlayer;     // new units appear, gold is delivered here
    engine::Ref<engine::Transform> CameraMinX;        // its x bounds the battle camera below

protected:
    void Awake() override { Instance = this; }
    void Start() override { Instance = this; }
};

}  // namespace game
