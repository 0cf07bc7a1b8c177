#include "game/units/archer.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/units/arrow.h"
#include "game/units/character.h"

namespace game {

void archer::Start() {
    _actionLegacy = &archer::ActionLegacyNotShooting;
    SetShootParticles(false);
    animator = GetComponent<engine::Animator>();
    _actionMain = animator ? &archer::ActionAnimator : &archer::ActionLegacyAnimation;
    _startedWithCharacter = GetComponent<Character>() != nullptr;
}

void archer::Update() {
    if (_actionMain) (this->*_actionMain)();
}

void archer::ForceStopShooting() {
    if (_actionMain == &archer::ActionLegacyAnimation) _actionLegacy = &archer::ActionLegacyNotShooting;
    SetShootParticles(false);
}

void archer::SetShootParticles(bool enabled) {
    for (const engine::Ref<engine::ParticleSystem>& effect : _particles) {
        if (!effect) continue;
        effect->emission.enabled = enabled;
        effect->Play();
    }
    if (_muzzleFlash) {
        _muzzleFlash->gameObject().SetActive(enabled);
        _muzzleFlash->Play(true);
    }
}

engine::Routine archer::shoot() {
    shooting = true;
    if (_character && _character->currentTarget) {
        // Face the target, upright: only the turn about the vertical axis is kept.
        transform().LookAt(_character->currentTarget->position());
        transform().SetEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
    }
    if (arrow && arrowSpawner) {
        engine::GameObject& projectile =
            engine::Instantiate(arrow, arrowSpawner->position(), arrowSpawner->rotation());
        newArrow = &projectile;
        if (auto* flight = projectile.GetComponent<Arrow>())
            flight->arrowOwner = &gameObject();
        else
            engine::Log("archer: projectile without Arrow = " + projectile.name());
        addArrowForce = true;
    }
    SetShootParticles(true);
    co_await engine::WaitForSeconds{kShotSeconds};
    shooting = false;
}

// The shot leaves at the end of each attack loop; the prop shows from a quarter into each loop
// (of whatever state is current) until the shot.
void archer::ActionAnimator() {
    if (!animator) return;
    const float normalized = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float t = normalized - std::floor(normalized);
    if (animator->GetBool(Character::ATTACKING) && t >= kReleaseAt && !shooting)
        StartRoutine(shoot());
    if (animationArrow) animationArrow->SetActive(t > kPropShownAfter && t < kReleaseAt);
}

void archer::ActionLegacyAnimation() {
    if (_actionLegacy) (this->*_actionLegacy)();
}

void archer::ActionLegacyNotShooting() {
    if (_character && _character->IsAttacking() && !shooting) StartActionLegacyShooting();
}

void archer::StartActionLegacyShooting() {
    _actionLegacy = &archer::ActionLegacyShooting;
    StartRoutine(shoot());
    if (_animation) _animation->Play(Character::ATTACKING);
}

// The stop test is made only while the clip has ended and the shot has not: a clip longer
// than the shot time never sees it, and such a shooter fires on after its unit stops.
void archer::ActionLegacyShooting() {
    if (_animation && _animation->IsPlaying(Character::ATTACKING)) return;
    if (shooting) {
        if (!_character || !_character->IsAttacking()) StartActionLegacyNotShooting();
        return;
    }
    SetShootParticles(true);
    StartActionLegacyShooting();
}

void archer::StartActionLegacyNotShooting() {
    _actionLegacy = &archer::ActionLegacyNotShooting;
    if (_character) _character->StartIdleAnimationAction();
    SetShootParticles(false);
}

void archer::LateUpdate() {
    Character* unit = GetComponent<Character>();
    if (!unit) {
        // A unit that gave up its behaviour (nothing left to attack) simply stops shooting.
        if (!_loggedNoCharacter && !_startedWithCharacter)
            engine::Log("archer: no Character on " + gameObject().name());
        _loggedNoCharacter = true;
        return;
    }
    if (!arrow || !arrowSpawner || !addArrowForce) return;
    if (!newArrow) return;  // nothing to push yet: waits for a later frame

    const glm::vec3 aim =
        unit->currentTarget ? unit->currentTarget->position() : unit->castleAttackPosition;
    const glm::vec3 from = transform().position();
    const float distance = glm::distance(from, aim);
    shootingForce = distance;
    // Expressed in the shooter's frame (right, up, forward): forward grows with the distance,
    // upward with the distance and with the aim point's height above the shooter.
    const glm::vec3 local{0.0f, kUpPerDistance * distance + kUpPerHeight * (aim.y - from.y),
                          kForwardPerDistance * distance};
    if (auto* body = newArrow->GetComponent<engine::Rigidbody>()) {
        body->AddForce(transform().TransformDirection(local), engine::ForceMode::Force);
    } else if (!_loggedNoArrowBody) {
        engine::Log("archer: projectile without rigid body = " + newArrow->name());
        _loggedNoArrowBody = true;
    }
    addArrowForce = false;
}

}  // namespace game
