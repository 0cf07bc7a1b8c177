/*
 * Turns the animator's state name and the fraction of its current cycle into a pose. On each drawn
 * frame LateUpdate passes both to Pose, which picks an angle per limb by role, and Swing sets that
 * angle on top of the recorded rest rotation. As each pose starts from rest, nothing accumulates
 * over frames. Pose writes through raw pointers and has ReadNodes renew them when NodesCurrent
 * finds them stale; a state it doesn't know goes to Rest.
 */
#include "game/content/art/unit_motion.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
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

// Keeps the fraction of a running time: 2.25 becomes 0.25 and -0.25 becomes 0.75. An infinite or
// NaN time gives 0, which keeps NaN out of the rotations.
float Cycle(float normalizedTime) {
    if (!std::isfinite(normalizedTime)) return 0.0f;
    return normalizedTime - std::floor(normalizedTime);
}

// The three pieces meet at their borders: -115 degrees at 0.45, 35 at 0.6 and 0 at 1, where the
// next blow starts from 0 again. Halfway down, at 0.525, Smooth gives 0.5 and the angle is -115 +
// 150 * 0.5 = -40.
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
    // Falls off evenly on both sides of 0.6 and is 0 before 0.35 and after 0.85. At 0.475 the
    // distance is 0.125, so the share is 0.5 and Pose leans the torso 6 degrees.
    const float distance = std::abs(t - kStrikeEnd);
    return distance > 0.25f ? 0.0f : 1.0f - distance / 0.25f;
}

// sin(kTurn * (cycle + phase)) for the few distinct phases of one figure's limbs, each worked
// out once per pose; phase 0 is the wave the caller already has.
class StrideWaves {
public:
    StrideWaves(float cycle, float waveAtPhaseZero) : _cycle(cycle) {
        _phases[0] = 0.0f;
        _values[0] = waveAtPhaseZero;
    }
    float At(float phase) {
        for (int i = 0; i < _count; ++i)
            if (_phases[i] == phase) return _values[i];
        const float value = std::sin(kTurn * (_cycle + phase));
        // A fifth distinct phase finds no free slot and is worked out on every call: slower, but
        // with the same result.
        if (_count < kSlots) {
            _phases[_count] = phase;
            _values[_count] = value;
            ++_count;
        }
        return value;
    }

private:
    static constexpr int kSlots = 4;
    float _cycle;
    float _phases[kSlots] = {};
    float _values[kSlots] = {};
    int _count = 1;
};

}  // namespace

const glm::quat& UnitMotion::Swing(CachedSwing& cache, const glm::quat& rest, const glm::vec3& axis,
                                   float degrees) {
    // The limbs are public, so rest and axis are compared as well as the angle; an edited limb is
    // worked out afresh.
    if (cache.degrees != degrees || cache.rest != rest || cache.axis != axis) {
        cache.degrees = degrees;
        cache.rest = rest;
        cache.axis = axis;
        // With rest on the left, the swing turns about the limb's own axis as it lies in the rest
        // pose. angleAxis expects that axis to have unit length.
        cache.rotation = rest * glm::angleAxis(glm::radians(degrees), axis);
    }
    return cache.rotation;
}

void UnitMotion::AddLimb(engine::Transform& node, LimbRole role, float phase, glm::vec3 axis,
                         float swingDegrees) {
    // Takes the present rotation as rest, so call it before the first pose; a limb recorded in
    // mid-swing would keep that bent angle as its rest.
    limbs.push_back(Limb{&node, role, phase, axis, swingDegrees, node.localRotation});
}

void UnitMotion::AddBobbing(engine::Transform& node) {
    bobbing.push_back(Bobbing{&node, node.localPosition});
}

void UnitMotion::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
    // The torso has to be set before Start. Otherwise _torsoRest stays the identity, and Pose
    // would turn the torso to that.
    if (torso) _torsoRest = torso->localRotation;
}

void UnitMotion::LateUpdate() {
    engine::Animator* controller = _heldAnimator.Get(animator);
    if (!controller) {
        if (!_missingReported) {
            engine::Log("UnitMotion without an animator on " + gameObject().name());
            _missingReported = true;
        }
        Rest();
        return;
    }
    if (!engine::Renderer::framesDrawn()) return;
    const engine::AnimatorStateInfo info = controller->GetCurrentAnimatorStateInfo(0);
    Pose(controller->CurrentStateName(0), Cycle(info.normalizedTime));
}

