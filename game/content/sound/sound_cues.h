// Small content components that give the battle's events their sounds where no rule of the
// game plays one: a melee unit's blows and a miner's swings, a projectile's flight and impact,
// the blows a castle piece takes, an explosion. They only listen and play; nothing of the
// battle depends on them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/held_ref.h"
#include "engine/core/ref.h"
#include "game/command/game_sounds.h"

namespace game {
class Arrow;
class Castle;
class Character;
}  // namespace game

namespace game::sound {

// On a unit: while it strikes an enemy or a castle piece, a blow of the kind of the weapon in
// its hand; while it mines, a swing of the pickaxe through the unit's mining sounds (the
// hub's, when the template brings none). A blow lands half-way through each loop of the
// animator's attack state, so it is heard when it is seen; a unit whose animator is elsewhere
// strikes every `period` seconds of game time. Shooters leave the blows to their shots.
class StrikeSounds final : public engine::Component {
public:
    static constexpr float kDefaultPeriod = 0.8f;  // seconds between two blows

    engine::Ref<Character> unit;
    float period = kDefaultPeriod;
    bool shooter = false;

    // The weapon found in the unit's hand by name; a bare hand or a beast strikes like a club.
    StrikeKind kind() const;

protected:
    void Start() override;
    void Update() override;

private:
    bool BlowDue(const Character& self);

    engine::HeldRef<Character> _heldUnit;
    float _timer = 0.0f;
    float _lastLoad = 0.0f;
    int _lastLoop = -1;  // the attack animation's last loop whose blow was heard
};

// On a projectile: the shot as it leaves (a bow's twang, or the gun's rifle sound through the
// shooter's PlayRifleSound hook) and a thunk when it strikes home.
class ProjectileSounds final : public engine::Component {
public:
    bool gun = false;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool _struck = false;
};

// On a castle piece: a knock on the stone while its lives fall, at most every `interval`.
class CastlePieceSounds final : public engine::Component {
public:
    static constexpr float kDefaultInterval = 0.45f;  // seconds of game time
    float interval = kDefaultInterval;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<Castle> _piece;
    float _lastLives = 0.0f;
    float _sinceKnock = 0.0f;
};

// On an explosion: its boom when it goes off.
class ExplosionSound final : public engine::Component {
protected:
    void Start() override;
};

// The sounds of a unit template: its blows (or swings of the pickaxe) and, for a gun, the
// PlayRifleSound hook its shots go through.
void AddUnitSounds(engine::GameObject& unitRoot, Character& unit, bool shooter, bool gun);

}  // namespace game::sound
