// The look of castles and of their fall: towers with roofs, keeps and walls with battlements,
// gates with a door; a collapsed piece leaves tumbling stone chunks in a cloud of dust, and the
// blast flashes. Only transforms, renderers, lights and particles: no rule reads them.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "game/content/art/unit_look.h"

#include <glm/vec3.hpp>

namespace game {
class Castle;
}

namespace game::art {

// Adds the decorations of a castle piece under `piece`, which already stands scaled to its
// block with its stone renderer. The piece's name tells its part: "Tower…" gets a pointed
// roof and a flag, "Keep…" battlements and a flag, "Wall…" battlements, "Castle gate" a door,
// "1" a banner. Roofs, flags and banners wear the side's colour whatever the castle's stone,
// and the flags have the side's shape (the player's square, the opponent's pennant). The
// children go with the piece when it collapses.
void DressCastlePiece(engine::GameObject& piece, engine::Color stone, bool enemy);

// Flashes a castle piece (its stone and decorations) briefly when it loses lives, as units do.
// Drawn frames only; nothing of the rules reads it.
class CastleHitFlash final : public engine::Component {
public:
    engine::Ref<Castle> piece;
    bool flashing() const { return _flash.flashing(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    HitFlash _flash;
    float _lastLives = 0.0f;
};

// Sways a flag's cloth about its pole with the flag's animator (a looping "Wave" state whose
// speed SetAnimatorAnimationSpeed sets), while frames are drawn.
class FlagWave final : public engine::Component {
public:
    static constexpr const char* kWaveState = "Wave";
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> cloth;
    float swingDegrees = 14.0f;

protected:
    void LateUpdate() override;
};

// A signboard on a post at `localPosition` under `castleRoot` showing the chosen mission's
// picture (SetEnemyHouseGameImage puts it in when the battle starts; without one the board
// stays bare), facing the battle camera across the lane.
void BuildMissionSign(engine::GameObject& castleRoot, glm::vec3 localPosition);

// Sizes a picture to `width` world units across once it has one (the mission picture arrives
// when the battle starts, in whatever pixel size the map drew it).
class PictureFit final : public engine::Component {
public:
    float width = 3.0f;

protected:
    void LateUpdate() override;
};

// The debris a collapsed piece leaves: chunks thrown out from where it stood that fall,
// tumble and come to rest on the ground, and a dust cloud.
void BuildCastleDebrisLook(engine::GameObject& root);

// The extra light of a blast: a short orange flash that fades out.
void AddExplosionFlash(engine::GameObject& root);

// A chunk of a falling piece: flies with its velocity under gravity, spinning, until it lands
// on the ground (y = 0 under its half height), then lies still.
class DebrisChunk final : public engine::Component {
public:
    glm::vec3 velocity{0.0f};         // world units per second
    glm::vec3 spinDegrees{0.0f};      // per second, about its own axes
    float restHeight = 0.5f;          // of its centre above the ground when lying
    bool landed() const { return _landed; }

protected:
    void Update() override;

private:
    bool _landed = false;
};

// Fades a light's intensity to 0 over `seconds`.
class FadingLight final : public engine::Component {
public:
    float seconds = 0.4f;

protected:
    void Start() override;
    void Update() override;

private:
    float _startIntensity = 0.0f;
    float _age = 0.0f;
};

}  // namespace game::art