void UnitMotion::Rest() {
    if (_posedState.empty()) return;
    // Goes through the handles, because Rest can run before NodesCurrent has checked the raw
    // pointers.
    for (const Limb& limb : limbs)
        if (limb.node) limb.node->localRotation = limb.rest;
    for (const Bobbing& part : bobbing)
        if (part.node) part.node->localPosition = part.rest;
    if (torso) torso->localRotation = _torsoRest;
    _posedState.clear();
}

bool UnitMotion::NodesCurrent() const {
    // One deletion anywhere changes the count, so the pointers are dropped even if the deleted
    // object was no part of this figure.
    if (!_nodesRead || _nodesReadAt != engine::Object::deletedCount()) return false;
    if (_limbNodes.size() != limbs.size() || _bobbingNodes.size() != bobbing.size()) return false;
    if (!(_torsoNode.handle == torso)) return false;
    for (size_t i = 0; i < limbs.size(); ++i)
        if (!(_limbNodes[i].handle == limbs[i].node)) return false;
    for (size_t i = 0; i < bobbing.size(); ++i)
        if (!(_bobbingNodes[i].handle == bobbing[i].node)) return false;
    return true;
}

void UnitMotion::ReadNodes() {
    auto read = [](const engine::Ref<engine::Transform>& handle) {
        return NodeCache{handle, handle.get()};
    };
    _limbNodes.clear();
    for (const Limb& limb : limbs) _limbNodes.push_back(read(limb.node));
    _bobbingNodes.clear();
    for (const Bobbing& part : bobbing) _bobbingNodes.push_back(read(part.node));
    _torsoNode = read(torso);
    _nodesReadAt = engine::Object::deletedCount();
    _nodesRead = true;
}

void UnitMotion::Pose(const std::string& state, float cycle) {
    const bool running = state == Character::RUNNING;
    const bool attacking = !running && state == Character::ATTACKING;
    const bool idle = !running && !attacking && state == Character::IDLE;
    if (!running && !attacking && !idle) {
        Rest();
        return;
    }
    if (_posedState != state) _posedState = state;
    if (!NodesCurrent()) ReadNodes();

    // The same wave drives the bob, the breath and every stride of phase 0.
    const float wave = running || idle ? std::sin(kTurn * cycle) : 0.0f;
    float bob = 0.0f;
    // The absolute value lifts the body twice per cycle, once for each foot: it reaches bobHeight
    // at 0.25 and again at 0.75.
    if (running) bob = bobHeight * std::abs(wave);
    if (idle) bob = bobHeight * kIdleBobShare * (0.5f + 0.5f * wave);
    for (size_t i = 0; i < bobbing.size(); ++i)
        if (engine::Transform* node = _bobbingNodes[i].node)
            node->localPosition = bobbing[i].rest + glm::vec3(0.0f, bob, 0.0f);

    const float breath = wave;
    StrideWaves waves(cycle, wave);
    if (_limbSwings.size() != limbs.size()) _limbSwings.resize(limbs.size());
    for (size_t i = 0; i < limbs.size(); ++i) {
        const Limb& limb = limbs[i];
        engine::Transform* node = _limbNodes[i].node;
        if (!node) continue;
        // Only a running figure strides; the other states hold or breathe.
        const float stride = running ? waves.At(limb.phase) * limb.swingDegrees * strideScale : 0.0f;
        float degrees = 0.0f;
        switch (limb.role) {
            case LimbRole::Leg:
                degrees = running ? stride : 0.0f;
                break;
            case LimbRole::Arm:
                // The minus sign sets an arm against a leg of the same phase: a stride of 35
                // degrees gives the arm -28.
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
        node->localRotation = Swing(_limbSwings[i], limb.rest, limb.axis, degrees);
    }

    if (engine::Transform* node = _torsoNode.node) {
        // The lean is 0 in the other states, so a strike cut short by running or idling still
        // straightens the torso.
        const float lean = attacking ? kStrikeLeanDegrees * StrikeLean(cycle) : 0.0f;
        node->localRotation = Swing(_torsoSwing, _torsoRest, glm::vec3(1.0f, 0.0f, 0.0f), lean);
    }
}

}  // namespace game::art
