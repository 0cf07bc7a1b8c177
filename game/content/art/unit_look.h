// What a unit shows of its state beyond its motion: its side (the banner on its back and the
// colour of its health bar), a short flash when it loses lives, the health bar once it is
// hurt, a gold miner's load, and at its death a stand-in of its figure that falls and fades
// where it died. The unit itself goes exactly as the rules say; nothing here is read by them,
// and the per-frame work runs only while frames are drawn.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/held_ref.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace game {
class Character;
class ResourceBucketVisuals;
}

namespace game::art {

// How long the looks last, in seconds of game time.
inline constexpr float kHitFlashSeconds = 0.08f;
inline constexpr float kHitFlashGapSeconds = 0.25f;  // a steady blow pulses rather than glows
inline constexpr float kFallSeconds = 0.5f;
inline constexpr float kFadeSeconds = 0.4f;

// Swaps a set of renderers to a bright flash material for a moment when `Hit()` is called, then
// gives them back the materials they wore (whatever those were by then: an opponent's units
// are dressed at their start).
class HitFlash {
public:
    void Add(engine::Renderer& renderer) { _parts.emplace_back(&renderer); }
    // Starts a flash unless one started less than the gap ago.
    void Hit();
    // Moves the flash on by `dt`; ends it when its time is up.
    void Advance(float dt);
    bool flashing() const { return _flashing; }

private:
    std::vector<engine::Ref<engine::Renderer>> _parts;
    std::vector<std::shared_ptr<engine::Material>> _worn;
    float _sinceStart = 1e9f;
    bool _flashing = false;
};

class UnitLook final : public engine::Component {
public:
    engine::Ref<Character> unit;

private:
    // Beside the handle: read every drawn frame, the health bar's too.
    engine::HeldRef<Character> _heldUnit;
    engine::HeldRef<engine::GameObject> _heldHealth;

public:
    engine::Ref<engine::GameObject> playerFlag;
    engine::Ref<engine::GameObject> opponentFlag;
    engine::Ref<engine::GameObject> health;         // the "Health" child
    engine::Ref<engine::Transform> healthFill;      // scaled along x by the share of lives
    engine::Ref<engine::Renderer> healthFillRenderer;
    engine::Ref<ResourceBucketVisuals> bucket;      // gold miners only
    float maxLives = 0.0f;
    // Children that are not the figure (health bar, selection mark, shadow): every other
    // renderer under the unit, its weapon included, flashes when hit and falls at its death.
    std::vector<engine::Ref<engine::GameObject>> notFigure;

    bool hurtShown() const { return _hurtShown; }
    bool flashing() const { return _flash.flashing(); }

protected:
    void Start() override;       // after the unit's own start: its side is known by then
    void LateUpdate() override;  // after every blow of the frame has landed

private:
    void CollectFigure(engine::Transform& node);
    void ShowHealth(float lives);
    void LeaveFallingStandIn();

    std::vector<engine::Ref<engine::Renderer>> _figure;
    HitFlash _flash;
    float _lastLives = 0.0f;
    bool _hurtShown = false;
    bool _leftStandIn = false;
};

// The stand-in a dead unit leaves: its parts as they stood, tipping over for kFallSeconds,
// then fading out for kFadeSeconds, then gone. Its parts wear see-through copies of the
// unit's materials, so fading one stand-in changes no other figure.
class FallingStandIn final : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Material>> materials;
    float fallDirection = 1.0f;   // +1 falls backwards (away from where the unit faced)
    float age() const { return _age; }

protected:
    void Update() override;

private:
    float _age = 0.0f;
};

}  // namespace game::art
