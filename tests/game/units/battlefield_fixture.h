// A small battlefield for unit tests: a flat 200 x 40 walkable ground baked into the scene's
// navigation mesh, the player's castle gate at x = -80, a production queue to pay gold into,
// its gold notice, and the content's unit and gold templates.
#pragma once

#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "engine/ui/text.h"
#include "game/battle/game_model.h"
#include "game/battle/player_castle_visuals.h"
#include "game/command/character_manager.h"
#include "game/content/gold_templates.h"
#include "game/content/unit_catalogue_templates.h"
#include "game/units/character.h"
#include "game/units/gold_resource.h"
#include "support/scene_test.h"

namespace game::testing {

class BattlefieldTest : public engine::testing::SceneTest {
protected:
    static constexpr glm::vec3 kGate{-80.0f, 0.0f, 0.0f};

    void SetUp() override {
        SceneTest::SetUp();
        for (engine::Event* event :
             {&GameModel::OnPlayerAttackStart, &GameModel::OnPlayerDefenseStart,
              &GameModel::OnOpponentAttackStart, &GameModel::OnOpponentDefenseStart,
              &GameModel::OnRoundOver})
            event->Clear();
        GameModel::StartGame();
        GameModel::OpponentTactic = TacticTypes::Defend;
        RegisterUnitTemplates();
        RegisterGoldTemplates();

        engine::GameObject& ground = engine::GameObject::Create("Battle ground");
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.transform().localScale = {200.0f, 1.0f, 40.0f};
        ground.AddComponent<engine::NavMeshWalkable>();
        scene().System<engine::NavMesh>().Build();

        engine::GameObject& castle = engine::GameObject::Create("Player castle");
        engine::GameObject& gate = engine::GameObject::Create("Gate", &castle.transform());
        gate.transform().SetPosition(kGate);
        castle.AddComponent<PlayerCastleVisuals>().GatePosPlayer = &gate.transform();

        // The gold notice the queue shows for each delivery.
        addedGoldText = &engine::GameObject::Create("added gold text").AddComponent<engine::Text>();
        manager = &engine::GameObject::Create("Production").AddComponent<CharacterManager>();
        Step();  // the queue publishes itself
        log.Clear();
    }

    // A nugget of the content's template holding `remaining`; started (and so listed) on return.
    GoldResource& PlaceNugget(const glm::vec3& position, float remaining) {
        engine::Random::QueueFloat(remaining - 0.3f);
        engine::GameObject& object = engine::Instantiate(
            engine::Resources::Load(kGoldNuggetPath), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Step();
        return *object.GetComponent<GoldResource>();
    }

    // A unit of the content's template, not started yet. An opponent unit is told its side
    // and delivery point as the opponent does.
    Character& SpawnUnit(const std::string& kind, const glm::vec3& position,
                         engine::Transform* opponentGate = nullptr) {
        engine::GameObject& object = engine::Instantiate(
            engine::Resources::Load("Units/" + kind), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Character& unit = *object.GetComponent<Character>();
        if (opponentGate) {
            unit.SetIsEnemy();
            unit._targetResourceGatePosition = opponentGate;
        }
        return unit;
    }

    // A player gold miner released at the gate and registered as the production queue does.
    Character& ReleaseMiner() {
        Character& miner = SpawnUnit("GoldMiner", kGate);
        GameModel::AddPlayerTroop(miner.transform(), true);
        return miner;
    }

    // Steps until `done` holds; the number of frames stepped, or -1 when it never did.
    int StepUntil(const std::function<bool()>& done, float maxSeconds, float dt = kDt) {
        const int maxFrames = static_cast<int>(maxSeconds / dt);
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step(dt);
            if (done()) return frame;
        }
        return -1;
    }

    CharacterManager* manager = nullptr;
    engine::Text* addedGoldText = nullptr;
};

}  // namespace game::testing
