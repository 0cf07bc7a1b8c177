// Start-up, subscriptions and the per-frame driver of a unit.
#include "game/units/character.h"

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/delegate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/slider.h"
#include "game/battle/game_model.h"
#include "game/battle/player_castle_visuals.h"
#include "game/command/character_manager.h"
#include "game/command/game_sounds.h"
#include "game/units/gold_resource.h"

namespace game {

namespace {

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace

void Character::SetIsEnemy() {
    _isEnemy = true;
    attackCastleTag = kPlayerCastleTag;
}

void Character::SetResourceGatePosition(engine::Ref<engine::Transform> position) {
    _targetResourceGatePosition = std::move(position);
}

GoldResource* Character::targetGoldResource() const {
    return _targetGoldResource.get();
}

float Character::DistanceTo(const glm::vec3& point) const {
    return glm::distance(Position(), point);
}

void Character::Start() {
    // Parts of the template's contract that are missing; reported together in one line.
    std::vector<std::string> missing;

    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (agent) {
        defaultStoppingDistance = agent->stoppingDistance;
    } else {
        missing.emplace_back("agent");
    }

    transform().SetPosition(transform().position() + _spawnPosOffset);

    StartRunningAnimationAction();
    Subscribe();

    // The first action comes before the castle choice and the dust look-up below, so a
    // fighter starting in attack mode chooses its castle piece twice (the later choice
    // stands) and does not raise its dust at start.
    if (_goldCollector) {
        StartActionRunToResources();
    } else {
        const TacticTypes tactic = _isEnemy ? GameModel::OpponentTactic : GameModel::PlayerTactic;
        if (tactic == TacticTypes::Attack) {
            OnAttackMainStart();
        } else {
            OnDefenseStart();
        }
    }

    if (_isEnemy) {
        engine::Log("IsEnemy() = True");
        if (_enemyMaterial) {
            for (const engine::Ref<engine::Renderer>& renderer : _renderers)
                if (renderer) renderer->SetSharedMaterial(_enemyMaterial);
            engine::Log("enemyMatName = " + _enemyMaterial->name);
        } else {
            engine::Log("Character._enemyMaterial is missing on " + gameObject().name());
        }
    } else if (PlayerCastleVisuals::Instance) {
        _targetResourceGatePosition = PlayerCastleVisuals::Instance->GatePosPlayer;
    } else {
        // Without a castle the gatherer has no delivery point and turns fighter when it
        // would carry its load home.
        engine::Log("Character without a player castle gate: " + gameObject().name());
    }

    selected = false;

    if (engine::Transform* healthNode = transform().Find(kHealthName)) {
        health = &healthNode->gameObject();
        health->SetActive(false);
        if (engine::Transform* bar = healthNode->Find(kHealthbarName)) {
            healthbar = &bar->gameObject();
            if (auto* slider = healthbar->GetComponent<engine::Slider>()) {
                slider->maxValue = lives;
            } else {
                missing.emplace_back(std::string(kHealthbarName) + " slider");
            }
        } else {
            missing.emplace_back(kHealthbarName);
        }
    } else {
        missing.emplace_back(kHealthName);
    }
    if (engine::Transform* mark = transform().Find(kSelectedObjectName)) {
        selectedObject = &mark->gameObject();
        selectedObject->SetActive(false);
    } else {
        missing.emplace_back(kSelectedObjectName);
    }

    findClosestCastle2();

    if (engine::Transform* dust = transform().Find(kDustName))
        dustEffect = dust->gameObject().GetComponent<engine::ParticleSystem>();

    _timerToAttack = engine::Random::Range(_attackStartMin, _attackStartMax);

    if (!missing.empty())
        engine::Log("Character template is missing parts: " + JoinNames(missing) + " on " +
                    gameObject().name());
}

void Character::Update() {
    if (_action) (this->*_action)();
    // In selection mode a selected unit follows the player's move orders (the battlefield input
    // decides whether this frame brings one).
    if (glm::vec3 pointed; selected && CharacterManager::PointedMoveDestination(*this, pointed))
        checkForClickedPosition(pointed);
    if (lives < 1.0f) Die();
}

void Character::OnDisable() {
    Unsubscribe();
}

void Character::OnDestroy() {
    Unsubscribe();
}

void Character::Subscribe() {
    if (_subscribed) return;
    const auto attack = engine::Delegate::Of<&Character::RecieveCommandAttack>(this);
    const auto defense = engine::Delegate::Of<&Character::RecieveCommandDefense>(this);
    if (_isEnemy) {
        GameModel::OnOpponentAttackStart.Subscribe(attack);
        GameModel::OnOpponentDefenseStart.Subscribe(defense);
    } else {
        GameModel::OnPlayerAttackStart.Subscribe(attack);
        GameModel::OnPlayerDefenseStart.Subscribe(defense);
    }
    GameModel::OnRoundOver.Subscribe(engine::Delegate::Of<&Character::StartIdleRoundEnd>(this));
    _subscribed = true;
    _subscribedAsEnemy = _isEnemy;
}

// Removes the handlers from the events they went into, whatever the side is now.
void Character::Unsubscribe() {
    if (!_subscribed) return;
    const auto attack = engine::Delegate::Of<&Character::RecieveCommandAttack>(this);
    const auto defense = engine::Delegate::Of<&Character::RecieveCommandDefense>(this);
    if (_subscribedAsEnemy) {
        GameModel::OnOpponentAttackStart.Unsubscribe(attack);
        GameModel::OnOpponentDefenseStart.Unsubscribe(defense);
    } else {
        GameModel::OnPlayerAttackStart.Unsubscribe(attack);
        GameModel::OnPlayerDefenseStart.Unsubscribe(defense);
    }
    GameModel::OnRoundOver.Unsubscribe(engine::Delegate::Of<&Character::StartIdleRoundEnd>(this));
    _subscribed = false;
}

void Character::OnGoldMinerAttack() {
    if (_goldMiningSounds) _goldMiningSounds->PlayRandomSound();
}

void Character::OnSwordAttackSound() {
    if (GameSounds::Instance) GameSounds::Instance->PlaySwordSounds(transform().position());
}

}  // namespace game
