// The behaviour component of every unit on the battlefield, on both sides. The kinds differ
// only in the settings their templates give it. A unit is a gatherer (walks to the nearest
// gold nugget, mines it, carries the load home) or a fighter (follows its side's tactic); a
// gatherer turns fighter for good when there is nothing left to gather.
//
// A small state machine drives it: `_action` is invoked once per frame and the `Start…`
// operations replace it. Start-up and gathering live in character.cpp and
// character_gathering.cpp, the animation operations in character_animation.cpp, fighting in
// character_combat.cpp, raising skeletons in character_skeletons.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/held_ref.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/command/sounds_group.h"

namespace game {

class Castle;
class GoldResource;

class Character final : public engine::Component {
public:
    // A per-frame state: a member without arguments, compared by identity.
    using Action = void (Character::*)();

private:
    // What a marching or striking unit reads every frame comes first, side by side, so that
    // its frame touches a few cache lines of the component instead of one here and there
    // (thousands of units each frame do not stay in the cache).
    Action _action = nullptr;
    Action _actionAttackSubAction = nullptr;
    float _aiTimer = 0.0f;
    float _collectedGold = 0.0f;  // the load carried, 0 (empty) to 1 (full)
    bool _isAttacking = false;
    engine::HeldRef<engine::NavMeshAgent> _heldAgent;
    engine::HeldRef<engine::Transform> _heldTarget;

public:
    float lives = 0.0f;              // remaining lives; the health bar's maximum too
    float damage = 0.0f;             // lives taken from the target per second of striking
    float _aiRefresh = 0.444f;       // seconds between target searches
    // The path-following mover; when the template leaves it absent, the agent on the unit's
    // own object is taken at start.
    engine::Ref<engine::NavMeshAgent> agent;
    bool selected = false;                         // selection mark (battlefield input)
    bool _goldCollector = false;                   // true while the unit gathers gold
    engine::Ref<engine::Transform> currentTarget;  // the enemy unit chased or struck

private:
    // Look-up caches behind TargetCharacter and CastleInfo; `*Deleted` is
    // engine::Object::deletedCount() when the entry was filled.
    const engine::Transform* _struckTarget = nullptr;
    Character* _struckCharacter = nullptr;
    std::uint64_t _struckDeleted = 0;
    engine::HeldRef<engine::GameObject> _heldCastle;

public:

    // Object names and tags of the unit template's contract.
    static constexpr const char* kHealthName = "Health";
    static constexpr const char* kHealthbarName = "Healthbar";
    static constexpr const char* kSelectedObjectName = "selected object";
    static constexpr const char* kDustName = "dust";
    static constexpr const char* kPlayerCastleTag = "Player Castle";

    // Names of the animation states (and clips); ATTACKING is also the animator's bool
    // parameter that marks striking, read by ranged shooters.
    static constexpr const char* RUNNING = "Running";
    static constexpr const char* ATTACKING = "Attacking";
    static constexpr const char* IDLE = "Idle";

    // --- template settings (lives, damage, _aiRefresh, agent and _goldCollector are above) ---
    float minAttackDistance = 0.0f;  // distance scale on the way to a castle
    std::string attackCastleTag;     // tag of the castle pieces this unit attacks
    engine::PrefabRef dieParticles;  // effect left where the unit dies; may be absent
    // The unit's animator controllers; empty for units animated by the clip player.
    std::vector<engine::Ref<engine::Animator>> animators;
    std::shared_ptr<engine::Material> _enemyMaterial;       // worn by an opponent unit
    std::vector<engine::Ref<engine::Renderer>> _renderers;  // the parts that wear it
    engine::Ref<SoundsGroup> _goldMiningSounds;             // may be absent
    engine::Ref<engine::Animation> _animation;              // legacy clip player; may be absent
    float _attackStartMin = 10.0f;  // seconds: bounds of an opponent's defence time
    float _attackStartMax = 20.0f;
    glm::vec3 _spawnPosOffset{0.0f};    // added to the unit's position when it starts
    float _distDefencePosStop = 10.0f;  // world units: arrival at the defence spot
    int _attackSoundsGroupA = 1;        // attack sound group; -1: no attack call
    float _attackSoundsPitch = 1.0f;
    float defenseRange = 50.0f;  // world units: side of the square of defence spots
    // Raising skeletons: a unit whose template sets `wizard` raises `skeletonAmount` copies of
    // `skeleton` around itself every so often while it has no enemy close.
    bool wizard = false;
    engine::Ref<engine::ParticleSystem> spawnEffect;  // played while raising; may be absent
    engine::PrefabRef skeleton;                       // the raised unit's template
    int skeletonAmount = 0;
    float newSkeletonsWaitTime = 0.0f;  // seconds between two checks

    // --- what other components read or set (selected and currentTarget are above) ---
    glm::vec3 castleAttackPosition{0.0f};          // position of the chosen castle piece
    engine::Ref<engine::GameObject> castle;        // the castle piece marched on
    // Where a gatherer delivers: the player's gate for a player unit (set at start), the
    // opponent's spawn point for an opponent unit (set by the opponent before start).
    engine::Ref<engine::Transform> _targetResourceGatePosition;

    // --- found when the unit starts ---
    engine::Ref<engine::GameObject> health;          // "Health", hidden at start
    engine::Ref<engine::GameObject> healthbar;       // "Healthbar" under "Health"
    engine::Ref<engine::GameObject> selectedObject;  // "selected object", hidden at start
    engine::Ref<engine::ParticleSystem> dustEffect;  // on the child "dust"; may be absent
    float defaultStoppingDistance = 0.0f;            // the agent's stopping distance at start
    glm::vec3 defensePos{0.0f};                      // the unit's defence spot

