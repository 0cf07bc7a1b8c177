/*
 * Builds castle decorations, the mission sign, debris and blast light out of primitive meshes, and
 * holds the small components that move them afterwards. The Build, Dress and Add functions run
 * once: they create child objects, give them shared materials and set the fields of the components
 * they attach. From then on those components work alone, frame by frame: chunks fall, lights fade,
 * flags sway and pictures are fitted. A piece must have its final name and scale before it is
 * dressed, since both are read at that moment to choose the parts and size them.
 */
#include "game/content/art/castle_art.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/ambience/set_enemy_house_game_image.h"
#include "game/battle/castle.h"
#include "game/content/art/material_cache.h"
#include "game/content/team_colors.h"
#include "game/units/set_animator_animation_speed.h"

namespace game::art {

namespace {

constexpr float kGravity = 18.0f;          // world units per second squared: a heavy fall
constexpr float kCrenelSize = 0.9f;        // world units
constexpr float kRoofPitch = 1.1f;         // roof height over the tower's width
constexpr float kFlashIntensity = 4.0f;
constexpr float kFlashRange = 18.0f;       // world units

constexpr float kFlagWaveSeconds = 1.6f;   // one sway of a castle flag
constexpr engine::Color kDoorWood{0.3f, 0.19f, 0.1f, 1.0f};
constexpr engine::Color kWindow{0.08f, 0.07f, 0.07f, 1.0f};

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the very start, so "Tower2" passes for
    // "Tower" and "Old Tower" does not.
    return text.rfind(prefix, 0) == 0;
}

// A child of the piece sized in world units, although the piece itself is scaled to its
// block: local values divide by the piece's scale.
engine::GameObject& Decoration(engine::GameObject& piece, const char* name, engine::MeshKind mesh,
                               glm::vec3 localPosition, glm::vec3 worldSize,
                               const std::shared_ptr<engine::Material>& material) {
    // Only the size is converted. The position stays in the piece's own units, where 0.5 is a face
    // of the block. A 0.9 cube on a piece scaled by 3 gets local scale 0.3 and so measures 0.9
    // again. A scale near zero counts as 1 to avoid dividing by it.
    const glm::vec3 scale = piece.transform().localScale;
    auto safe = [](float s) { return s > 1e-4f ? s : 1.0f; };
    const glm::vec3 divisor{safe(scale.x), safe(scale.y), safe(scale.z)};
    engine::GameObject& node = piece.scene().CreateGameObject(name, &piece.transform());
    node.transform().localPosition = localPosition;
    node.transform().localScale = worldSize / divisor;
    node.AddComponent<engine::MeshRenderer>(mesh, material);
    return node;
}

void Battlements(engine::GameObject& piece, const std::shared_ptr<engine::Material>& stone) {
    const glm::vec3 scale = piece.transform().localScale;
    // Half a battlement above the top face, so that it stands on the block. For a piece 9 units
    // high that is 0.5 + 0.45 / 9 = 0.55. The offsets of 0.38 are shares of the width, which keeps
    // the four near the corners at whatever size.
    const float top = 0.5f + 0.5f * kCrenelSize / (scale.y > 1e-4f ? scale.y : 1.0f);
    for (float x : {-0.38f, 0.38f})
        for (float z : {-0.38f, 0.38f})
            Decoration(piece, "Battlement", engine::MeshKind::Box, {x, top, z},
                       glm::vec3(kCrenelSize), stone);
}

// A pole on top of a piece with the side's flag, streaming away from the middle of the field
// (castle-local -x) and flat across the lane, so the camera sees its face. Built under a
// mount that undoes the piece's scale, so the flag is sized in world units without shear.
void SideFlag(engine::GameObject& piece, float topLocalY, bool enemy, float size) {
    const glm::vec3 scale = piece.transform().localScale;
    auto safe = [](float s) { return s > 1e-4f ? s : 1.0f; };
    engine::Scene& scene = piece.scene();
    engine::GameObject& mount = scene.CreateGameObject("Flag", &piece.transform());
    // The height is in the piece's units, but everything below the mount is in world units,
    // because the mount's scale cancels the piece's.
    mount.transform().localPosition = {0.0f, topLocalY, 0.0f};
    mount.transform().localScale = {1.0f / safe(scale.x), 1.0f / safe(scale.y), 1.0f / safe(scale.z)};
    const float poleHeight = 2.2f * size;
    engine::GameObject& pole = scene.CreateGameObject("Pole", &mount.transform());
    pole.transform().localPosition = {0.0f, poleHeight * 0.5f, 0.0f};
    // The cylinder mesh is two units tall, so half the height is the right scale, and raising it
    // by the same half puts its foot on the mount.
    pole.transform().localScale = {0.12f * size, poleHeight * 0.5f, 0.12f * size};
    pole.AddComponent<engine::MeshRenderer>(engine::MeshKind::Cylinder,
                                            SharedMaterial("Flag pole", {0.3f, 0.24f, 0.18f, 1.0f}));
    // The cloth swings about the pole: its pivot is the pole's top.
    engine::GameObject& cloth = scene.CreateGameObject("Cloth", &mount.transform());
    // The cloth is 0.9 * size high, so lowering its centre by half of that brings its upper edge
    // level with the pole's top: at size 1, 1.75 + 0.45 = 2.2.
    cloth.transform().localPosition = {0.0f, poleHeight - 0.45f * size, 0.0f};
    engine::GameObject& flag = scene.CreateGameObject(enemy ? "Pennant" : "Banner", &cloth.transform());
    const auto colour = SharedMaterial(enemy ? "Team opponent" : "Team player", content::TeamColor(enemy));
    if (enemy) {
        // Half the pennant's length of 1.6, so its broad end sits at the pole. The square flag
        // below is shifted by half of 1.3 for the same reason. A change of length needs the
        // matching change here.
        flag.transform().localPosition = {-0.8f * size, 0.0f, 0.0f};
        flag.transform().localRotation =
            glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));  // tip to -x
        flag.transform().localScale = {0.9f * size, 1.6f * size, 0.06f};
        flag.AddComponent<engine::MeshRenderer>(engine::MeshKind::Cone, colour);
    } else {
        flag.transform().localPosition = {-0.65f * size, 0.0f, 0.0f};
        flag.transform().localScale = {1.3f * size, 0.9f * size, 0.06f};
        flag.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, colour);
    }
    auto& animator = mount.AddComponent<engine::Animator>();
    animator.AddState(FlagWave::kWaveState, kFlagWaveSeconds, true);
    // The speed comes from the piece's whole distance along z, modulo 4, and lies between 0.85 and
    // 1.15. At z = -6.5 it is 0.85 + 0.1 * 2 = 1.05. Pieces with the same remainder sway at the
    // same speed.
    auto& start = mount.AddComponent<SetAnimatorAnimationSpeed>();
    start._animator = &animator;
    start._animationName = FlagWave::kWaveState;
    // Flags of one castle wave a little out of step with each other.
    start._speed = 0.85f + 0.1f * static_cast<float>(static_cast<int>(std::abs(piece.transform().localPosition.z)) % 4);
    // FlagWave turns the cloth rather than the mount, so the pole stands still.
    auto& wave = mount.AddComponent<FlagWave>();
    wave.animator = &animator;
    wave.cloth = &cloth.transform();
}

}  // namespace

