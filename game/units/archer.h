// The visible side of a ranged unit's attack: at each shot it fires a projectile with a
// ballistic push, plays its shooting particles and muzzle flash, and shows the drawn-arrow
// prop while the unit aims. The unit's `Character` still does all the moving, targeting and
// damage; this component only follows its state.
//
// Two paths: with an animator controller on the unit's object, shots follow the loops of the
// attack state; without one, the legacy clip player's attack clip paces them.
#pragma once

#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace game {

class Character;

class archer final : public engine::Component {
public:
    using Action = void (archer::*)();

    static constexpr float kShotSeconds = 0.5f;          // a shot blocks the next for this long
    static constexpr float kReleaseAt = 0.95f;           // share of the attack loop: the shot
    static constexpr float kPropShownAfter = 0.25f;      // share of the loop: the prop appears
    static constexpr float kForwardPerDistance = 55.0f;  // push forward per unit of distance
    static constexpr float kUpPerDistance = 12.0f;       // push upward per unit of distance
    static constexpr float kUpPerHeight = 45.0f;         // push upward per unit of aim height

    // --- template settings ---
    engine::PrefabRef arrow;                          // the projectile: Arrow and a rigid body
    engine::Ref<engine::Transform> arrowSpawner;      // where (and how turned) it appears
    engine::Ref<engine::GameObject> animationArrow;   // drawn-arrow prop shown while aiming
    engine::Ref<engine::Animation> _animation;        // clip player when there is no animator
    engine::Ref<Character> _character;                // the unit this component follows
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;  // shooting effects; may be empty
    engine::Ref<engine::ParticleSystem> _muzzleFlash;             // may be absent

    // --- running state ---
    bool shooting = false;                  // from a shot's start until kShotSeconds later
    bool addArrowForce = false;             // the latest projectile still waits for its push
    engine::Ref<engine::GameObject> newArrow;  // the projectile of the latest shot
    float shootingForce = 0.0f;             // the distance used for the latest push
    engine::Ref<engine::Animator> animator;    // on the unit's own object; found at start

    // Ends a legacy shot sequence and switches the shooting particles off. Nothing in the
    // battle calls it; animation events and other content may.
    void ForceStopShooting();

    // --- the states, public so that tests and tools can tell them apart ---
    void ActionAnimator();
    void ActionLegacyAnimation();
    void ActionLegacyNotShooting();
    void ActionLegacyShooting();
    void StartActionLegacyShooting();
    void StartActionLegacyNotShooting();
    void SetShootParticles(bool enabled);
    engine::Routine shoot();

    Action actionMain() const { return _actionMain; }
    Action actionLegacy() const { return _actionLegacy; }

protected:
    // Chooses the path: the animator controller on this object when there is one.
    void Start() override;
    void Update() override;      // the current path's step
    // After every Update and resumed routine: pushes a projectile created this frame, so the
    // next physics step turns the push into its launch velocity.
    void LateUpdate() override;

private:
    Action _actionMain = nullptr;
    Action _actionLegacy = nullptr;
    bool _loggedNoCharacter = false;
    bool _startedWithCharacter = false;   // its behaviour may be removed later, on purpose
    bool _loggedNoArrowBody = false;
};

}  // namespace game
