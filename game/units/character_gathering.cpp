// The gathering cycle: walk to the nearest nugget, mine a load, carry it home, get paid;
// with no gold left the gatherer turns fighter for good.
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/battle/game_model.h"
#include "game/command/character_manager.h"
#include "game/command/game_sounds.h"
#include "game/units/character.h"
#include "game/units/gold_resource.h"

#if __has_include("game/battle/enemy_spawner.h")
#include "game/battle/enemy_spawner.h"
#define STONEFRONT_HAS_ENEMY_SPAWNER 1
#endif

namespace game {

namespace {

constexpr float kMiningReach = 4.0f;    // world units from the nugget: mining starts
constexpr float kDeliveryReach = 6.0f;  // world units from the delivery point: paid
constexpr float kLoadPerSecond = 0.1f;  // of a full load, per second of mining
constexpr float kFullLoad = 0.99f;      // a load this full is carried home
constexpr int kPayMin = 20;             // gold per delivery, inclusive
constexpr int kPayMaxExclusive = 35;    // so 34 at most

// The opponent's account. Opponent units exist only where the opponent's spawner does.
void PayOpponent(int amount) {
#ifdef STONEFRONT_HAS_ENEMY_SPAWNER
    EnemySpawner::Gold += static_cast<float>(amount);
#else
    engine::Log("Opponent gold delivery without an opponent: " + std::to_string(amount));
#endif
}

}  // namespace

bool Character::HasGoldLeft() const {
    for (const engine::Ref<GoldResource>& nugget : GameModel::GoldResources)
        if (nugget) return true;
    return false;
}

// The straight-line nearest nugget; on a tie the one listed first. Nothing listed leaves the
// current target as it is.
void Character::FindClosestGold() {
    const glm::vec3 here = transform().position();
    GoldResource* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<GoldResource>& nugget : GameModel::GoldResources) {
        if (!nugget) continue;
        const float distance = glm::distance(here, nugget->transform().position());
        if (distance < best) {
            best = distance;
            closest = nugget.get();
        }
    }
    if (closest) _targetGoldResource = closest;
}

void Character::StartActionRunToResources() {
    _action = &Character::ActionRunToResources;
    if (agent) agent->Resume();
    PlayAnimation(RUNNING);
    SetIsAttacking(false);
    FindClosestGold();
}

void Character::ActionRunToResources() {
    if (_targetGoldResource) {
        if (!agent) return;
        // Set every frame: cheap, and the nugget could be moved by content.
        const glm::vec3 nugget = _targetGoldResource->transform().position();
        agent->SetDestination(nugget);
        if (DistanceTo(nugget) < kMiningReach) StartActionCollectResource();
        return;
    }
    if (HasGoldLeft()) {
        FindClosestGold();
    } else if (_collectedGold > 0.0f) {
        StartActionBringResourceToCastle();
    } else {
        ResourceGathererBecomeSoldier();
    }
}

void Character::StartActionCollectResource() {
    if (agent) agent->Stop();
    _action = &Character::ActionCollectResource;
    PlayAnimation(ATTACKING);  // a gatherer mines with its attack animation
    SetIsAttacking(true);
}

void Character::ActionCollectResource() {
    if (!_targetGoldResource) {
        StartActionRunToResources();  // the load so far is kept
        return;
    }
    _targetGoldResource->CollectResource();
    _collectedGold += kLoadPerSecond * engine::Time::deltaTime;
    if (_collectedGold >= kFullLoad) StartActionBringResourceToCastle();
    _collectedGold = glm::clamp(_collectedGold, 0.0f, 1.0f);
}

void Character::StartActionBringResourceToCastle() {
    if (!_targetResourceGatePosition) {
        ResourceGathererBecomeSoldier();
        return;
    }
    _action = &Character::ActionBringResourceToCastle;
    if (agent) {
        agent->SetDestination(_targetResourceGatePosition->position());  // once per trip
        agent->Resume();
    }
    PlayAnimation(RUNNING);
    SetIsAttacking(false);
}

void Character::ActionBringResourceToCastle() {
    if (!_targetResourceGatePosition) {
        ResourceGathererBecomeSoldier();
        return;
    }
    if (DistanceTo(_targetResourceGatePosition->position()) >= kDeliveryReach) return;

    // The pay does not depend on the load: a partial load is paid like a full one.
    const int amount = engine::Random::Range(kPayMin, kPayMaxExclusive);
    if (_isEnemy) {
        PayOpponent(amount);
    } else if (CharacterManager::Instance) {
        CharacterManager::Instance->AddGold(amount, true);
        if (GameSounds::Instance) GameSounds::Instance->PlayGoldDeliverySound();
    } else {
        engine::Log("Gold delivery without a CharacterManager: " + std::to_string(amount));
    }
    _collectedGold = 0.0f;
    if (HasGoldLeft()) {
        StartActionRunToResources();
    } else {
        ResourceGathererBecomeSoldier();
    }
}

// The player's tactic decides for gatherers of both sides.
void Character::ResourceGathererBecomeSoldier() {
    _goldCollector = false;
    if (GameModel::PlayerTactic == TacticTypes::Attack) {
        OnAttackMainStart();
    } else {
        OnDefenseStart();
    }
}

}  // namespace game
