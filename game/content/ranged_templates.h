// The content of ranged units: the projectiles ("Game/Arrow" for bows, "Game/Bullet" for
// guns, each an Arrow with a trigger collider and a rigid body) and the shooter parts that a
// ranged unit template adds to its unit: the weapon, the spawn node of its projectiles, the
// drawn-arrow prop, the shooting smoke and the muzzle flash, and the `archer` component that
// ties them to the unit.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "game/content/unit_catalogue_data.h"
#include "game/units/character.h"

namespace game {

inline constexpr const char* kArrowPath = "Game/Arrow";
inline constexpr const char* kBulletPath = "Game/Bullet";
// A unit whose striking reach (its agent's stopping distance) is this long shoots.
inline constexpr float kShooterReach = 10.0f;  // world units

// Object names of a shooter's parts.
inline constexpr const char* kArrowSpawnerName = "Arrow spawner";
inline constexpr const char* kDrawnArrowName = "Drawn arrow";
inline constexpr const char* kShootSmokeName = "Shoot smoke";
inline constexpr const char* kMuzzleFlashName = "Muzzle flash";

// Keeps a shooter's animator in its attack state while the unit strikes: the unit plays the
// attack state when it starts striking but leaves the animator's "Attacking" flag alone, and
// the shooter times its shots by that flag and the attack state's loops.
class ShooterAttackFlag final : public engine::Component {
public:
    engine::Ref<Character> unit;
    engine::Ref<engine::Animator> animator;

protected:
    void Update() override;  // runs after the unit and its animator (created after both)
};

// The projectile templates, shared by every shooter (also usable before registration).
const engine::PrefabRef& ArrowTemplate();
const engine::PrefabRef& BulletTemplate();

// Stores the projectile templates under their resource paths. Called once at start-up.
void RegisterRangedTemplates();

// Gives a unit of the entry's kind its shooter parts when its reach makes it a shooter: bow
// shooters (archers) fire arrows and show the drawn arrow while aiming; the other shooters
// (gunners) fire bullets with smoke and a muzzle flash. Other kinds are left as they are.
// Runs after the unit's Character, agent and animator are on `root`.
void AddRangedShooter(engine::GameObject& root, Character& character,
                      const UnitCatalogueEntry& entry);

}  // namespace game
