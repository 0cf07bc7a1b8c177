// The battle's end panels: "Defeat" with the way back to the map, "Victory!" with the star,
// and on both a results card of the battle (time, units trained and lost, enemies killed,
// gold earned) with a chart of both sides' armies and castles, filled in when the panel shows.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace engine {
class GameObject;
}

namespace game {

class Manager;

// Fills its texts and charts from the battle's record as its panel opens.
class BattleResultsCard final : public engine::Component {
public:
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> unitsText;
    engine::Ref<engine::Text> killsText;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::GameObject> armyChart;    // columns are made under these
    engine::Ref<engine::GameObject> castleChart;

    static constexpr int kMaxColumns = 40;

protected:
    void OnEnable() override;
};

void BuildResultPanels(engine::GameObject& canvas, Manager& manager);

}  // namespace game