void DressCastlePiece(engine::GameObject& piece, engine::Color stone, bool enemy) {
    const std::string& name = piece.name();
    const glm::vec3 scale = piece.transform().localScale;
    // A shade darker than the stone passed in, so battlements and lintels stand out from a block
    // of that colour.
    auto stoneMaterial = SharedMaterial("Castle stone", Shade(stone, 0.85f));
    auto roof = SharedMaterial(enemy ? "Castle roof opponent" : "Castle roof player",
                               Shade(content::TeamColor(enemy), 0.85f));
    auto dark = SharedMaterial("Castle window", kWindow);
    // Castle-local +x faces the middle of the field on both sides.
    const float front = 0.5f + 0.02f / (scale.x > 1e-4f ? scale.x : 1.0f);

    if (StartsWith(name, "Tower")) {
        // The roof is sized by the wider side, so it covers a tower that is not square. A tower 4
        // wide and 10 high gets a roof 4.4 high with its centre at 0.5 + 2.2 / 10 = 0.72, which
        // puts the cone's base on the top face.
        const float width = std::max(scale.x, scale.z);
        const float roofHeight = width * kRoofPitch;
        const float sy = scale.y > 1e-4f ? scale.y : 1.0f;
        Decoration(piece, "Roof", engine::MeshKind::Cone, {0.0f, 0.5f + 0.5f * roofHeight / sy, 0.0f},
                   {width * 1.25f, roofHeight, width * 1.25f}, roof);
        // At 92% of the roof's height the foot of the pole is hidden inside the cone's tip.
        SideFlag(piece, 0.5f + roofHeight * 0.92f / sy, enemy, std::max(1.0f, width * 0.35f));
        // The centre lies 0.02 world units outside the face. The box is 0.05 thick, so it shows
        // 0.045 and stays sunk by 0.005, and no two faces share a plane.
        Decoration(piece, "Window", engine::MeshKind::Box, {front, 0.3f, 0.0f},
                   {0.05f, 1.4f, 0.8f}, dark);
    } else if (StartsWith(name, "Keep") || StartsWith(name, "Wall")) {
        Battlements(piece, stoneMaterial);
        if (StartsWith(name, "Keep")) {
            SideFlag(piece, 0.5f + kCrenelSize / std::max(scale.y, 1e-4f), enemy,
                     std::max(1.2f, scale.x * 0.3f));
            for (float y : {0.1f, 0.3f})
                Decoration(piece, "Window", engine::MeshKind::Box, {front, y, 0.0f},
                           {0.05f, 1.2f, 0.7f}, dark);
        }
    } else if (name == "Castle gate") {
        // 70% of the height around -0.12 reaches from -0.47 to 0.23, so the door begins just above
        // the gate's foot at -0.5.
        Decoration(piece, "Door", engine::MeshKind::Box, {front, -0.12f, 0.0f},
                   {0.1f, scale.y * 0.7f, scale.z * 0.5f}, SharedMaterial("Castle door", kDoorWood));
        // The slab is 0.4 high and its centre is 0.2 above the top face, so it rests on the gate.
        Decoration(piece, "Lintel", engine::MeshKind::Box, {0.0f, 0.5f + 0.2f / std::max(scale.y, 1e-4f), 0.0f},
                   {scale.x * 1.2f, 0.4f, scale.z * 1.1f}, stoneMaterial);
    } else if (name == "1") {
        // A banner on the pole.
        SideFlag(piece, 0.5f, enemy, 0.9f);
    } else {
        // Names not matched above end here. "1" is compared whole, so "10" gets battlements and
        // not a banner.
        Battlements(piece, stoneMaterial);
    }
}

