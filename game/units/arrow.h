// A shooter's projectile: it flies under physics, sticks into the unit or enemy castle piece it
// hits, vanishes on the ground, and is gone five seconds after it starts in any case. It deals
// no damage: the shooter's unit does all of that while it strikes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class Arrow final : public engine::Component {
public:
    static constexpr float kLifetimeSeconds = 5.0f;  // game time from start to removal

    // The object of the unit that fired it, set by the shot; contacts with it are ignored.
    engine::Ref<engine::GameObject> arrowOwner;

    bool stuck() const { return _stuck; }

protected:
    void Start() override;  // schedules the removal
    // The arrow's trigger volume began touching `other`: stick into a unit ("Knight", "Enemy")
    // or a piece tagged "Enemy Castle" other than the owner, keeping the world pose; be
    // removed at once on "Battle ground"; fly on through anything else.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool _stuck = false;  // a stuck arrow ignores further contacts
};

}  // namespace game
