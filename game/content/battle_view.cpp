#include "game/content/battle_view.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/battle/player_castle_visuals.h"
#include "game/command/inertia.h"
#include "game/content/castle_table.h"

namespace game {

namespace {

// The view: about 75 world units of lane across a 16:9 screen (a fifth of the lane), so a
// soldier (3.6 units tall once trained) by the player's castle stands some 70 pixels tall on a
// 720-pixel screen, and proportionally on any other height (the field of view is vertical).
// The eye aims a little behind the lane, so the lane lies in the lower middle of the screen
// between the head-up display over the sky and the unit buttons.
constexpr float kViewLaneZ = 0.0f;          // the lane's middle across the field
constexpr float kViewAimZ = 6.0f;           // world units behind the lane the eye aims at
constexpr float kViewDistance = 80.0f;      // world units from the eye to the point it aims at
constexpr float kViewPitchDegrees = 24.0f;  // looking down at the field
constexpr float kViewFieldOfView = 30.0f;   // vertical, degrees

// Puts the rig on the player castle's camera bound once the castles have started (they are
// made by the battle manager's start, after the rig), then removes itself.
class OpenOnPlayerCastle final : public engine::Component {
protected:
    void Update() override {
        if (PlayerCastleVisuals::Instance && PlayerCastleVisuals::Instance->CameraMinX) {
            glm::vec3 position = transform().position();
            position.x = PlayerCastleVisuals::Instance->CameraMinX->position().x;
            transform().SetPosition(position);
        }
        engine::Destroy(*this);
    }
};

}  // namespace

engine::GameObject& BuildBattleView(engine::Scene& scene) {
    // The bounds and the near-castle queries compare the rig's x: the point the player looks at.
    engine::GameObject& rig = scene.CreateGameObject(kBattleRigName);
    // Where the player castle's bound will be, so that even the first frame shows the castle.
    const CastleTable& castles = CastleTable::Shared();
    const float openingX = castles.playerX + castles.LayoutFor(castles.player, 0).camera;
    rig.transform().localPosition = {openingX, 0.0f, kViewLaneZ};
    rig.AddComponent<Inertia>().refObject = &rig.transform();
    rig.AddComponent<OpenOnPlayerCastle>();
    rig.AddComponent<engine::AudioListener>();  // hears the fight where the player looks

    engine::GameObject& eye = scene.CreateGameObject(kBattleEyeName, &rig.transform());
    eye.SetTag("MainCamera");
    const float pitchRadians = glm::radians(kViewPitchDegrees);
    eye.transform().localPosition = {0.0f, kViewDistance * std::sin(pitchRadians),
                                     kViewAimZ - kViewDistance * std::cos(pitchRadians)};
    eye.transform().SetLocalEulerAngles({kViewPitchDegrees, 0.0f, 0.0f});
    eye.AddComponent<engine::Camera>().fieldOfView = kViewFieldOfView;
    return rig;
}

}  // namespace game
