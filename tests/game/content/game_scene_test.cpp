// The battle scene as the game loads it: the unit buttons, the navigation bake and a unit
// bought with the first button coming out at the player's gate.
#include "game/content/game_scene.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/nav/nav_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/battle/player_castle_visuals.h"
#include "game/command/character_manager.h"
#include "support/scene_test.h"

namespace game {
namespace {

class GameSceneTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameModel::LocationInfo.reset();  // the battle's default record: six units, 600 gold
        // Not the first mission: its tutorial hides the unit buttons until its steps are done.
        GameModel::CurrentLocationIndex = 1;
        Manager::gameOver = Manager::victory = false;
        engine::Resources::Clear();
        RegisterGameScene();
        engine::SceneManager::Register("Map", [](engine::Scene&) {});
        ASSERT_TRUE(engine::SceneManager::LoadNow("Game"));
        StepSeconds(1.5f);
    }
    engine::Scene& battle() { return *engine::SceneManager::GetActiveScene(); }
};

TEST_F(GameSceneTest, BattleStartsWithTheLocationsUnitButtonsAndABakedGround) {
    engine::GameObject* list = battle().FindIncludingInactive("Character buttons");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->transform().childCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list->transform().GetChild(i)->gameObject().name(), std::to_string(i));
    // Each button names its unit for the player.
    const char* names[] = {"Miner", "Soldier", "Goblin", "Giant", "Archer", "Shield"};
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* label = nullptr;
        for (engine::Transform* child : list->transform().GetChild(i)->children())
            if (child->gameObject().name() == "Name") label = &child->gameObject();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<engine::Text>()->text, names[i]);
    }
    auto* mesh = battle().FindSystem<engine::NavMesh>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->polygonCount(), 0) << "baked after the manager laid the ground";
    EXPECT_FALSE(log.Contains("Manager: ")) << "no scene content is missing";
    EXPECT_FALSE(log.Contains("Player roster"));
}

TEST_F(GameSceneTest, TheFirstButtonBuysAGoldMinerThatComesOutAtTheGate) {
    ASSERT_TRUE(CharacterManager::Instance);
    const int price = CharacterManager::Instance->troops[0].troopCosts;
    const float buildTime = CharacterManager::Instance->troops[0].buildTime;
    ASSERT_TRUE(CharacterManager::Instance->troops[0].button->Click());
    EXPECT_EQ(GameModel::Gold, 600 - price);
    Step();
    EXPECT_EQ(battle().Find("gold text")->GetComponent<engine::Text>()->text,
              std::to_string(600 - price));

    StepSeconds(buildTime + 0.1f);
    const auto knights = engine::GameObject::FindGameObjectsWithTag("Knight");
    ASSERT_EQ(knights.size(), 1u);
    EXPECT_EQ(knights[0]->transform().parent()->gameObject().name(), "Characters");
    EXPECT_EQ(GameModel::PlayerGoldCollectors.size(), 1u);
    EXPECT_FALSE(log.Contains("CharacterManager"));
}

}  // namespace
}  // namespace game