    // --- operations other parts call ---
    // Called by the opponent right after creating a unit, before the unit starts.
    void SetIsEnemy();
    void SetResourceGatePosition(engine::Ref<engine::Transform> position);
    bool IsEnemy() const { return _isEnemy; }
    bool IsAttacking() const { return _isAttacking; }
    void OnGoldMinerAttack();   // a random mining sound
    void OnSwordAttackSound();  // a sword hit at the unit's position

    // --- animation: through the animator controllers when there are any, else the clip player
    void PlayAnimation(const std::string& name);  // from the state's beginning, layer 0
    void SetIsAttacking(bool value);              // the controllers' ATTACKING bool
    void StartRunningAnimationAction();
    void StartIdleAnimationAction();  // prefers the clip player when present

    // --- gathering ---
    void FindClosestGold();
    void StartActionRunToResources();
    void ActionRunToResources();
    void StartActionCollectResource();
    void ActionCollectResource();
    void StartActionBringResourceToCastle();
    void ActionBringResourceToCastle();
    void ResourceGathererBecomeSoldier();  // final: the unit stays a fighter

    // --- fighting: the tactic handlers, the two mode starts, the end of a won round ---
    void RecieveCommandAttack();   // a fighter starts attack mode; a gatherer ignores it
    void RecieveCommandDefense();  // a fighter starts defence mode; a gatherer ignores it
    void StartIdleRoundEnd();      // a player unit freezes and drops its behaviour
    void OnAttackMainStart();
    void OnDefenseStart();
    void ActionNoAction() {}
    void SetDust(bool enabled);

    // --- attack mode: `_action` is ActionAttack, which runs `_actionAttackSubAction`
    void ActionAttack();
    void AttackSubAction_RunToTarget();
    void AttackSubAction_AttackingCharacter();
    void AttackSubAction_RunToCastle();
    void AttackSubAction_AttackingCastle();
    void StartAttackSubActionRunToCastle();
    void StartActionAttackingCharacter();
    void StartActionAttackingCastle();
    void StartFindCastle();  // re-chooses the piece; drops the behaviour when none is left

    // --- defence mode
    void ActionRunToDefense();
    void ActionDefenseIdle();

    // --- searches
    void findCurrentTarget();         // nearest enemy short of the camera bound
    void findCurrentTargetDefense();  // an enemy within 25 turns the defender into an attacker
    void findClosestCastle();         // nearest piece, a priority piece before nearer ones
    void findClosestCastle2();        // the castle piece choice of the first start
    void findRandomCastle();          // any piece; records only its position

    // --- raising skeletons (wizards)
    engine::Routine spawnSkeletons();
    void spawnSkeleton();
    bool wizardSpawns = false;  // true while the unit raises skeletons

    // Sends a selected unit to a point of the battlefield that the player pointed at.
    void checkForClickedPosition(const glm::vec3& groundPoint);

    // --- running state, read by tests and tools ---
    Action action() const { return _action; }
    float collectedGold() const { return _collectedGold; }
    GoldResource* targetGoldResource() const;
    float timerToAttack() const { return _timerToAttack; }
    float timerToAttackCurrent() const { return _timerToAttackCurrent; }
    Action attackSubAction() const { return _actionAttackSubAction; }
    float aiTimer() const { return _aiTimer; }

protected:
    // Runs after the creator has set the side (SetIsEnemy) and, for an opponent gatherer, its
    // delivery point. The player's castle (its gate) exists by then. A template missing its
    // agent, "Health", "Healthbar" (with its slider) or "selected object" is reported in one
    // log line; the unit then plays without those parts.
    void Start() override;
    void Update() override;     // the current action, then death when lives are below 1
    void OnDisable() override;  // unsubscribes from the game model's events
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void Die();
    void StartSkeletonsOnce();
    bool HasGoldLeft() const;  // a live nugget is listed in GameModel::GoldResources
    float DistanceTo(const glm::vec3& point) const;
    // The unit's world position without the out-of-line call for a unit at the top of the
    // hierarchy (every unit on the battlefield is); the same value as transform().position().
    glm::vec3 Position() const {
        const engine::Transform& self = transform();
        return self.parent() ? self.position() : self.localPosition;
    }
    // The Character of the unit struck and the Castle of the piece attacked, looked up again
    // only when the handle points elsewhere or an object was deleted since the last look-up.
    Character* TargetCharacter(engine::Transform& target);
    Castle* CastleInfo(engine::GameObject& piece);

    bool _isEnemy = false;
    float _timerToAttack = 0.0f;
    float _timerToAttackCurrent = 0.0f;
    engine::Ref<GoldResource> _targetGoldResource;
    bool _subscribed = false;  // the handlers are in the events of the side below
    bool _subscribedAsEnemy = false;
    bool _hasDied = false;  // the death sequence has run
    bool _skeletonsStarted = false;      // a wizard's raising routine runs
    bool _loggedNoCameraBound = false;   // one log line for a missing camera bound
    bool _loggedNoDefensePoint = false;  // one log line for a missing defence point
    bool _loggedNoCastleComponent = false;

    const engine::GameObject* _castlePiece = nullptr;
    Castle* _castleInfo = nullptr;
    std::uint64_t _castleDeleted = 0;
};

}  // namespace game