void BuildMissionSign(engine::GameObject& castleRoot, glm::vec3 localPosition) {
    engine::Scene& scene = castleRoot.scene();
    engine::GameObject& sign = scene.CreateGameObject("Mission sign", &castleRoot.transform());
    sign.transform().localPosition = localPosition;
    auto wood = SharedMaterial("Sign wood", {0.36f, 0.25f, 0.15f, 1.0f});
    engine::GameObject& post = scene.CreateGameObject("Post", &sign.transform());
    post.transform().localPosition = {0.0f, 1.5f, 0.0f};
    // The post spans 0 to 3 and the board 2.8 to 6.4, so the post's head ends inside the board's
    // height.
    post.transform().localScale = {0.3f, 1.5f, 0.3f};
    post.AddComponent<engine::MeshRenderer>(engine::MeshKind::Cylinder, wood);
    engine::GameObject& board = scene.CreateGameObject("Board", &sign.transform());
    board.transform().localPosition = {0.0f, 4.6f, 0.0f};
    board.transform().localScale = {3.6f, 3.6f, 0.2f};
    board.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, wood);
    // Just in front of the board, on the camera's side (pictures face their object's -z).
    engine::GameObject& picture = scene.CreateGameObject("Mission picture", &sign.transform());
    // The board's front is at -0.1. The remaining 0.02 keeps the picture from flickering through
    // the wood.
    picture.transform().localPosition = {0.0f, 4.6f, -0.12f};
    auto& renderer = picture.AddComponent<engine::SpriteRenderer>();
    // Leaves a rim of 0.2 on the left and right of the 3.6 wide board.
    picture.AddComponent<PictureFit>().width = 3.2f;
    // Its own object, as the component hides the object it is on once it has done its work.
    engine::GameObject& setter = scene.CreateGameObject("Set enemy house image", &sign.transform());
    setter.AddComponent<SetEnemyHouseGameImage>()._spriteRenderer = &renderer;
}

