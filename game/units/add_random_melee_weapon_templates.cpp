/*
 * Draws one template, creates a copy at the unit's position and attaches it as a child. Scale and
 * rotation are set last, once the parent is known.
 */
#include "game/units/add_random_melee_weapon_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game {

void AddRandomMeleeWeaponTemplates::Start() {
    if (_templates.empty()) {
        engine::Log("AddRandomMeleeWeaponTemplates has no weapon templates on " +
                    gameObject().name());
        return;
    }
    // With three templates the bounds are 0 and 3; a result of 3 would be refused below.
    const int index = engine::Random::Range(0, static_cast<int>(_templates.size()));
    // A queued draw in a test may lie outside the list.
    if (index < 0 || index >= static_cast<int>(_templates.size()) || !_templates[index]) {
        engine::Log("AddRandomMeleeWeaponTemplates has no weapon template at " +
                    std::to_string(index) + " on " + gameObject().name());
        return;
    }
    engine::GameObject& weapon = engine::Instantiate(_templates[index], transform().position(),
                                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::Transform& node = weapon.transform();
    node.SetParent(&transform(), true);
    node.localScale *= _scaleMultiplier;
    // Zeroed after parenting, so the weapon turns with the unit instead of keeping the
    // world-aligned rotation it was created with.
    node.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

}  // namespace game
