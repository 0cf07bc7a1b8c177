/*
 * Turns what units, projectiles, castle pieces and explosions do into calls on the GameSounds hub.
 * StrikeSounds checks its unit each frame: Update decides whether it is mining or striking, and
 * BlowDue decides when the next blow sounds. Projectiles sound when they start and once more when
 * they stick, and castle pieces compare their lives from frame to frame. Each use of the hub is
 * guarded, so a scene without one stays silent here instead of failing.
 */
#include "game/content/sound/sound_cues.h"

#include <cmath>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/battle/castle.h"
#include "game/command/play_rifle_sound.h"
#include "game/command/sound_random.h"
#include "game/units/arrow.h"
#include "game/units/character.h"

namespace game::sound {

namespace {

bool StartsWith(std::string_view name, std::string_view stem) {
    // A name shorter than the stem simply fails to match, because substr stops at the end of the
    // name.
    return name.substr(0, stem.size()) == stem;
}

// The first weapon below `node`, by the names of the melee weapon templates.
bool FindWeapon(const engine::Transform& node, StrikeKind& kind) {
    // Depth first, with a child's name tested before its own subtree; the first match ends the
    // search. If nothing matches, `kind` keeps the caller's value.
    for (const engine::Transform* child : node.children()) {
        const std::string_view name = child->gameObject().name();
        if (StartsWith(name, "Sword")) { kind = StrikeKind::Sword; return true; }
        if (StartsWith(name, "Axe")) { kind = StrikeKind::Axe; return true; }
        if (StartsWith(name, "Club")) { kind = StrikeKind::Club; return true; }
        if (FindWeapon(*child, kind)) return true;
    }
    return false;
}

}  // namespace

StrikeKind StrikeSounds::kind() const {
    // Club is the answer for a unit without a recognised weapon. The tree is searched on each
    // call, so a changed weapon counts from the next blow.
    StrikeKind found = StrikeKind::Club;
    FindWeapon(transform(), found);
    return found;
}

void StrikeSounds::Start() {
    if (!unit) unit = GetComponent<Character>();
    // Each unit starts at its own point of the cadence, so a line that engages at once does
    // not strike in unison. The sounds' own draw: the battle's generator is not touched.
    _timer = period * SoundRandom::value();
    // A group already assigned to the unit is kept; only an empty one is filled from the hub.
    if (unit && !unit->_goldMiningSounds && GameSounds::Instance)
        unit->_goldMiningSounds = GameSounds::Instance->_miningSounds;
}

void StrikeSounds::Update() {
    Character* self = _heldUnit.Get(unit);
    if (!self || period <= 0.0f) return;
    const float load = self->collectedGold();
    // Mining shows as a growing load: 10 to 15 counts, while a delivery from 15 to 0 does not.
    // _lastLoad is updated either way, so digging after a delivery is measured from the lower
    // load.
    const bool mining = self->_goldCollector && load > _lastLoad;
    _lastLoad = load;
    // Shooters are left out because their shots are sounded by ProjectileSounds.
    const bool striking = !self->_goldCollector && !shooter && self->IsAttacking();
    if (!mining && !striking) {
        _lastLoop = -1;
        return;
    }
    if (!BlowDue(*self)) return;
    if (mining) {
        self->OnGoldMinerAttack();
    } else if (GameSounds::Instance) {
        const StrikeKind weapon = kind();
        if (weapon == StrikeKind::Sword)
            self->OnSwordAttackSound();
        else
            GameSounds::Instance->PlayStrikeSound(weapon, transform().position());
    }
}

bool StrikeSounds::BlowDue(const Character& self) {
    const engine::Animator* animator = nullptr;
    for (const auto& candidate : self.animators)
        if (candidate) { animator = candidate.get(); break; }
    if (animator && animator->CurrentStateName() == Character::ATTACKING) {
        constexpr float kImpactAt = 0.5f;  // of each loop of the attack animation
        const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        // With the impact at half a loop, t = 0.4 gives -1 and no blow, 0.5 gives 0 and a blow,
        // 1.2 gives 0 again and stays quiet, and 1.5 gives 1 and the next blow.
        const int loop = static_cast<int>(std::floor(t - kImpactAt));  // -1 before the first
        // A restarted state counts its loops from the start again.
        const bool due = loop >= 0 && loop > _lastLoop;
        // Stored even when it is lower than before; otherwise a restarted animation would stay
        // silent until it passed its old loop count.
        _lastLoop = loop;
        return due;
    }
    _lastLoop = -1;
    _timer += engine::Time::deltaTime;
    if (_timer < period) return false;
    // Subtracting keeps the overshoot, so the average pace holds: with a period of 1.0, a timer at
    // 1.04 continues from 0.04.
    _timer -= period;
    return true;
}

void ProjectileSounds::Start() {
    if (!GameSounds::Instance) return;
    if (!gun) {
        GameSounds::Instance->PlayBowSound(transform().position());
        return;
    }
    // The gun's report comes through the shooter's own hook, as its shooting would call it.
    const Arrow* flight = GetComponent<Arrow>();
    engine::GameObject* owner = flight ? flight->arrowOwner.get() : nullptr;
    if (auto* hook = owner ? owner->GetComponent<PlayRifleSound>() : nullptr)
        hook->StartPlayRifleSound();
    else
        GameSounds::Instance->PlayRifleSound();
}

void ProjectileSounds::LateUpdate() {
    if (_struck) return;
    const Arrow* flight = GetComponent<Arrow>();
    if (!flight || !flight->stuck()) return;
    // Set before the hub is tested, so the hit is handled once even though the projectile stays
    // stuck.
    _struck = true;
    if (GameSounds::Instance) GameSounds::Instance->PlayProjectileHitSound(transform().position());
}

void CastlePieceSounds::Start() {
    _piece = GetComponent<Castle>();
    _lastLives = _piece ? _piece->lives : 0.0f;
    // Starts at the full interval so that the first hit is heard at once.
    _sinceKnock = interval;
}

void CastlePieceSounds::Update() {
    Castle* piece = _piece.get();
    if (!piece) return;
    _sinceKnock += engine::Time::deltaTime;
    // The blow that brings lives to zero or below makes no knock: 40 to 30 counts as hurt, 30 to 0
    // does not.
    const bool hurt = piece->lives < _lastLives && piece->lives > 0.0f;
    // Updated before the interval test, so damage during the pause is dropped and not sounded
    // late.
    _lastLives = piece->lives;
    if (!hurt || _sinceKnock < interval) return;
    _sinceKnock = 0.0f;
    if (GameSounds::Instance) GameSounds::Instance->PlayCastleHitSound(transform().position());
}

void ExplosionSound::Start() {
    if (GameSounds::Instance) GameSounds::Instance->PlayExplosionSound(transform().position());
}

void AddUnitSounds(engine::GameObject& unitRoot, Character& unit, bool shooter, bool gun) {
    auto& blows = unitRoot.AddComponent<StrikeSounds>();
    blows.unit = &unit;
    blows.shooter = shooter;
    // ProjectileSounds looks for this component on the projectile's owner; `gun` has no effect
    // unless `shooter` is also set.
    if (shooter && gun) unitRoot.AddComponent<PlayRifleSound>();
}

}  // namespace game::sound