void PictureFit::LateUpdate() {
    const auto* renderer = GetComponent<engine::SpriteRenderer>();
    const engine::Sprite* sprite = renderer ? renderer->sprite.get() : nullptr;
    // Until a usable sprite is there the scale is left alone, and the check is repeated each
    // frame, so a picture that arrives late or is swapped still gets fitted.
    if (!sprite || sprite->pixelsPerUnit <= 0.0f || sprite->rect.z <= 0.0f) return;
    const float across = sprite->rect.z / sprite->pixelsPerUnit;
    // One factor for all axes keeps the picture's proportions. A sprite of 256 pixels at 100 per
    // unit is 2.56 across, and a width of 3.2 gives 1.25.
    transform().localScale = glm::vec3(width / across);
}

void BuildCastleDebrisLook(engine::GameObject& root) {
    struct Chunk {
        glm::vec3 position;   // from where the piece stood, world units
        glm::vec3 size;
        glm::vec3 velocity;
        glm::vec3 spin;
    };
    constexpr Chunk kChunks[] = {
        {{-1.0f, 1.5f, -0.8f}, {2.0f, 1.2f, 1.6f}, {-3.0f, 4.0f, -2.0f}, {90.0f, 20.0f, 60.0f}},
        {{1.2f, 2.5f, 0.8f}, {1.5f, 1.0f, 1.3f}, {3.5f, 5.0f, 2.5f}, {-70.0f, 40.0f, 30.0f}},
        {{0.2f, 3.5f, -1.6f}, {1.1f, 0.8f, 1.0f}, {0.5f, 6.0f, -3.5f}, {50.0f, -80.0f, 10.0f}},
        {{0.0f, 0.0f, 0.0f}, {2.6f, 1.6f, 2.4f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{-1.8f, 0.5f, 1.4f}, {0.9f, 0.7f, 0.9f}, {-4.0f, 3.0f, 3.0f}, {120.0f, 0.0f, -90.0f}},
        {{1.6f, -0.5f, -1.2f}, {1.2f, 0.6f, 0.8f}, {4.0f, 2.0f, -2.5f}, {-40.0f, 70.0f, 100.0f}},
    };
    // Both materials share a name. The colour is part of the cache's key, so they are still two
    // objects.
    auto stone = SharedMaterial("Debris", {0.47f, 0.44f, 0.41f, 1.0f});
    auto darkStone = SharedMaterial("Debris", {0.36f, 0.34f, 0.32f, 1.0f});
    int n = 0;
    for (const Chunk& chunk : kChunks) {
        engine::GameObject& piece =
            root.scene().CreateGameObject("Block" + std::to_string(n), &root.transform());
        piece.transform().localPosition = chunk.position;
        // The root should be unscaled: this size is local, while DebrisChunk moves in world units
        // and compares with restHeight in world units.
        piece.transform().localScale = chunk.size;
        piece.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, n % 2 ? darkStone : stone);
        auto& fall = piece.AddComponent<DebrisChunk>();
        fall.velocity = chunk.velocity;
        fall.spinDegrees = chunk.spin;
        // Half its height, so a chunk 1.2 high comes to rest with its centre at 0.6 and its
        // underside on the ground.
        fall.restHeight = chunk.size.y * 0.5f;
        ++n;
    }
    engine::GameObject& dust = root.scene().CreateGameObject("Dust", &root.transform());
    auto& cloud = dust.AddComponent<engine::ParticleSystem>();
    // One burst: about 45 puffs over 1.5 seconds, the last fading some 4 seconds after the start.
    cloud.loop = false;
    cloud.duration = 1.5f;
    cloud.emission.rateOverTime = 30.0f;
    cloud.startColor = {0.62f, 0.58f, 0.52f, 0.7f};
    cloud.startLifetime = 2.5f;
    cloud.startSpeed = 2.5f;
    cloud.startSize = 3.5f;
}

