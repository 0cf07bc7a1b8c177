// One piece of a castle (a wall, a tower, the gate). Attackers wear its `lives` down; the
// battle manager adds the lives of every standing piece of a side into that side's castle
// strength. A piece whose lives are gone collapses once: debris, an explosion, and, for a
// key piece, the end of the round; then it is removed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/resources.h"

namespace game {

class Castle final : public engine::Component {
public:
    static constexpr const char* kPlayerCastleTag = "Player Castle";
    static constexpr const char* kEnemyCastleTag = "Enemy Castle";
    static constexpr const char* kExplosionPath = "Game/Explosion";
    // Pieces with these names lay their debris unrotated (their debris is modelled upright).
    static constexpr const char* kGateName = "Castle gate";
    static constexpr const char* kUprightDebrisName = "1";
    static constexpr float kExplosionHeight = 3.0f;  // world units above the piece

    // --- template settings ---
    float lives = 0.0f;              // remaining strength; lowered by attackers
    float size = 0.0f;               // world units: attackers strike within their reach + size
    engine::PrefabRef fracture;      // debris left where the piece collapses; may be absent
    bool _victoryOnDestroy = false;  // key piece: its collapse ends the round
    bool HasPriority = false;        // attackers pick it before nearer pieces

    // Whether the piece counts towards its side's strength.
    bool IsStanding() const { return lives > 0.0f; }

protected:
    // Collapses the piece in the first frame its lives are 0 or below. Lives that are not a
    // number never collapse (and, not being above 0, add nothing to the strength).
    void Update() override;
};

}  // namespace game
