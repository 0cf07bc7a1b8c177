// The endless rule of the opponent table: an endless battle's opponent releases its units
// faster than the same castle's opponent in the campaign, and only in the battle itself.
#include "game/content/opponent_setup.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/battle/enemy_spawner.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/content/castle_table.h"
#include "game/content/castle_templates.h"
#include "game/content/opponent_table.h"
#include "support/scene_test.h"

namespace game {
namespace {

class EndlessOpponentTest : public engine::testing::SceneTest {
protected:
    // The opponent castle template as the content registers it, spawner included.
    engine::PrefabRef RegisterEnemyCastle(int index) {
        const CastleTable& castles = CastleTable::Shared();
        return engine::Resources::Register(
            "EnemyCastles/EnemyCastle" + std::to_string(index), [&castles, index](engine::GameObject& root) {
                BuildCastleTemplate(root, castles, CastleSideKind::Enemy, index);
            });
    }

    // Creates the castle in the running scene, as the battle manager does. Each copy has its
    // own spawner; no frame runs, so none of them starts.
    EnemySpawner* InstantiateSpawner(const engine::PrefabRef& castle) {
        engine::GameObject& root = engine::Instantiate(castle, glm::vec3{0.0f}, glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
        return root.GetComponentInChildren<EnemySpawner>();
    }
};

TEST_F(EndlessOpponentTest, OnlyAnEndlessBattlesSpawnerGetsTheScaledDelays) {
    // Castle 24 is in both the endless pool and zone 2 of the campaign.
    constexpr int kCastle = 24;
    const OpponentTable& table = OpponentTable::Shared();
    const OpponentSpec& campaign = table.For(kCastle);
    const float factor = table.Endless().delayFactor;
    ASSERT_LT(factor, 1.0f);
    const engine::PrefabRef castle = RegisterEnemyCastle(kCastle);

    struct Case { int zone; float factor; };
    for (auto [zone, expected] : {Case{kEndlessZone, factor}, Case{2, 1.0f}, Case{0, 1.0f}, Case{3, 1.0f}}) {
        GameModel::SetLastPlayedZone(zone);
        EnemySpawner* spawner = InstantiateSpawner(castle);
        ASSERT_NE(spawner, nullptr) << "zone " << zone;
        EXPECT_FLOAT_EQ(spawner->_timerBuildAddMin, campaign.timerBuildAddMin * expected) << "zone " << zone;
        EXPECT_FLOAT_EQ(spawner->_timerBuildAddMax, campaign.timerBuildAddMax * expected) << "zone " << zone;
        EXPECT_EQ(spawner->_unitTypes, campaign.unitTypes) << "zone " << zone;
        EXPECT_EQ(spawner->_enemyIndex, campaign.enemyIndex) << "zone " << zone;
    }
}

TEST_F(EndlessOpponentTest, ATemplatePreviewKeepsTheCampaignOpponentEvenInTheEndlessZone) {
    constexpr int kCastle = 33;
    GameModel::SetLastPlayedZone(kEndlessZone);
    const engine::PrefabRef castle = RegisterEnemyCastle(kCastle);
    auto* preview = castle->Peek().GetComponentInChildren<EnemySpawner>(/*includeInactive=*/true);
    ASSERT_NE(preview, nullptr);
    const OpponentSpec& campaign = OpponentTable::Shared().For(kCastle);
    EXPECT_FLOAT_EQ(preview->_timerBuildAddMin, campaign.timerBuildAddMin);
    EXPECT_FLOAT_EQ(preview->_timerBuildAddMax, campaign.timerBuildAddMax);
    EXPECT_FALSE(IsEndlessBattle(castle->Peek().scene()));
    EXPECT_TRUE(IsEndlessBattle(scene()));

    // The battle's copy, made after the preview, still gets the endless rule.
    EnemySpawner* battle = InstantiateSpawner(castle);
    ASSERT_NE(battle, nullptr);
    EXPECT_LT(battle->_timerBuildAddMax, campaign.timerBuildAddMax);
}

TEST_F(EndlessOpponentTest, TheEndlessSectionIsValidatedWithOneLineAndANeutralFallback) {
    struct Case {
        const char* endless;   // the "endless" member, or nullptr for none
        float factor;
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, 1.0f, nullptr},
        {R"({"delayFactor": 0.5})", 0.5f, nullptr},
        {R"({"delayFactor": 0.1})", 0.1f, nullptr},
        {R"({"delayFactor": 10})", 10.0f, nullptr},
        {R"({})", 1.0f, nullptr},
        {R"({"delayFactor": 0})", 1.0f, "test.json: endless.delayFactor must be a number from 0.1 to 10, using 1 = 0"},
        {R"({"delayFactor": -0.5})", 1.0f, "endless.delayFactor must be a number from 0.1 to 10, using 1 = -0.5"},
        {R"({"delayFactor": 10.5})", 1.0f, "endless.delayFactor must be a number from 0.1 to 10, using 1 = 10.5"},
        {R"({"delayFactor": "faster"})", 1.0f, "endless.delayFactor must be a number from 0.1 to 10, using 1 = \"faster\""},
        {R"({"delayFactor": null})", 1.0f, "endless.delayFactor must be a number from 0.1 to 10, using 1 = null"},
        {R"(0.6)", 1.0f, "test.json: endless must be an object, the endless opponent stays as in the campaign"},
    };
    for (const Case& c : cases) {
        log.Clear();
        std::string text = R"({"default": {"unitTypes": ["Archer"], "timerBuildAddMin": 10, "timerBuildAddMax": 20},)";
        if (c.endless) text += std::string(R"("endless": )") + c.endless + ",";
        text += R"("opponents": [{"castles": [5], "unitTypes": ["Bot"]}]})";
        const OpponentTable table = OpponentTable::Parse(text, "test.json");
        const char* shown = c.endless ? c.endless : "(none)";
        EXPECT_FLOAT_EQ(table.Endless().delayFactor, c.factor) << shown;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << shown;
            EXPECT_EQ(log.Lines().size(), 1u) << shown;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << shown << ": " << log.Lines().front();
        }
        // The rest of the table is read as before, whatever the endless section holds.
        EXPECT_EQ(table.For(5).unitTypes, std::vector<UnitTypes>{UnitTypes::Bot}) << shown;

        const OpponentSpec endless = table.ForBattle(5, /*endless=*/true);
        EXPECT_FLOAT_EQ(endless.timerBuildAddMin, 10.0f * c.factor) << shown;
        EXPECT_FLOAT_EQ(endless.timerBuildAddMax, 20.0f * c.factor) << shown;
        const OpponentSpec campaign = table.ForBattle(5, /*endless=*/false);
        EXPECT_FLOAT_EQ(campaign.timerBuildAddMin, 10.0f) << shown;
        EXPECT_FLOAT_EQ(campaign.timerBuildAddMax, 20.0f) << shown;
    }
}

}  // namespace
}  // namespace game