void AddExplosionFlash(engine::GameObject& root) {
    engine::GameObject& flash = root.scene().CreateGameObject("Flash", &root.transform());
    auto& light = flash.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = {1.0f, 0.6f, 0.25f, 1.0f};
    // Must be set before FadingLight starts, as its Start takes this value as the level to fade
    // from.
    light.intensity = kFlashIntensity;
    light.range = kFlashRange;
    flash.AddComponent<FadingLight>().seconds = 0.5f;

    engine::GameObject& sparks = root.scene().CreateGameObject("Sparks", &root.transform());
    auto& burst = sparks.AddComponent<engine::ParticleSystem>();
    burst.loop = false;
    burst.duration = 0.3f;
    burst.emission.rateOverTime = 80.0f;
    burst.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
    burst.startLifetime = 0.5f;
    // At this speed a spark covers about 7 world units in its half second of life.
    burst.startSpeed = 14.0f;
    burst.startSize = 0.35f;
}

void DebrisChunk::Update() {
    if (_landed) return;
    const float dt = engine::Time::deltaTime;
    // Speed changes before position, so the frame's gravity already counts in this step. With a
    // frame of 0.02 seconds, an upward speed of 4 becomes 3.64 and the chunk rises 0.0728.
    velocity.y -= kGravity * dt;
    engine::Transform& self = transform();
    glm::vec3 position = self.position() + velocity * dt;
    // Multiplying on the right turns the chunk about its own axes. In the other order it would
    // turn about its parent's.
    self.localRotation = self.localRotation * glm::quat(glm::radians(spinDegrees * dt));
    // A long frame can carry the chunk below the ground, so the height is set exactly and the flag
    // stops all further movement.
    if (position.y <= restHeight) {
        position.y = restHeight;
        _landed = true;
        // It lies on a face, keeping only its heading.
        const float yaw = engine::QuatToEuler(self.rotation()).y;
        self.SetRotation(engine::EulerToQuat({0.0f, yaw, 0.0f}));
    }
    self.SetPosition(position);
}

void CastleHitFlash::Start() {
    // The parts are collected once, so decorations have to be in place before this runs in order
    // to flash too.
    for (engine::MeshRenderer* part : gameObject().GetComponentsInChildren<engine::MeshRenderer>())
        _flash.Add(*part);
    _lastLives = piece ? piece->lives : 0.0f;
}

void CastleHitFlash::LateUpdate() {
    // The remembered lives stand still as well, so a loss suffered while no frames are drawn shows
    // at the first drawn one.
    if (!engine::Renderer::framesDrawn()) return;
    const Castle* castle = piece.get();
    if (!castle) return;
    // The running flash is aged before a new hit is noted, so a fresh flash does not lose this
    // frame's time.
    _flash.Advance(engine::Time::deltaTime);
    // Only a drop counts. A rise in lives is just remembered as the new level.
    if (castle->lives < _lastLives) _flash.Hit();
    _lastLives = castle->lives;
}

void FlagWave::LateUpdate() {
    if (!engine::Renderer::framesDrawn()) return;
    const engine::Animator* wave = animator.get();
    engine::Transform* node = cloth.get();
    if (!wave || !node) return;
    const float turn = wave->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The state's time counts whole loops, and one loop is one full sine, so the sway has no jump
    // where the loop restarts. A quarter of the way through, the cloth stands at the full 14
    // degrees, and halfway it is back at 0.
    const float degrees = swingDegrees * std::sin(2.0f * std::numbers::pi_v<float> * turn);
    node->localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

void FadingLight::Start() {
    if (auto* light = GetComponent<engine::Light>()) _startIntensity = light->intensity;
}

void FadingLight::Update() {
    auto* light = GetComponent<engine::Light>();
    if (!light) return;
    _age += engine::Time::deltaTime;
    // The share of brightness left, held at 0 once the time is up. With 0.5 seconds and intensity
    // 4, an age of 0.25 gives 2. A duration of 0 or less turns the light dark at the first update.
    const float left = seconds > 0.0f ? 1.0f - _age / seconds : 0.0f;
    light->intensity = _startIntensity * (left > 0.0f ? left : 0.0f);
}

}  // namespace game::art
