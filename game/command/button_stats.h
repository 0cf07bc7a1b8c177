// The companion of a unit button: the badge that counts how many of the button's unit are
// queued, and the button's "Stats" child, which stays hidden.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class buttonStats final : public engine::Component {
public:
    static constexpr const char* kStatsName = "Stats";

    engine::Ref<engine::GameObject> BuildQueueVisuals;  // the queue badge; shown by the queue
    engine::Ref<engine::Text> BuildQueueText;           // the count inside the badge
    engine::Ref<engine::GameObject> stats;              // the button's child "Stats"

protected:
    // Finds the button's child "Stats" and hides it (the component sits on the button).
    void Start() override;
};

}  // namespace game
