// What a fighter does. For now the two mode starts only halt the unit; the tactic handlers,
// the end of a won round, the first castle choice and death are complete.
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/command/game_sounds.h"
#include "game/units/character.h"

namespace game {

namespace {

constexpr float kFirstCastleMargin = 15.0f;      // world units a later piece must be nearer by
constexpr float kDeathEffectHeight = 4.0f;       // world units above the unit's position
constexpr const char* kManagerName = "Manager";  // the scene object that holds death effects

}  // namespace

void Character::RecieveCommandAttack() {
    if (_goldCollector) return;
    OnAttackMainStart();
}

void Character::RecieveCommandDefense() {
    if (_goldCollector) return;
    OnDefenseStart();
}

void Character::OnAttackMainStart() {
    _action = &Character::ActionNoAction;
    if (agent) agent->Stop();
}

void Character::OnDefenseStart() {
    _action = &Character::ActionNoAction;
    if (agent) agent->Stop();
}

// Opponent units fight on after the round; player units freeze where they stand and drop
// their behaviour (which unsubscribes them).
void Character::StartIdleRoundEnd() {
    if (_isEnemy) return;
    StartIdleAnimationAction();
    _action = &Character::ActionNoAction;
    if (agent) agent->Stop();
    engine::Destroy(*this);
}

// The first piece is always taken; a later one only when it is more than the margin nearer.
void Character::findClosestCastle2() {
    const glm::vec3 here = transform().position();
    float best =
        std::numeric_limits<float>::infinity();  // infinity less the margin takes the first
    for (engine::GameObject* piece : engine::GameObject::FindGameObjectsWithTag(attackCastleTag)) {
        const float distance = glm::distance(here, piece->transform().position());
        if (distance < best - kFirstCastleMargin) {
            castle = piece;
            best = distance;
        }
    }
    if (castle) castleAttackPosition = castle->transform().position();
}

void Character::SetDust(bool enabled) {
    if (dustEffect) dustEffect->gameObject().SetActive(enabled);
}

void Character::Die() {
    if (_hasDied) return;
    _hasDied = true;
    const glm::vec3 position = transform().position();
    if (dieParticles) {
        engine::GameObject& effect =
            engine::Instantiate(dieParticles, position + glm::vec3(0.0f, kDeathEffectHeight, 0.0f),
                                transform().rotation());
        if (engine::GameObject* manager = engine::GameObject::Find(kManagerName))
            effect.transform().SetParent(&manager->transform(), true);
    }
    if (GameSounds::Instance) GameSounds::Instance->PlaySplatSounds(position);
    if (_isEnemy) {
        Manager::enemiesKilled += 1;
        GameModel::RegisterEnemyTroopDeath(transform(), _goldCollector);
    } else {
        GameModel::RegisterPlayerTroopDeath(transform(), _goldCollector);
    }
    engine::Destroy(gameObject());  // gone at the end of the frame: it takes no further frame
}

}  // namespace game
