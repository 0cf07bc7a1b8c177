/*
 * Builds a unit's visible body from simple meshes under its root and sets up the joints that
 * animate it. BuildUnitFigure turns the unit type into a Look (shape, colours, telling pieces,
 * proportions), then one of three builders lays out an upright figure, a rider or a beast through
 * a shared FigureBuilder, and a team banner goes on last. Lengths are fractions of the unit's
 * height until the builder multiplies them. While parts are made, joints and bobbing pieces are
 * registered with the UnitMotion on the root, and the UnitFigure collects what the caller needs
 * later: the hand, the clothing renderers, the flags and the part count.
 */
#include "game/content/art/unit_figure.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/material_cache.h"
#include "game/content/art/unit_motion.h"
#include "game/content/team_colors.h"

namespace game::art {

namespace {

using engine::MeshKind;

// How a kind is put together.
enum class Shape { Humanoid, Brute, Goblin, Robot, Rider, Spider, Bull, Shark };
// The one piece that tells kinds of the same shape apart.
// Pieces are chosen to read side on, as the battle camera sees a unit (across its walk).
enum class Extra { None, Helmet, Hood, PointedHat, Horns, Shield, Visor, Spikes, Ears, Antennae, Crest,
                   Plume, Pack, Tail };

// BaseLookFor fills this by position, so new fields belong at the end. Only BuildUpright reads the
// extras, the arm, box and stoop settings, the head scale and the bulk. Riders and beasts take
// colours and nothing more, so setting those fields for them has no effect.
struct Look {
    Shape shape = Shape::Humanoid;
    Extra extra = Extra::None;
    engine::Color skin{0.93f, 0.76f, 0.6f, 1.0f};
    engine::Color trim{0.7f, 0.72f, 0.76f, 1.0f};   // of the extra piece
    bool armsForward = false;                        // the undead reach out as they walk
    bool boxy = false;                               // stone and metal: boxes for every part
    Extra second = Extra::None;                      // a second telling piece
    float hunchDegrees = 0.0f;                       // the torso and head stoop forward
    float headScale = 1.0f;                          // aliens: big heads
    float bulk = 1.0f;                               // width of torso, limbs and shoulders
};

// Palette. Kinds of one folk share skin and metal colours, so they share their materials too.
constexpr engine::Color kHumanSkin{0.93f, 0.76f, 0.6f, 1.0f};
constexpr engine::Color kGoblinSkin{0.42f, 0.68f, 0.25f, 1.0f};
constexpr engine::Color kAlienSkin{0.55f, 0.92f, 0.75f, 1.0f};
constexpr engine::Color kZombieSkin{0.55f, 0.68f, 0.45f, 1.0f};
// Listed in Glows(), so whatever is painted in this skin is drawn unlit.
constexpr engine::Color kRadiumSkin{0.7f, 1.0f, 0.3f, 1.0f};
constexpr engine::Color kDemonSkin{0.78f, 0.2f, 0.14f, 1.0f};
constexpr engine::Color kGiantSkin{0.78f, 0.62f, 0.48f, 1.0f};
constexpr engine::Color kStone{0.52f, 0.52f, 0.48f, 1.0f};
constexpr engine::Color kLavaRock{0.25f, 0.12f, 0.08f, 1.0f};
constexpr engine::Color kSteel{0.72f, 0.74f, 0.78f, 1.0f};
constexpr engine::Color kGunmetal{0.3f, 0.32f, 0.36f, 1.0f};
constexpr engine::Color kMinerYellow{0.98f, 0.82f, 0.15f, 1.0f};
constexpr engine::Color kHoodGreen{0.16f, 0.38f, 0.16f, 1.0f};
constexpr engine::Color kWizardPurple{0.32f, 0.16f, 0.58f, 1.0f};
constexpr engine::Color kBone{0.93f, 0.9f, 0.8f, 1.0f};
// Glows() matches these colours by value. A new glowing colour must be added to its list as well,
// or it is drawn with the Standard material.
constexpr engine::Color kGlowCyan{0.3f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kGlowRed{1.0f, 0.25f, 0.1f, 1.0f};
constexpr engine::Color kGlowLava{1.0f, 0.6f, 0.1f, 1.0f};
constexpr engine::Color kTrousers{0.3f, 0.24f, 0.18f, 1.0f};
constexpr engine::Color kLeather{0.45f, 0.32f, 0.2f, 1.0f};

// One row per kind: shape, telling piece, skin, trim, arms forward, boxy, second piece, stoop.
// Both pieces are painted in the one trim colour, so the viking's horns and helmet are both bone.
Look BaseLookFor(UnitTypes type) {
    switch (type) {
        case UnitTypes::GoldMiner: return {Shape::Humanoid, Extra::Helmet, kHumanSkin, kMinerYellow};
        case UnitTypes::UnarmedKnight: return {Shape::Humanoid, Extra::Helmet, kHumanSkin, kSteel, false, false, Extra::Plume};
        case UnitTypes::Archer: return {Shape::Humanoid, Extra::Hood, kHumanSkin, kHoodGreen};
        case UnitTypes::Giant: return {Shape::Brute, Extra::Pack, kGiantSkin, kLeather};
        case UnitTypes::Goblin: return {Shape::Goblin, Extra::Ears, kGoblinSkin, kGoblinSkin};
        case UnitTypes::Bot: return {Shape::Robot, Extra::Visor, kGunmetal, kGlowCyan, false, true};
        case UnitTypes::Wizard: return {Shape::Humanoid, Extra::PointedHat, kHumanSkin, kWizardPurple};
        case UnitTypes::ShieldKnight: return {Shape::Humanoid, Extra::Shield, kHumanSkin, kSteel};
        case UnitTypes::Cavalry: return {Shape::Rider, Extra::None, kHumanSkin, kSteel};
        case UnitTypes::GoblinCavalry: return {Shape::Rider, Extra::None, kGoblinSkin, kSteel};
        case UnitTypes::EnemyViking: return {Shape::Humanoid, Extra::Horns, kHumanSkin, kBone, false, false, Extra::Helmet};
        case UnitTypes::GoldMinerAlien: return {Shape::Humanoid, Extra::Antennae, kAlienSkin, kAlienSkin};
        case UnitTypes::BotAlien: return {Shape::Robot, Extra::Visor, kAlienSkin, kGlowCyan, false, true, Extra::Antennae};
        case UnitTypes::GoblinAlien: return {Shape::Goblin, Extra::Antennae, kAlienSkin, kAlienSkin};
        case UnitTypes::GiantAlien: return {Shape::Brute, Extra::Antennae, kAlienSkin, kAlienSkin};
        case UnitTypes::GoldMinerX: return {Shape::Humanoid, Extra::Visor, kHumanSkin, kGlowCyan, false, false, Extra::Pack};
        case UnitTypes::GoblinX: return {Shape::Goblin, Extra::Visor, kGoblinSkin, kGlowCyan};
        case UnitTypes::SpiderX: return {Shape::Spider, Extra::None, kGunmetal, kGlowRed};
        case UnitTypes::CyberBullX: return {Shape::Bull, Extra::Horns, kGunmetal, kGlowCyan, false, true};
        case UnitTypes::Zombie0: return {Shape::Humanoid, Extra::None, kZombieSkin, kBone, true};
        case UnitTypes::Zombie1:
            // The None in seventh place is written out only to reach the eighth value, the stoop
            // of 28 degrees.
            return {Shape::Humanoid, Extra::None, kZombieSkin, kBone, true, false, Extra::None, 28.0f};
        case UnitTypes::SpikyZombie: return {Shape::Humanoid, Extra::Spikes, kZombieSkin, kBone, true};
        case UnitTypes::GiantSpikyZombie: return {Shape::Brute, Extra::Spikes, kZombieSkin, kBone, true};
        case UnitTypes::Golem: return {Shape::Brute, Extra::None, kStone, kStone, false, true};
        case UnitTypes::LandSharkArmored: return {Shape::Shark, Extra::None, kSteel, kSteel};
        case UnitTypes::RadiumZombie: return {Shape::Humanoid, Extra::Crest, kRadiumSkin, kGlowLava, true};
        case UnitTypes::FastRed: return {Shape::Humanoid, Extra::Horns, kDemonSkin, kBone, false, false, Extra::Tail};
        case UnitTypes::GiantSpikyRed: return {Shape::Brute, Extra::Spikes, kDemonSkin, kBone, false, false, Extra::Horns};
        case UnitTypes::LavaGiant:
        case UnitTypes::LavaGiantL: return {Shape::Brute, Extra::Spikes, kLavaRock, kGlowLava, false, true};
    }
    // A type without a row gets the defaults: a plain human figure with no extra piece. It still
    // wears its own colour, which comes from the stats and not from here.
    return {};
}

// Proportions that set kinds of one build apart at a glance: aliens have big heads on thin
// bodies, the burly are broad, the radiant zombie is a rake.
Look LookFor(UnitTypes type) {
    Look look = BaseLookFor(type);
    switch (type) {
        case UnitTypes::GoldMinerAlien:
        case UnitTypes::GoblinAlien:
        case UnitTypes::BotAlien:
        case UnitTypes::GiantAlien:
            // On a humanoid build this makes the head 0.2 * 1.8 = 0.36 of the height across and
            // the torso 0.3 * 0.75 = 0.225 wide.
            look.headScale = 1.8f;
            look.bulk = 0.75f;
            break;
        case UnitTypes::EnemyViking: look.bulk = 1.3f; break;
        case UnitTypes::UnarmedKnight: look.bulk = 1.12f; break;
        case UnitTypes::GiantSpikyRed: look.bulk = 1.25f; break;
        case UnitTypes::RadiumZombie: look.bulk = 0.75f; break;
        case UnitTypes::GoldMinerX: look.bulk = 1.15f; break;
        default: break;
    }
    return look;
}

// Glowing colours are drawn unlit so they read at a distance and in fog.
bool Glows(const engine::Color& c) {
    // Exact comparison works because the colours are passed on unchanged from the constants above.
    // A shaded copy no longer matches and is drawn lit. Alpha is not compared.
    for (const engine::Color& glow : {kGlowCyan, kGlowRed, kGlowLava, kRadiumSkin})
        if (c.r == glow.r && c.g == glow.g && c.b == glow.b) return true;
    return false;
}

// The material name says which role a colour plays, not which colour it is: "Trim" or "Skin" is
// asked for with many different ones.
std::shared_ptr<engine::Material> Paint(const char* name, engine::Color c) {
    return SharedMaterial(name, c, Glows(c) ? "Unlit" : "Standard");
}

// Positive angles tip the top of an upright part forward (+z). For a limb hanging down from its
// joint it is the negative angles that swing it forward, which is why the rest angles of arms are
// negative.
glm::quat Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}
// Positive angles tip the top towards -x.
glm::quat Roll(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// Puts parts and pivots under a unit and keeps count of them.
class FigureBuilder {
public:
    // Holds references to the figure and the motion and writes to both as it goes, so both must
    // outlive it.
    FigureBuilder(engine::GameObject& root, float height, UnitFigure& figure, UnitMotion& motion)
        : _root(root), _h(height), _figure(figure), _motion(motion) {}

    float h() const { return _h; }
    UnitMotion& motion() { return _motion; }

    // A joint: no renderer; its children swing with it. Positions are in units of the height.
    engine::GameObject& Pivot(const char* name, glm::vec3 at, engine::GameObject* parent = nullptr) {
        engine::GameObject& node =
            _root.scene().CreateGameObject(name, &(parent ? *parent : _root).transform());
        // The height is applied here, so callers pass fractions. This fits parents of scale one,
        // such as the root and other pivots; under a scaled part the offset would be multiplied
        // twice, which is why pieces on the head go through HeadPart.
        node.transform().localPosition = at * _h;
        return node;
    }

    engine::GameObject& Part(const char* name, MeshKind mesh, glm::vec3 at, glm::vec3 size,
                             const std::shared_ptr<engine::Material>& material,
                             engine::GameObject* parent = nullptr, bool clothing = false,
                             glm::quat turn = {1.0f, 0.0f, 0.0f, 0.0f}) {
        engine::GameObject& node = Pivot(name, at, parent);
        // The scale sits on the node with the mesh, so anything parented to a part inherits it.
        node.transform().localScale = size * _h;
        node.transform().localRotation = turn;
        auto& renderer = node.AddComponent<engine::MeshRenderer>(mesh, material);
        ++_figure.partCount;
        // Remembers the renderers that wear the unit's own colour, so that they can be reached
        // later without searching the tree.
        if (clothing) _figure.clothing.emplace_back(&renderer);
        return node;
    }

    // A limb hanging from its joint: the mesh's top sits at the joint.
    engine::GameObject& Limb(const char* name, MeshKind mesh, glm::vec3 joint, glm::vec3 size,
                             const std::shared_ptr<engine::Material>& material, LimbRole role,
                             float phase, bool clothing = false, float restPitch = 0.0f,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& pivot = Pivot(name, joint, parent);
        pivot.transform().localRotation = Pitch(restPitch);
        // A box is as long as its y scale, a capsule twice that. A humanoid leg with y scale 0.21
        // is 0.42 long, so its centre goes 0.21 below the joint.
        const float length = mesh == MeshKind::Box ? size.y : size.y * 2.0f;
        Part("Limb", mesh, {0.0f, -length * 0.5f, 0.0f}, size, material, &pivot, clothing);
        // The pivot is registered, not the mesh, so the limb swings about its top end. Its rest
        // angle is already set by then.
        _motion.AddLimb(pivot.transform(), role, phase);
        return pivot;
    }

    // The weapon arm: a joint with the hand at its end, held forward; the weapon it is handed
    // points along the forearm, up and forward in the guard.
    void WeaponArm(glm::vec3 shoulder, float reach, float restPitch = -45.0f) {
        // Makes two bare joints and no mesh. This is the only place that sets the figure's hand,
        // so figures built without a weapon arm leave it untouched.
        engine::GameObject& arm = Pivot("Arm right", shoulder);
        arm.transform().localRotation = Pitch(restPitch);
        engine::GameObject& hand = Pivot("Hand", {0.0f, -reach, 0.0f}, &arm);
        // The quarter turn points the hand's forward axis (+z) down the arm's length, whatever
        // angle the arm is held at.
        hand.transform().localRotation = Pitch(90.0f);
        _figure.hand = &hand.transform();
        _motion.AddLimb(arm.transform(), LimbRole::WeaponArm, 0.0f);
        // The arm hangs from the root and not from the torso, so it has to bob on its own account
        // to keep up with the body.
        _motion.AddBobbing(arm.transform());
    }

    void Bob(engine::GameObject& node) { _motion.AddBobbing(node.transform()); }

    // A piece on the head, placed and sized in units of the head (the head's own scale).
    engine::GameObject& HeadPart(const char* name, MeshKind mesh, glm::vec3 at, glm::vec3 size,
                                 const std::shared_ptr<engine::Material>& material,
                                 engine::GameObject& head) {
        engine::GameObject& node = _root.scene().CreateGameObject(name, &head.transform());
        // Not multiplied by the height, since the head's scale already contains it. For a head of
        // 0.2 on a unit 1.8 tall, a width of 1.15 comes out as 1.15 * 0.36 = 0.414. The piece also
        // follows the head's bobbing and needs no registration.
        node.transform().localPosition = at;
        node.transform().localScale = size;
        node.AddComponent<engine::MeshRenderer>(mesh, material);
        ++_figure.partCount;
        return node;
    }

private:
    engine::GameObject& _root;
    float _h;
    UnitFigure& _figure;
    UnitMotion& _motion;
};

// Adds one telling piece; BuildUpright calls it for the first and the second in turn. Pieces made
// with HeadPart are measured in heads and move with the head. Spikes, pack and tail hang from the
// root in units of the height, and the shield hangs from the off arm.
void AddExtra(FigureBuilder& b, const Look& look, Extra extra, float headY, float headSize,
              engine::GameObject* offArm, engine::GameObject& head, glm::vec3 backOfTorso) {
    auto trim = Paint("Trim", look.trim);
    const float top = headY + headSize * 0.5f;
    switch (extra) {
        case Extra::None: break;
        case Extra::Helmet:
            // Covers the upper half of the head and a little more: it spans -0.05 to 0.75, where
            // the head ends at 0.5.
            b.HeadPart("Helmet", MeshKind::Sphere, {0.0f, 0.35f, 0.0f}, {1.15f, 0.8f, 1.15f}, trim, head);
            break;
        case Extra::Hood:
            b.HeadPart("Hood", MeshKind::Cone, {0.0f, 0.55f, -0.05f}, {1.2f, 1.0f, 1.2f}, trim, head);
            break;
        case Extra::PointedHat:
            b.HeadPart("Hat", MeshKind::Cone, {0.0f, 0.85f, 0.0f}, {1.5f, 1.6f, 1.5f}, trim, head);
            break;
        case Extra::Horns:   // a pair curving up from the temples
            for (const float side : {-1.0f, 1.0f}) {
                engine::GameObject& horn = b.HeadPart("Horn", MeshKind::Cone, {0.42f * side, 0.6f, 0.05f},
                                                      {0.28f, 0.75f, 0.28f}, trim, head);
                // The right-hand factor acts first: the horn tips forward by 18 degrees, then
                // leans outward by 25. The sign of `side` mirrors the pair.
                horn.transform().localRotation = Roll(-25.0f * side) * Pitch(18.0f);
            }
            break;
        case Extra::Visor:
            b.HeadPart("Visor", MeshKind::Box, {0.0f, 0.05f, 0.42f}, {0.85f, 0.25f, 0.2f}, trim, head);
            break;
        case Extra::Ears:
            b.HeadPart("Ears", MeshKind::Box, {0.0f, 0.05f, 0.0f}, {1.8f, 0.2f, 0.15f}, trim, head);
            break;
        case Extra::Spikes:
            // Sits 0.3 below the crown and behind the body. The pitch of -90 lays the cone down
            // with its tip pointing back.
            b.Part("Spikes", MeshKind::Cone, {0.0f, top - 0.3f, -0.2f}, {0.2f, 0.35f, 0.2f}, trim,
                   nullptr, false, Pitch(-90.0f));
            break;
        case Extra::Antennae:   // one leaning forward, one back: a V over the head
            for (const float lean : {-30.0f, 30.0f}) {
                // Takes the cyan glow directly instead of the trim, because most aliens have a
                // trim equal to their skin and the stalks would not stand out.
                engine::GameObject& stalk = b.HeadPart("Antenna", MeshKind::Capsule, {0.0f, 0.95f, 0.0f},
                                                       {0.12f, 0.5f, 0.12f}, Paint("Glow", kGlowCyan), head);
                stalk.transform().localRotation = Pitch(lean);
            }
            break;
        case Extra::Crest:   // glowing crystals in a ridge from brow to nape
            b.HeadPart("Crest", MeshKind::Box, {0.0f, 0.6f, -0.05f}, {0.16f, 0.5f, 1.15f}, trim, head);
            break;
        case Extra::Plume:   // a stiff crest of feathers along the helmet
            b.HeadPart("Plume", MeshKind::Box, {0.0f, 0.9f, -0.15f}, {0.12f, 0.4f, 0.9f}, trim, head);
            break;
        case Extra::Pack:   // a load on the back, below the banner
            // Measured from the back of the torso, so the load moves out when a broader or bulkier
            // torso does.
            b.Part("Pack", MeshKind::Box, backOfTorso + glm::vec3(0.0f, -0.02f, -0.1f), {0.28f, 0.32f, 0.24f},
                   trim);
            break;
        case Extra::Tail:   // hanging from the hips and curling back
            // The tilt lifts the front end to about 0.45, at the hips, and drops the rear end to
            // about 0.27.
            b.Part("Tail", MeshKind::Box, {0.0f, 0.36f, -0.3f}, {0.05f, 0.05f, 0.42f}, trim, nullptr, false,
                   Pitch(-25.0f));
            break;
        case Extra::Shield:
            // Without an off arm there is no shield. Parented to the arm's joint, it swings along
            // with the arm, and it sits slightly outside it on the -x side.
            if (offArm)
                b.Part("Shield", MeshKind::Box, {-0.04f, -0.22f, 0.08f}, {0.05f, 0.34f, 0.28f}, trim,
                       offArm);
            break;
    }
}

// Centre and diameter of the head, both in units of the height.
struct HeadSpec {
    glm::vec3 at;
    float size;
};

// Head size is uniform here, so pieces measured in heads keep their proportions.
engine::GameObject& Head(FigureBuilder& b, const Look& look, HeadSpec spec, MeshKind mesh) {
    return b.Part("Head", mesh, spec.at, glm::vec3(spec.size), Paint("Skin", look.skin));
}

void BuildUpright(FigureBuilder& b, const Look& look, UnitTypes type, const UnitStats& stats,
                  bool shooter) {
    // Proportions, in units of the height: hip, torso, head, shoulders, limbs.
    struct Frame {
        float hip, legWidth, legSpread;
        glm::vec3 torsoAt, torsoSize;
        HeadSpec head;
        float shoulderY, shoulderX, armWidth, armLength;
    };
    // The humanoid frame is the starting point, and each shape below replaces it whole. The values
    // are positional. A capsule torso gives half its height in torsoSize.y (0.2 stands for 0.4),
    // while the robot's box gives the full 0.44.
    Frame f{0.42f, 0.12f, 0.09f, {0.0f, 0.61f, 0.0f}, {0.3f, 0.2f, 0.22f},
            {{0.0f, 0.9f, 0.0f}, 0.2f}, 0.77f, 0.19f, 0.08f, 0.16f};
    if (look.shape == Shape::Brute)
        f = {0.34f, 0.18f, 0.14f, {0.0f, 0.6f, 0.0f}, {0.5f, 0.27f, 0.36f},
             {{0.0f, 0.9f, 0.06f}, 0.17f}, 0.78f, 0.3f, 0.14f, 0.22f};
    if (look.shape == Shape::Goblin)
        f = {0.3f, 0.12f, 0.1f, {0.0f, 0.5f, 0.0f}, {0.32f, 0.2f, 0.26f},
             {{0.0f, 0.82f, 0.02f}, 0.34f}, 0.64f, 0.19f, 0.08f, 0.13f};
    if (look.shape == Shape::Robot)
        f = {0.38f, 0.14f, 0.12f, {0.0f, 0.6f, 0.0f}, {0.44f, 0.44f, 0.3f},
             {{0.0f, 0.91f, 0.0f}, 0.2f}, 0.78f, 0.28f, 0.1f, 0.36f};

    // Raises the centre by half the growth so the chin stays where it was. An alien's 0.2 head
    // grows to 0.36 and its centre moves from 0.9 to 0.98; the chin stays at 0.8. This line needs
    // the old size, so it must come before the next one.
    f.head.at.y += f.head.size * (look.headScale - 1.0f) * 0.5f;
    f.head.size *= look.headScale;
    // Bulk widens but does not lengthen. The shoulders move with the torso's width, so arms
    // neither sink into a broad chest nor float beside a thin one.
    f.torsoSize.x *= look.bulk;
    f.torsoSize.z *= look.bulk;
    f.shoulderX *= look.bulk;
    f.armWidth *= look.bulk;
    f.legWidth *= look.bulk;
    const bool boxes = look.boxy;
    const MeshKind limbMesh = boxes ? MeshKind::Box : MeshKind::Capsule;
    const std::string kind(UnitTypeName(type));
    // The unit's own colour comes from its stats and is always drawn with the default shading, as
    // it does not pass through Paint().
    auto cloth = SharedMaterial(kind, engine::Color(stats.color.r, stats.color.g, stats.color.b));
    auto legs = Paint("Legs", look.shape == Shape::Humanoid || look.shape == Shape::Goblin
                                  ? kTrousers
                                  : Shade(look.skin, 0.8f));
    // Stone and lava giants are one solid mass, so their legs take the plain skin colour instead
    // of the darker shade.
    if (type == UnitTypes::Golem || type == UnitTypes::LavaGiant || type == UnitTypes::LavaGiantL)
        legs = Paint("Legs", look.skin);

    // Limbs: boxes are their full length, capsules twice their scale.
    const float legLength = f.hip;
    // The limb length equals the hip height in both branches, full for boxes and halved for
    // capsules, so the feet end exactly at ground level.
    const glm::vec3 legSize = boxes ? glm::vec3(f.legWidth, legLength, f.legWidth * 1.1f)
                                    : glm::vec3(f.legWidth, legLength * 0.5f, f.legWidth);
    b.Limb("Leg left", limbMesh, {-f.legSpread, f.hip, 0.0f}, legSize, legs, LimbRole::Leg, 0.0f);
    // Half a cycle apart from the left leg, so the two step in turn.
    b.Limb("Leg right", limbMesh, {f.legSpread, f.hip, 0.0f}, legSize, legs, LimbRole::Leg, 0.5f);

    const MeshKind torsoMesh = boxes || look.shape == Shape::Robot ? MeshKind::Box : MeshKind::Capsule;
    glm::vec3 torsoSize = f.torsoSize;
    // Frames other than the robot's give half heights meant for capsules. A boxy brute's 0.27 is
    // doubled to 0.54 so its box is as tall as the capsule would be.
    if (torsoMesh == MeshKind::Box && look.shape != Shape::Robot) torsoSize.y *= 2.0f;
    engine::GameObject& torso = b.Part("Body", torsoMesh, f.torsoAt, torsoSize, cloth, nullptr, true);
    b.Bob(torso);
    b.motion().torso = &torso.transform();

    // The head is a child of the root, a sibling of the torso. That is why it bobs separately and
    // why the stoop below has to move it by hand.
    engine::GameObject& head =
        Head(b, look, f.head, boxes || look.shape == Shape::Robot ? MeshKind::Box : MeshKind::Sphere);
    b.Bob(head);

    const glm::vec3 armSize = boxes ? glm::vec3(f.armWidth, f.armLength, f.armWidth * 1.2f)
                                    : glm::vec3(f.armWidth, f.armLength, f.armWidth);
    // The distance from shoulder to hand: a humanoid's capsule arm of 0.16 reaches 0.32, a robot's
    // box arm of 0.36 reaches 0.36.
    const float armReach = boxes ? f.armLength : f.armLength * 2.0f;
    // Minus 80 degrees holds the arm nearly level in front of the body.
    const float reachPitch = look.armsForward ? -80.0f : 0.0f;
    engine::GameObject& offArm =
        b.Limb("Arm left", limbMesh, {-f.shoulderX, f.shoulderY, 0.0f}, armSize, cloth,
               LimbRole::Arm, 0.0f, true, reachPitch);
    b.Bob(offArm);
    // Shooters get no right arm from this builder, and so no hand in the figure either.
    if (!shooter) b.WeaponArm({f.shoulderX, f.shoulderY, 0.0f}, armReach, look.armsForward ? -70.0f : -45.0f);

    if (look.hunchDegrees != 0.0f) {   // the stoop: the torso tips, the head comes forward and down
        torso.transform().localRotation = Pitch(look.hunchDegrees);
        // Tipping the torso does not carry the head along, so the head is shifted by hand. This
        // writes to a transform directly and must apply the height itself: for a unit 1.8 tall,
        // 0.144 down and 0.288 forward.
        head.transform().localPosition += glm::vec3(0.0f, -0.08f, 0.16f) * b.h();
    }
    // Half the torso's depth plus a small clearance, taken after the bulk was applied.
    const glm::vec3 back{0.0f, f.torsoAt.y, -f.torsoSize.z * 0.5f - 0.08f};
    for (const Extra extra : {look.extra, look.second})
        AddExtra(b, look, extra, f.head.at.y, f.head.size, &offArm, head, back);
}

// A mounted unit always gets a weapon arm; the shooter flag is not passed in. Of the look only the
// skin is used, for the rider's head.
void BuildRider(FigureBuilder& b, const Look& look, UnitTypes type, const UnitStats& stats) {
    const std::string kind(UnitTypeName(type));
    auto coat = SharedMaterial(kind, engine::Color(stats.color.r, stats.color.g, stats.color.b));
    auto mount = Paint("Mount", type == UnitTypes::GoblinCavalry ? engine::Color{0.35f, 0.3f, 0.28f, 1.0f}
                                                                 : engine::Color{0.45f, 0.3f, 0.18f, 1.0f});
    // The mount's barrel wears the kind's colour (a caparison): it is the unit's "Body".
    engine::GameObject& body = b.Part("Body", MeshKind::Capsule, {0.0f, 0.45f, 0.0f},
                                      {0.3f, 0.34f, 0.3f}, coat, nullptr, true, Pitch(90.0f));
    b.Bob(body);
    b.motion().torso = &body.transform();
    // Pitched 30 degrees so the neck leans forward from the chest.
    engine::GameObject& neck = b.Part("Mount head", MeshKind::Box, {0.0f, 0.64f, 0.36f},
                                      {0.13f, 0.32f, 0.15f}, mount, nullptr, false, Pitch(30.0f));
    b.Bob(neck);
    // One box stands for a pair of legs, with front and back pairs half a cycle apart. The joints
    // at 0.34 lie inside the barrel, whose underside is at 0.3, so no gap opens as the legs swing,
    // and the boxes end at the ground.
    b.Limb("Legs front", MeshKind::Box, {0.0f, 0.34f, 0.2f}, {0.22f, 0.34f, 0.08f}, mount,
           LimbRole::Leg, 0.0f);
    b.Limb("Legs back", MeshKind::Box, {0.0f, 0.34f, -0.2f}, {0.22f, 0.34f, 0.08f}, mount,
           LimbRole::Leg, 0.5f);
    // Overlaps the mount's back: the barrel's top is at 0.6 and the rider spans 0.61 to 0.87
    // before bobbing, with the head starting just below that.
    engine::GameObject& rider = b.Part("Rider", MeshKind::Capsule, {0.0f, 0.74f, -0.04f},
                                       {0.18f, 0.13f, 0.15f}, coat, nullptr, true);
    b.Bob(rider);
    engine::GameObject& head = Head(b, look, {{0.0f, 0.93f, -0.04f}, 0.13f}, MeshKind::Sphere);
    b.Bob(head);
    // Shoulder and head sit 0.04 behind the centre like the rider's body, and the arm is held
    // higher than a walker's, at -60 degrees instead of -45.
    b.WeaponArm({0.12f, 0.82f, -0.04f}, 0.2f, -60.0f);
}

// Beasts have no weapon arm and leave the figure's hand unset. Spider and bull return as soon as
// they are complete; any other shape passed in becomes the shark.
void BuildBeast(FigureBuilder& b, const Look& look, UnitTypes type, const UnitStats& stats) {
    const std::string kind(UnitTypeName(type));
    auto hide = SharedMaterial(kind, engine::Color(stats.color.r, stats.color.g, stats.color.b));
    auto dark = Paint("Beast", Shade(look.skin, 0.8f));
    auto trim = Paint("Trim", look.trim);
    // Shares the name "Trim" with the line above but not the colour, so the two must stay separate
    // materials.
    auto bone = Paint("Trim", kBone);
    // The axis for limbs that swing sideways instead of stepping forward and back.
    const glm::vec3 yaw{0.0f, 1.0f, 0.0f};
    if (look.shape == Shape::Spider) {
        engine::GameObject& body = b.Part("Body", MeshKind::Sphere, {0.0f, 0.42f, -0.15f},
                                          {0.55f, 0.4f, 0.65f}, hide, nullptr, true);
        b.Bob(body);
        b.motion().torso = &body.transform();
        // Painted in the trim, which for the spider is a glowing red, so the head is drawn unlit.
        engine::GameObject& head = b.Part("Head", MeshKind::Sphere, {0.0f, 0.36f, 0.28f},
                                          glm::vec3(0.28f), trim);
        b.Bob(head);
        // Four legs, splayed and sloping down; they scuttle in crossed pairs.
        struct Leg { const char* name; float side; float z; float phase; };
        for (const Leg leg : {Leg{"Leg left front", -1.0f, 0.12f, 0.0f}, Leg{"Leg right front", 1.0f, 0.12f, 0.5f},
                              Leg{"Leg left back", -1.0f, -0.14f, 0.5f}, Leg{"Leg right back", 1.0f, -0.14f, 0.0f}}) {
            // The hip sits on the body's middle line, and the leg mesh is offset sideways from it,
            // so a turn of the hip sweeps the whole leg forward and back.
            engine::GameObject& hip = b.Pivot(leg.name, {0.0f, 0.4f, leg.z});
            b.Part("Limb", MeshKind::Box, {leg.side * 0.38f, -0.16f, 0.0f}, {0.8f, 0.05f, 0.06f}, dark,
                   &hip, false, Roll(leg.side * 28.0f));
            // Uses the tail's role with the upright axis, since these legs sweep sideways like a
            // tail. Phases 0 and 0.5 go to diagonally opposite legs in pairs.
            b.motion().AddLimb(hip.transform(), LimbRole::Tail, leg.phase, yaw, 25.0f);
        }
        return;
    }
    if (look.shape == Shape::Bull) {
        engine::GameObject& body = b.Part("Body", MeshKind::Box, {0.0f, 0.56f, 0.0f},
                                          {0.48f, 0.4f, 0.9f}, hide, nullptr, true);
        b.Bob(body);
        b.motion().torso = &body.transform();
        engine::GameObject& head = b.Part("Head", MeshKind::Box, {0.0f, 0.6f, 0.56f},
                                          {0.32f, 0.3f, 0.3f}, dark);
        b.Bob(head);
        // Measured in heads: a width of 2.0 on a head 0.32 wide gives 0.64 of the height, so one
        // box sticks out as both horns.
        b.HeadPart("Horns", MeshKind::Box, {0.0f, 0.42f, 0.1f}, {2.0f, 0.2f, 0.2f}, bone, head);
        b.HeadPart("Visor", MeshKind::Box, {0.0f, 0.05f, 0.5f}, {0.8f, 0.2f, 0.1f}, trim, head);
        // The joint height equals both the body's underside (0.56 - 0.2) and the leg's length, so
        // the legs start at the belly and end at the ground.
        b.Limb("Legs front", MeshKind::Box, {0.0f, 0.36f, 0.3f}, {0.4f, 0.36f, 0.12f}, dark,
               LimbRole::Leg, 0.0f);
        b.Limb("Legs back", MeshKind::Box, {0.0f, 0.36f, -0.3f}, {0.4f, 0.36f, 0.12f}, dark,
               LimbRole::Leg, 0.5f);
        return;
    }
    // A land shark: a long armoured body, a fin, a swaying tail and a pale jaw in front.
    engine::GameObject& body = b.Part("Body", MeshKind::Capsule, {0.0f, 0.45f, 0.0f},
                                      {0.55f, 0.7f, 0.45f}, hide, nullptr, true, Pitch(90.0f));
    b.Bob(body);
    b.motion().torso = &body.transform();
    // The cone's foot at 0.62 is sunk into the back, whose top is at about 0.675, and the tip
    // rises to 1.02.
    engine::GameObject& fin = b.Part("Fin", MeshKind::Cone, {0.0f, 0.82f, -0.05f},
                                     {0.08f, 0.4f, 0.35f}, trim);
    b.Bob(fin);
    b.Part("Jaw", MeshKind::Box, {0.0f, 0.28f, 0.62f}, {0.36f, 0.1f, 0.3f}, bone);
    // Lying down, the capsule body is 1.4 long, so -0.7 is its rear end and the tail swings from
    // there.
    engine::GameObject& tail = b.Pivot("Tail", {0.0f, 0.45f, -0.7f});
    b.Part("Limb", MeshKind::Box, {0.0f, 0.05f, -0.12f}, {0.06f, 0.45f, 0.28f}, dark, &tail, false,
           Pitch(30.0f));
    b.motion().AddLimb(tail.transform(), LimbRole::Tail, 0.0f, yaw, 25.0f);
}

// Where the banner's pole stands on each shape, in units of the height: behind the torso (or
// the rider, or the beast's back), so it reads above and behind the figure.
glm::vec3 BannerMount(Shape shape) {
    switch (shape) {
        case Shape::Humanoid: return {0.0f, 0.62f, -0.13f};
        case Shape::Brute: return {0.0f, 0.64f, -0.22f};
        case Shape::Goblin: return {0.0f, 0.52f, -0.16f};
        case Shape::Robot: return {0.0f, 0.66f, -0.18f};
        case Shape::Rider: return {0.0f, 0.78f, -0.14f};
        case Shape::Spider: return {0.0f, 0.6f, -0.5f};
        case Shape::Bull: return {0.0f, 0.74f, -0.4f};
        case Shape::Shark: return {0.0f, 0.7f, -0.55f};
    }
    // The same spot as for a humanoid, for a value that is none of the shapes.
    return {0.0f, 0.62f, -0.13f};
}

// The pole and both sides' flags. The flags stream back from the pole's top (the figure faces
// +z), flat across the lane so the camera sees their face: the player's a square of cloth,
// the opponent's a pennant (a cone pressed flat: a triangle pointing back).
void AddTeamBanner(engine::GameObject& root, Shape shape, float h, UnitFigure& figure,
                   UnitMotion& motion) {
    engine::Scene& scene = root.scene();
    engine::GameObject& banner = scene.CreateGameObject("Team banner", &root.transform());
    banner.transform().localPosition = BannerMount(shape) * h;
    // Pole and flags are children of this node, so one registration moves all of them together.
    // They are made without the FigureBuilder and so are not in the part count.
    motion.AddBobbing(banner.transform());
    const float poleLength = 0.5f * h;
    engine::GameObject& pole = scene.CreateGameObject("Pole", &banner.transform());
    pole.transform().localPosition = {0.0f, poleLength * 0.5f, 0.0f};
    // A cylinder is two units tall at scale one, hence half the length in both position and scale.
    // The pole stands with its foot on the mount point and is 0.9 long for a unit 1.8 tall.
    pole.transform().localScale = {0.025f * h, poleLength * 0.5f, 0.025f * h};
    pole.AddComponent<engine::MeshRenderer>(MeshKind::Cylinder,
                                            SharedMaterial("Banner pole", {0.35f, 0.25f, 0.14f, 1.0f}));
    const float flagHeight = 0.2f * h;
    const float flagLength = 0.28f * h;
    // Leaves a little of the pole showing above the cloth. The flag hangs from 0.48 down to 0.28
    // of the height, measured from the pole's foot.
    const float flagTop = poleLength - 0.02f * h;
    engine::GameObject& square = scene.CreateGameObject("Player flag", &banner.transform());
    square.transform().localPosition = {0.0f, flagTop - flagHeight * 0.5f, -flagLength * 0.5f};
    square.transform().localScale = {0.02f * h, flagHeight, flagLength};
    square.AddComponent<engine::MeshRenderer>(
        MeshKind::Box, SharedMaterial("Team player", game::content::kPlayerTeamColor));
    engine::GameObject& pennant = scene.CreateGameObject("Opponent flag", &banner.transform());
    pennant.transform().localPosition = {0.0f, flagTop - flagHeight * 0.5f, -flagLength * 0.5f};
    pennant.transform().localRotation = Pitch(-90.0f);   // the cone's tip points back (-z)
    // Scale acts before the turn, so y is the pennant's length back from the pole, z its height,
    // and x its thinness across the lane.
    pennant.transform().localScale = {0.02f * h, flagLength * 1.2f, flagHeight * 1.1f};
    pennant.AddComponent<engine::MeshRenderer>(
        MeshKind::Cone, SharedMaterial("Team opponent", game::content::kOpponentTeamColor));
    // Both flags are built, but the figure starts out on the player's side. To show the
    // opponent's, switch one off and the other on through the two pointers stored below.
    pennant.SetActive(false);
    figure.playerFlag = &square;
    figure.opponentFlag = &pennant;
}

}  // namespace

// Meant to be called once for a root, as each call adds another UnitMotion and another set of
// parts. The returned figure points at objects that belong to the scene and is valid only as long
// as they are.
UnitFigure BuildUnitFigure(engine::GameObject& root, UnitTypes type, const UnitStats& stats,
                           bool shooter) {
    UnitFigure figure;
    auto& motion = root.AddComponent<UnitMotion>();
    // Everything is scaled by this value, so a missing or negative height would collapse or mirror
    // the figure; 1.8 takes its place.
    const float height = stats.height > 0.0f ? stats.height : 1.8f;
    // The bob grows with the unit: 0.063 units for one that is 1.8 tall.
    motion.bobHeight = height * 0.035f;
    FigureBuilder builder(root, height, figure, motion);
    const Look look = LookFor(type);
    switch (look.shape) {
        case Shape::Humanoid:
        case Shape::Brute:
        case Shape::Goblin:
        case Shape::Robot: BuildUpright(builder, look, type, stats, shooter); break;
        case Shape::Rider: BuildRider(builder, look, type, stats); break;
        case Shape::Spider:
        case Shape::Bull:
        case Shape::Shark: BuildBeast(builder, look, type, stats); break;
    }
    AddTeamBanner(root, look.shape, height, figure, motion);
    return figure;
}

}  // namespace game::art
