#include "game/content/art/unit_motion.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/units/character.h"

namespace game::art {

namespace {

constexpr float kTurn = 6.2831853f;  // radians

// The strike, in turns of the attack state: wind the weapon up behind the head, bring it down
// hard, then settle back to the guard.
constexpr float kWindUpEnd = 0.45f;
constexpr float kStrikeEnd = 0.6f;
constexpr float kWindUpDegrees = -115.0f;   // from the guard, about the arm's swing axis
constexpr float kFollowThroughDegrees = 35.0f;
constexpr float kStrikeLeanDegrees = 12.0f; // the torso leans into the blow
constexpr float kOffArmGuardDegrees = -20.0f;

constexpr float kArmSwingShare = 0.8f;        // of the legs' swing, against them
constexpr float kWeaponArmSwingShare = 0.3f;  // the weapon arm keeps its guard while running
constexpr float kIdleArmDegrees = 3.0f;
constexpr float kIdleBobShare = 0.2f;         // of the running bob

float Smooth(float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}

float Cycle(float normalizedTime) {
    if (!std::isfinite(normalizedTime)) return 0.0f;
    return normalizedTime - std::floor(normalizedTime);
}

float StrikeDegrees(float t) {
    if (t < kWindUpEnd) return kWindUpDegrees * Smooth(t / kWindUpEnd);
    if (t < kStrikeEnd) {
        const float s = Smooth((t - kWindUpEnd) / (kStrikeEnd - kWindUpEnd));
        return kWindUpDegrees + (kFollowThroughDegrees - kWindUpDegrees) * s;
    }
    return kFollowThroughDegrees * (1.0f - Smooth((t - kStrikeEnd) / (1.0f - kStrikeEnd)));
}

// How far into the blow the torso leans: most at the end of the strike.
float StrikeLean(float t) {
    const float distance = std::abs(t - kStrikeEnd);
    return distance > 0.25f ? 0.0f : 1.0f - distance / 0.25f;
}

glm::quat Swing(const UnitMotion::Limb& limb, float degrees) {
    return limb.rest * glm::angleAxis(glm::radians(degrees), limb.axis);
}

}  // namespace

void UnitMotion::AddLimb(engine::Transform& node, LimbRole role, float phase, glm::vec3 axis,
                         float swingDegrees) {
    limbs.push_back(Limb{&node, role, phase, axis, swingDegrees, node.localRotation});
}

void UnitMotion::AddBobbing(engine::Transform& node) {
    bobbing.push_back(Bobbing{&node, node.localPosition});
}

void UnitMotion::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (torso) _torsoRest = torso->localRotation;
}

void UnitMotion::LateUpdate() {
    if (!animator) {
        if (!_missingReported) {
            engine::Log("UnitMotion without an animator on " + gameObject().name());
            _missingReported = true;
        }
        Rest();
        return;
    }
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    Pose(animator->CurrentStateName(0), Cycle(info.normalizedTime));
}

void UnitMotion::Rest() {
    if (_posedState.empty()) return;
    for (const Limb& limb : limbs)
        if (limb.node) limb.node->localRotation = limb.rest;
    for (const Bobbing& part : bobbing)
        if (part.node) part.node->localPosition = part.rest;
    if (torso) torso->localRotation = _torsoRest;
    _posedState.clear();
}

void UnitMotion::Pose(const std::string& state, float cycle) {
    const bool running = state == Character::RUNNING;
    const bool attacking = state == Character::ATTACKING;
    const bool idle = state == Character::IDLE;
    if (!running && !attacking && !idle) {
        Rest();
        return;
    }
    _posedState = state;

    float bob = 0.0f;
    if (running) bob = bobHeight * std::abs(std::sin(kTurn * cycle));
    if (idle) bob = bobHeight * kIdleBobShare * (0.5f + 0.5f * std::sin(kTurn * cycle));
    for (const Bobbing& part : bobbing)
        if (part.node) part.node->localPosition = part.rest + glm::vec3(0.0f, bob, 0.0f);

    const float breath = std::sin(kTurn * cycle);
    for (const Limb& limb : limbs) {
        if (!limb.node) continue;
        const float stride = std::sin(kTurn * (cycle + limb.phase)) * limb.swingDegrees * strideScale;
        float degrees = 0.0f;
        switch (limb.role) {
            case LimbRole::Leg:
                degrees = running ? stride : 0.0f;
                break;
            case LimbRole::Arm:
                if (running) degrees = -kArmSwingShare * stride;
                if (attacking) degrees = kOffArmGuardDegrees;
                if (idle) degrees = kIdleArmDegrees * breath;
                break;
            case LimbRole::WeaponArm:
                if (running) degrees = -kWeaponArmSwingShare * stride;
                if (attacking) degrees = StrikeDegrees(cycle);
                break;
            case LimbRole::Tail:
                degrees = running ? stride : (idle ? 0.3f * limb.swingDegrees * breath : 0.0f);
                break;
        }
        limb.node->localRotation = Swing(limb, degrees);
    }

    if (torso) {
        const float lean = attacking ? kStrikeLeanDegrees * StrikeLean(cycle) : 0.0f;
        torso->localRotation =
            _torsoRest * glm::angleAxis(glm::radians(lean), glm::vec3(1.0f, 0.0f, 0.0f));
    }
}

}  // namespace game::art
