// The battle's record for the results card: units counted as they come and go, income apart
// from spending, and a sample of both sides once a second of game time.
#include "game/battle/battle_record.h"

#include <gtest/gtest.h>

#include "game/battle/game_model.h"
#include "support/scene_test.h"

namespace game {
namespace {

class BattleRecordTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameModel::PlayerAllUnits.clear();
        GameModel::EnemyAllUnits.clear();
        GameModel::Gold = 100;
        record = &scene().CreateGameObject("Battle record").AddComponent<BattleRecord>();
        Step();
    }
    engine::GameObject& Unit(std::vector<engine::Ref<engine::GameObject>>& side) {
        engine::GameObject& unit = scene().CreateGameObject("Unit");
        side.emplace_back(&unit);
        return unit;
    }
    BattleRecord* record = nullptr;
};

TEST_F(BattleRecordTest, CountsUnitsTrainedAndLost) {
    engine::GameObject& first = Unit(GameModel::PlayerAllUnits);
    Unit(GameModel::PlayerAllUnits);
    Unit(GameModel::EnemyAllUnits);
    StepFrames(3);
    EXPECT_EQ(record->unitsTrained(), 2);
    EXPECT_EQ(record->unitsLost(), 0);

    engine::Destroy(first);
    StepFrames(2);
    Unit(GameModel::PlayerAllUnits);   // may take the lost unit's place in memory
    StepFrames(2);
    EXPECT_EQ(record->unitsTrained(), 3);
    EXPECT_EQ(record->unitsLost(), 1);
}

TEST_F(BattleRecordTest, GoldEarnedLeavesSpendingOut) {
    GameModel::Gold += 30;   // income
    Step();
    GameModel::Gold -= 45;   // a unit bought
    Step();
    GameModel::Gold += 5;
    Step();
    EXPECT_EQ(record->goldEarned(), 35);
}

TEST_F(BattleRecordTest, SamplesBothSidesOnceASecond) {
    Unit(GameModel::PlayerAllUnits);
    Unit(GameModel::EnemyAllUnits);
    Unit(GameModel::EnemyAllUnits);
    StepSeconds(2.5f);
    ASSERT_EQ(record->samples().size(), 3u);   // the start and two whole seconds
    EXPECT_EQ(record->samples().back().playerUnits, 1);
    EXPECT_EQ(record->samples().back().enemyUnits, 2);
    EXPECT_NEAR(record->battleSeconds(), 2.5f, 0.05f);
}

}  // namespace
}  // namespace game
