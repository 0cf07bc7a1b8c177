// What a fighter does: attack mode (chase the nearest enemy unit, strike it, otherwise march on
// the enemy castle and strike its pieces), defence mode (hold a spot in front of the own castle
// and attack what comes close), the tactic handlers, the end of a won round and death.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "game/battle/castle.h"
#include "game/battle/enemy_castle_visuals.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/battle/player_castle_visuals.h"
#include "game/command/game_sounds.h"
#include "game/units/character.h"
#include "game/units/unit_grid.h"

namespace game {

namespace {

constexpr float kFirstCastleMargin = 15.0f;       // world units a later piece must be nearer by
constexpr float kDeathEffectHeight = 4.0f;        // world units above the unit's position
constexpr const char* kManagerName = "Manager";   // the scene object that holds death effects
constexpr float kKeepTargetDistance = 2.0f;       // a target this close is never given up
constexpr float kCastleMarchDistance = 30.0f;     // a piece this close sends the unit on the march
constexpr float kCastleMarchPullBack = 0.3f;      // × minAttackDistance: back to the unit fight
constexpr float kDefenderEngageDistance = 25.0f;  // an enemy this close makes a defender attack
constexpr float kFallbackStoppingDistance = 5.0f;
constexpr float kDefenseStoppingDistance = 8.0f;

// The castle pieces carrying `tag`, in the scene's order; the list is kept for its capacity,
// as every marcher looks again at each of its searches.
const std::vector<engine::GameObject*>& CastlePieces(const std::string& tag) {
    static std::vector<engine::GameObject*> pieces;
    engine::GameObject::FindGameObjectsWithTag(tag, pieces);
    return pieces;
}

// The attack start's log line, "agent = " and the agent's text form. Written into one kept
// buffer: a thousand units going over to the attack would otherwise allocate a line each.
void LogAgent(const engine::NavMeshAgent* agent) {
    static std::string line;
    line.assign("agent = ");
    if (agent) {
        line += agent->gameObject().name();
        line += " (NavMeshAgent)";  // NavMeshAgent::ToString's form
    } else {
        line += "null";
    }
    engine::Log(line);
}

// Transform::position() without the call for an object at the top of the hierarchy.
glm::vec3 WorldPosition(const engine::Transform& transform) {
    return transform.parent() ? transform.position() : transform.localPosition;
}

}  // namespace

void Character::RecieveCommandAttack() {
    if (_goldCollector) return;
    OnAttackMainStart();
}

void Character::RecieveCommandDefense() {
    if (_goldCollector) return;
    OnDefenseStart();
}

// --- attack mode -------------------------------------------------------------------------

void Character::OnAttackMainStart() {
    if (defaultStoppingDistance == 0.0f) defaultStoppingDistance = kFallbackStoppingDistance;
    if (agent) agent->stoppingDistance = defaultStoppingDistance;
    _actionAttackSubAction = &Character::AttackSubAction_RunToTarget;
    _action = &Character::ActionAttack;
    findClosestCastle();
    LogAgent(agent.get());
    if (!agent) {
        agent = GetComponent<engine::NavMeshAgent>();
        if (agent) agent->stoppingDistance = defaultStoppingDistance;
    }
    if (dustEffect) SetDust(true);
    PlayAnimation(RUNNING);
    _isAttacking = false;
    SetIsAttacking(false);
    if (agent) agent->Resume();
    // The search timer runs on: the first search comes when it passes the interval.
    StartSkeletonsOnce();
}

void Character::ActionAttack() {
    if (_actionAttackSubAction) (this->*_actionAttackSubAction)();
}

void Character::AttackSubAction_RunToTarget() {
    _aiTimer += engine::Time::deltaTime;
    if (_aiTimer > _aiRefresh) {
        findCurrentTarget();
        _aiTimer = 0.0f;
        if (!currentTarget || GameModel::PlayerAttackBase) StartAttackSubActionRunToCastle();
        if (castle && DistanceTo(castle->transform().position()) < kCastleMarchDistance)
            StartAttackSubActionRunToCastle();
    }
    if (engine::Transform* target = _heldTarget.Get(currentTarget)) {
        const glm::vec3 there = WorldPosition(*target);
        engine::NavMeshAgent* mover = _heldAgent.Get(agent);
        if (mover) mover->SetDestination(there);
        const float stopping = mover ? mover->stoppingDistance : defaultStoppingDistance;
        if (glm::distance(Position(), there) < stopping) StartActionAttackingCharacter();
    }
}

void Character::StartAttackSubActionRunToCastle() {
    if (agent) agent->stoppingDistance = 2.0f * defaultStoppingDistance;
    _actionAttackSubAction = &Character::AttackSubAction_RunToCastle;
}

void Character::StartActionAttackingCharacter() {
    _isAttacking = true;
    if (agent) agent->Stop();
    PlayAnimation(ATTACKING);
    if (GameSounds::Instance && _attackSoundsGroupA >= 0)
        GameSounds::Instance->PlayAttackSound(_attackSoundsGroupA, _attackSoundsPitch);
    _actionAttackSubAction = &Character::AttackSubAction_AttackingCharacter;
}

// No range check: the strike goes on until the target is gone, wherever it walks.
void Character::AttackSubAction_AttackingCharacter() {
    engine::Transform* target = _heldTarget.Get(currentTarget);
    if (!target) {
        OnAttackMainStart();
        return;
    }
    if (Character* enemy = TargetCharacter(*target))
        enemy->lives -= engine::Time::deltaTime * damage;
}

Character* Character::TargetCharacter(engine::Transform& target) {
    const std::uint64_t deleted = engine::Object::deletedCount();
    if (_struckCharacter && _struckTarget == &target && _struckDeleted == deleted)
        return _struckCharacter;
    // An absent result is not kept: the component may still be added.
    _struckTarget = &target;
    _struckCharacter = target.gameObject().GetComponent<Character>();
    _struckDeleted = deleted;
    return _struckCharacter;
}

Castle* Character::CastleInfo(engine::GameObject& piece) {
    const std::uint64_t deleted = engine::Object::deletedCount();
    if (_castleInfo && _castlePiece == &piece && _castleDeleted == deleted) return _castleInfo;
    _castlePiece = &piece;
    _castleInfo = piece.GetComponent<Castle>();
    _castleDeleted = deleted;
    return _castleInfo;
}

void Character::AttackSubAction_RunToCastle() {
    _aiTimer += engine::Time::deltaTime;
    if (_aiTimer > _aiRefresh) {
        if (!_isEnemy && GameModel::PlayerAttackBase) {
            StartFindCastle();
            currentTarget = nullptr;
        } else {
            findCurrentTarget();
            if (currentTarget &&
                DistanceTo(currentTarget->position()) < kCastleMarchPullBack * minAttackDistance) {
                OnAttackMainStart();
            } else {
                StartFindCastle();
            }
        }
    }
    // Whatever the search did; a unit that dropped its behaviour has no piece left.
    if (engine::GameObject* target = _heldCastle.Get(castle)) {
        const glm::vec3 piece = WorldPosition(target->transform());
        engine::NavMeshAgent* mover = _heldAgent.Get(agent);
        if (mover) mover->SetDestination(piece);
        const Castle* info = CastleInfo(*target);
        const float stopping = mover ? mover->stoppingDistance : defaultStoppingDistance;
        if (glm::distance(Position(), piece) < stopping + (info ? info->size : 0.0f))
            StartActionAttackingCastle();
    }
}

void Character::StartFindCastle() {
    findClosestCastle();
    _aiTimer = 0.0f;
    if (!castle) {
        // Nothing left to attack: the unit gives up its behaviour; its agent walks on.
        _action = &Character::ActionNoAction;
        engine::Destroy(*this);
    }
}

void Character::StartActionAttackingCastle() {
    _isAttacking = true;
    if (agent) agent->Stop();
    PlayAnimation(ATTACKING);
    _actionAttackSubAction = &Character::AttackSubAction_AttackingCastle;
}

void Character::AttackSubAction_AttackingCastle() {
    engine::GameObject* target = _heldCastle.Get(castle);
    if (!target) {
        OnAttackMainStart();
        return;
    }
    if (Castle* piece = CastleInfo(*target)) {
        piece->lives -= engine::Time::deltaTime * damage;
    } else if (!_loggedNoCastleComponent) {
        _loggedNoCastleComponent = true;
        engine::Log("Character: castle piece without a Castle component: " + target->name());
    }
    engine::Transform& self = gameObject().transform();
    const glm::vec3 here = Position();
    glm::vec3 look = WorldPosition(target->transform());
    look.y = here.y;
    if (glm::distance(look, here) > 0.0f) self.LookAt(look);
}

// --- searches ----------------------------------------------------------------------------

void Character::findCurrentTarget() {
    float bound = std::numeric_limits<float>::infinity();
    if (EnemyCastleVisuals::Instance && EnemyCastleVisuals::Instance->CameraMaxX) {
        bound = EnemyCastleVisuals::Instance->CameraMaxX->position().x;
    } else if (!_loggedNoCameraBound) {
        _loggedNoCameraBound = true;
        engine::Log("Character: no camera bound for the target search on " + gameObject().name());
    }
    const glm::vec3 here = Position();
    // A target already this close is never given up.
    if (const engine::Transform* held = currentTarget.get())
        if (glm::distance(here, WorldPosition(*held)) < kKeepTargetDistance) return;
    // Walking the list in order and taking each new nearest, a candidate within the keeping
    // distance would be kept against every later one: so the first such candidate listed wins,
    // and without one the nearest, the first listed among equally near ones.
    const UnitGrid& enemies = EnemyGridOf(_isEnemy);
    engine::Transform* chosen = enemies.FirstWithin(here, kKeepTargetDistance, bound);
    if (!chosen) chosen = enemies.Nearest(here, bound);
    if (chosen) currentTarget = chosen;
}

// Without a target the first enemy listed becomes it; the nearest one decides the attack.
void Character::findCurrentTargetDefense() {
    const glm::vec3 here = Position();
    const UnitGrid& enemies = EnemyGridOf(_isEnemy);
    if (!currentTarget)
        if (engine::Transform* first = enemies.First()) currentTarget = first;
    if (!enemies.AnyWithin(here, kDefenderEngageDistance) &&
        _action == &Character::ActionDefenseIdle) {
        currentTarget = nullptr;
    } else {
        OnAttackMainStart();
    }
}

// A piece with priority is taken over nearer ones met before it; a nearer piece met after it
// still replaces it.
void Character::findClosestCastle() {
    const glm::vec3 here = transform().position();
    float best = std::numeric_limits<float>::infinity();
    for (engine::GameObject* piece : CastlePieces(attackCastleTag)) {
        const float distance = glm::distance(here, piece->transform().position());
        const Castle* info = piece->GetComponent<Castle>();
        if (distance < best || (info && info->HasPriority)) {
            castle = piece;
            best = distance;
        }
    }
    if (castle) castleAttackPosition = castle->transform().position();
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

void Character::findRandomCastle() {
    const std::vector<engine::GameObject*> pieces =
        engine::GameObject::FindGameObjectsWithTag(attackCastleTag);
    if (pieces.empty()) return;
    const int index = engine::Random::Range(0, static_cast<int>(pieces.size()));
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        engine::Log("Character.findRandomCastle drew no piece: " + std::to_string(index));
        return;
    }
    castleAttackPosition = pieces[static_cast<std::size_t>(index)]->transform().position();
}

// --- defence mode ------------------------------------------------------------------------

void Character::OnDefenseStart() {
    const engine::Transform* point = nullptr;
    if (_isEnemy) {
        if (EnemyCastleVisuals::Instance)
            point = EnemyCastleVisuals::Instance->DefensePosOpponent.get();
    } else if (PlayerCastleVisuals::Instance) {
        point = PlayerCastleVisuals::Instance->DefensePosPlayer.get();
    }
    if (point) {
        const glm::vec3 centre = point->position();
        defensePos = centre;
        const float r1 = engine::Random::Range(0.0f, 1.0f);
        const float r2 = engine::Random::Range(0.0f, 1.0f);
        defensePos.x = centre.x + (defenseRange * 0.5f - r1 * defenseRange);
        defensePos.z = centre.z + (defenseRange * 0.5f - r2 * defenseRange);
    } else {
        // Without its castle's defence point the unit holds where it stands.
        if (!_loggedNoDefensePoint) {
            _loggedNoDefensePoint = true;
            engine::Log("Character without a defence point holds its place: " +
                        gameObject().name());
        }
        defensePos = transform().position();
        SetIsAttacking(false);
        _isAttacking = false;
        _action = &Character::ActionDefenseIdle;
        if (agent) {
            agent->stoppingDistance = kDefenseStoppingDistance;
            agent->Stop();
        }
        StartIdleAnimationAction();
        StartSkeletonsOnce();
        return;
    }
    SetIsAttacking(false);
    if (agent) {
        agent->Resume();
        agent->stoppingDistance = kDefenseStoppingDistance;
    }
    _action = &Character::ActionRunToDefense;
    _isAttacking = false;
    StartSkeletonsOnce();
}

void Character::ActionRunToDefense() {
    if (engine::NavMeshAgent* mover = _heldAgent.Get(agent)) mover->SetDestination(defensePos);
    if (DistanceTo(defensePos) >= _distDefencePosStop) return;
    const engine::Transform* facing = nullptr;
    if (_isEnemy) {
        if (PlayerCastleVisuals::Instance)
            facing = PlayerCastleVisuals::Instance->DefensePosPlayer.get();
    } else if (EnemyCastleVisuals::Instance) {
        facing = EnemyCastleVisuals::Instance->DefensePosOpponent.get();
    }
    if (facing) {
        // Only the turn about the vertical axis.
        glm::vec3 look = facing->position();
        look.y = transform().position().y;
        if (glm::distance(look, transform().position()) > 0.0f) transform().LookAt(look);
    }
    if (dustEffect) SetDust(false);
    _action = &Character::ActionDefenseIdle;
    if (agent) agent->Stop();
    StartIdleAnimationAction();
}

// The idle time counts over all stays and is never reset, so an opponent unit sent back to
// defence after its timer ran out attacks again at its first search there.
void Character::ActionDefenseIdle() {
    _aiTimer += engine::Time::deltaTime;
    if (_aiTimer > _aiRefresh) {
        findCurrentTargetDefense();
        _aiTimer = 0.0f;
        if (_isEnemy && _timerToAttackCurrent > _timerToAttack &&
            _action == &Character::ActionDefenseIdle)
            OnAttackMainStart();
    }
    _timerToAttackCurrent += engine::Time::deltaTime;
}

// A wizard raises skeletons from its first fight on, whichever mode that is.
void Character::StartSkeletonsOnce() {
    if (!wizard || _skeletonsStarted) return;
    _skeletonsStarted = true;
    StartRoutine(spawnSkeletons());
}

// --- end of round, dust, death -----------------------------------------------------------

// Opponent units fight on after the round; player units freeze where they stand and drop
// their behaviour (which unsubscribes them).
void Character::StartIdleRoundEnd() {
    if (_isEnemy) return;
    StartIdleAnimationAction();
    _action = &Character::ActionNoAction;
    if (agent) agent->Stop();
    engine::Destroy(*this);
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
