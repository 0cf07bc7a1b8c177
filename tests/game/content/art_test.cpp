// The generated look of the battle: unit figures and their motion, castle collapse, scenery
// and projectiles, and the sharing of materials between them.
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_walkable.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/battle/castle.h"
#include "game/content/art/castle_art.h"
#include "game/content/art/material_cache.h"
#include "game/content/art/projectile_art.h"
#include "game/content/art/scenery_art.h"
#include "game/content/art/unit_figure.h"
#include "game/content/art/unit_motion.h"
#include "game/content/background_templates.h"
#include "game/content/castle_table.h"
#include "game/content/castle_templates.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/game_model.h"
#include "game/content/effect_templates.h"
#include "game/content/gold_templates.h"
#include "game/content/team_colors.h"
#include "game/content/unit_catalogue_templates.h"
#include "game/units/character.h"
#include "game/units/gold_resource.h"
#include "tests/support/scene_test.h"

namespace game {
namespace {

using art::LimbRole;
using art::UnitMotion;

// Renderers of a unit's figure and what it holds, without its health bar, selection mark, and
// the pieces every unit carries alike (side banner, contact shadow, a miner's bucket).
int FigureRenderers(const engine::Transform& node) {
    // The count covers the descendants and not the node itself. A skipped child is left out with
    // everything below it, because the loop goes on before the recursive call, while a child
    // without a renderer is still searched for parts further down.
    int count = 0;
    for (engine::Transform* child : node.children()) {
        const std::string& name = child->gameObject().name();
        if (name == Character::kHealthName || name == Character::kSelectedObjectName ||
            name == "Team banner" || name == "Shadow" || name == "Bucket")
            continue;
        if (child->gameObject().GetComponent<engine::MeshRenderer>()) ++count;
        count += FigureRenderers(*child);
    }
    return count;
}

// The tests build single pieces of the battle's look in an otherwise bare scene, set a state or a
// field, step, and then read the resulting transforms and materials.
class ArtTest : public engine::testing::SceneTest {
protected:
    // A figure of `type` with an animator like the unit templates' (no unit behaviour).
    engine::GameObject& Figure(UnitTypes type, bool withAnimator = true) {
        engine::GameObject& root = engine::GameObject::Create(std::string(UnitTypeName(type)));
        // Leaving the animator out lets a test see how the motion copes without one, or add one
        // with states of its own.
        if (withAnimator) {
            auto& animator = root.AddComponent<engine::Animator>();
            animator.AddState(Character::RUNNING, 0.6f, true);
            animator.AddState(Character::ATTACKING, 0.8f, true);
            animator.AddState(Character::IDLE, 1.5f, true);
        }
        UnitStats stats;
        art::BuildUnitFigure(root, type, stats, false);
        return root;
    }

    // A missing part gives the zero quaternion. Its dot product with any rotation is 0, so Same
    // reports a difference even when both parts are missing.
    static glm::quat Pose(engine::GameObject& root, const char* path) {
        engine::Transform* node = root.transform().Find(path);
        return node ? node->localRotation : glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The absolute value treats a quaternion and its negative as one rotation. The limit allows
    // about 1.6 degrees between the two poses.
    static bool Same(const glm::quat& a, const glm::quat& b) {
        return std::abs(glm::dot(a, b)) > 0.9999f;
    }
};

TEST_F(ArtTest, EveryUnitKindIsAFigureOfAtMostTenPartsWithItsWeapon) {
    const UnitCatalogue& catalogue = UnitCatalogue::Shared();
    // The loop casts the numbers from 0 up to the count, so the unit kinds must be numbered
    // without gaps.
    for (int value = 0; value < kUnitTypesCount; ++value) {
        const auto type = static_cast<UnitTypes>(value);
        engine::GameObject& unit = engine::GameObject::Create(std::string(UnitTypeName(type)));
        // The full unit template is used here and not the bare figure, because the weapon belongs
        // to the count and the unit's own renderer list is checked too.
        BuildUnitTemplate(unit, catalogue.Entry(type));
        Step();  // melee weapons are handed out at Start
        const int parts = FigureRenderers(unit.transform());
        EXPECT_GE(parts, 4) << UnitTypeName(type);
        EXPECT_LE(parts, art::kMaxFigureParts) << UnitTypeName(type) << " has " << parts;
        EXPECT_NE(unit.GetComponent<UnitMotion>(), nullptr) << UnitTypeName(type);
        EXPECT_FALSE(unit.GetComponent<Character>()->_renderers.empty()) << UnitTypeName(type);
        // The unit is cleared away before the next kind is built, so one unit stands in the scene
        // at a time.
        engine::Destroy(unit);
        Step();
    }
}

TEST_F(ArtTest, EachStatePosesTheLimbsItsOwnWay) {
    engine::GameObject& unit = Figure(UnitTypes::UnarmedKnight);
    auto* animator = unit.GetComponent<engine::Animator>();
    struct Case { const char* state; float time; };
    // The poses are kept in the order of the cases: 0 is running, 1 attacking, 2 idling. In a
    // pair, first is the left leg and second the right arm.
    std::vector<std::pair<glm::quat, glm::quat>> poses;
    for (const Case c : {Case{Character::RUNNING, 0.25f}, Case{Character::ATTACKING, 0.45f},
                         Case{Character::IDLE, 0.25f}}) {
        // One figure goes through the three states in turn, so a pose must also undo the one
        // before it. The legs swung by running have to be back in place for the strike.
        animator->Play(c.state, 0, c.time);
        Step();
        EXPECT_EQ(unit.GetComponent<UnitMotion>()->posedState(), c.state);
        poses.emplace_back(Pose(unit, "Leg left"), Pose(unit, "Arm right"));
    }
    // Running strides (legs swung), attacking winds the weapon arm up, idling stands.
    EXPECT_FALSE(Same(poses[0].first, poses[2].first));
    EXPECT_FALSE(Same(poses[1].second, poses[0].second));
    EXPECT_FALSE(Same(poses[1].second, poses[2].second));
    EXPECT_TRUE(Same(poses[1].first, poses[2].first));  // no stride while striking or idling
}

TEST_F(ArtTest, RunningSwingsTheLegsAgainstEachOther) {
    engine::GameObject& unit = Figure(UnitTypes::Goblin);
    unit.GetComponent<engine::Animator>()->Play(Character::RUNNING, 0, 0.25f);
    // Play alone moves no limb, so the pose read before the step is still the rest pose.
    const glm::quat restLeft = Pose(unit, "Leg left");
    Step();
    const glm::vec3 left = glm::eulerAngles(Pose(unit, "Leg left"));
    const glm::vec3 right = glm::eulerAngles(Pose(unit, "Leg right"));
    EXPECT_FALSE(Same(Pose(unit, "Leg left"), restLeft));
    // The product of the two pitch angles is negative only if they have opposite signs: 0.5 and
    // -0.5 give -0.25. Legs swung to the same side give a positive product, and a leg that hangs
    // still gives zero.
    EXPECT_LT(left.x * right.x, 0.0f) << "one leg forward, the other back";
}

TEST_F(ArtTest, WithoutAnAnimatorTheFigureRestsAndSaysSoOnce) {
    engine::GameObject& unit = Figure(UnitTypes::Giant, false);
    const glm::quat rest = Pose(unit, "Arm right");
    // Several frames are run so that a message repeated per frame would push the count above one.
    StepFrames(5);
    EXPECT_TRUE(Same(Pose(unit, "Arm right"), rest));
    EXPECT_EQ(log.Count("UnitMotion without an animator on Giant"), 1);
}

TEST_F(ArtTest, AnAnimatorGoneOrInAnUnknownStateLeavesTheRestPose) {
    engine::GameObject& unit = Figure(UnitTypes::ShieldKnight);
    auto* animator = unit.GetComponent<engine::Animator>();
    // The rest pose is taken before the run starts, as the figure has to come back to it later.
    const glm::quat rest = Pose(unit, "Leg left");
    animator->Play(Character::RUNNING, 0, 0.25f);
    Step();
    // The leg must really have left its rest pose, or the check after the animator is gone would
    // prove nothing.
    ASSERT_FALSE(Same(Pose(unit, "Leg left"), rest));

    // Only the component is destroyed; the figure stays. The frames that follow give the removal
    // time to take effect and the limbs time to return to rest.
    engine::Destroy(*animator);
    StepFrames(3);
    EXPECT_TRUE(Same(Pose(unit, "Leg left"), rest));

    // The second figure is built without an animator so that the one added next has no running,
    // striking or idling state.
    engine::GameObject& other = Figure(UnitTypes::Cavalry, false);
    auto& odd = other.AddComponent<engine::Animator>();
    // The state's name is the test's own and has no pose of its own, so the limbs must keep still.
    odd.AddState("Spawning", 1.0f, true);
    const glm::quat restLegs = Pose(other, "Legs front");
    StepFrames(3);
    EXPECT_TRUE(Same(Pose(other, "Legs front"), restLegs));
    EXPECT_EQ(other.GetComponent<UnitMotion>()->posedState(), "");
}

TEST_F(ArtTest, BeastsSwingTheirLegsAboutTheVerticalAxis) {
    engine::GameObject& spider = Figure(UnitTypes::SpiderX);
    spider.GetComponent<engine::Animator>()->Play(Character::RUNNING, 0, 0.25f);
    const glm::quat rest = Pose(spider, "Leg left front");
    Step();
    const glm::quat posed = Pose(spider, "Leg left front");
    EXPECT_FALSE(Same(posed, rest));
    // The leg's direction is followed by turning its local x axis with the pose. A turn about the
    // vertical takes (1, 0, 0) to (cos a, 0, -sin a), so the height stays the same whatever the
    // angle, while a lift would change it.
    const glm::vec3 tipRest = rest * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 tipPosed = posed * glm::vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(tipRest.y, tipPosed.y, 1e-4f) << "the leg turns, it does not lift";
}

TEST_F(ArtTest, ACollapsingPieceLeavesDebrisThatFallsToTheGround) {
    // The effect templates must be registered before the debris is loaded by its path below.
    RegisterEffectTemplates();
    engine::GameObject& piece = engine::GameObject::Create("Tower left");
    piece.SetTag(Castle::kPlayerCastleTag);
    piece.transform().localPosition = {10.0f, 5.0f, 0.0f};
    auto& castle = piece.AddComponent<Castle>();
    // The debris and the zero lives are both set before the first step, so the piece collapses in
    // that step with its debris at hand.
    castle.fracture = engine::Resources::Load(kCastleDebrisPath);
    castle.lives = 0.0f;
    Step();

    std::vector<art::DebrisChunk*> chunks;
    // The six blocks are found by name, Block0 to Block5, and each must carry the component that
    // makes it fall.
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* block = engine::GameObject::Find("Block" + std::to_string(i));
        ASSERT_NE(block, nullptr) << i;
        chunks.push_back(block->GetComponent<art::DebrisChunk>());
        ASSERT_NE(chunks.back(), nullptr);
    }
    engine::GameObject* flash = engine::GameObject::Find("Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_GT(flash->GetComponent<engine::Light>()->intensity, 0.0f);

    // The light is held through a Ref, which tests false once its target is destroyed. The
    // assertion after the wait can then tell a light that has dimmed to zero from one that is
    // gone.
    engine::Ref<engine::Light> light(flash->GetComponent<engine::Light>());
    StepSeconds(1.0f);
    ASSERT_TRUE(light);  // the blast lasts longer than its flash
    EXPECT_FLOAT_EQ(light->intensity, 0.0f);

    // Together with the second already stepped, this gives the blocks three seconds to come down.
    StepSeconds(2.0f);
    for (art::DebrisChunk* chunk : chunks) {  // debris lies for longer than this
        EXPECT_TRUE(chunk->landed());
        // A block is measured against its own resting height, not against zero, as blocks may come
        // to rest at different heights.
        EXPECT_NEAR(chunk->transform().position().y, chunk->restHeight, 1e-3f);
    }
}

TEST_F(ArtTest, PiecesAreDressedByTheirPart) {
    struct Case { const char* name; const char* decoration; };
    // The piece's name alone decides how it is dressed, as size and stone are the same in all the
    // rows. Tower left and Keep appear twice because two of their decorations are checked.
    for (const Case c : {Case{"Tower left", "Roof"}, Case{"Tower left", "Flag"},
                         Case{"Keep", "Battlement"}, Case{"Keep", "Flag"},
                         Case{"Wall right", "Battlement"}, Case{"Castle gate", "Door"},
                         Case{"1", "Flag"}}) {
        engine::GameObject& piece = engine::GameObject::Create(c.name);
        piece.transform().localScale = {4.0f, 10.0f, 4.0f};
        art::DressCastlePiece(piece, {0.6f, 0.6f, 0.6f, 1.0f}, true);
        EXPECT_NE(piece.transform().Find(c.decoration), nullptr) << c.name;
        // The decorations must stay untagged, so that a search by a castle's tag finds the piece
        // and not its roof or flag.
        for (engine::Transform* child : piece.transform().children())
            EXPECT_EQ(child->gameObject().tag(), "Untagged") << c.name;
    }
}

TEST_F(ArtTest, CastleFlagsAndRoofsWearTheSidesColourAndShapeWhateverTheStone) {
    struct Case { bool enemy; const char* flag; engine::MeshKind shape; engine::Color colour; };
    for (const Case c : {Case{false, "Flag/Cloth/Banner", engine::MeshKind::Box, content::kPlayerTeamColor},
                         Case{true, "Flag/Cloth/Pennant", engine::MeshKind::Cone, content::kOpponentTeamColor}}) {
        // One stone is pale and the other reddish, so a flag or roof coloured by the stone instead
        // of the side would show up.
        for (const engine::Color stone : {engine::Color{0.9f, 0.85f, 0.7f, 1.0f}, engine::Color{0.5f, 0.2f, 0.1f, 1.0f}}) {
            engine::GameObject& tower = engine::GameObject::Create("Tower");
            tower.transform().localScale = {6.0f, 18.0f, 6.0f};
            art::DressCastlePiece(tower, stone, c.enemy);
            engine::Transform* flag = tower.transform().Find(c.flag);
            ASSERT_NE(flag, nullptr) << c.flag;
            auto* cloth = flag->gameObject().GetComponent<engine::MeshRenderer>();
            // The sides differ in shape as well as colour: the player's cloth is a box and the
            // opponent's a cone.
            EXPECT_EQ(cloth->mesh, c.shape);
            EXPECT_EQ(cloth->sharedMaterial()->color.b, c.colour.b);
            EXPECT_EQ(cloth->sharedMaterial()->color.r, c.colour.r);
            const auto* roof = tower.transform().Find("Roof")->gameObject().GetComponent<engine::MeshRenderer>();
            const engine::Color r = roof->sharedMaterial()->color;
            // The roof need not match the team colour exactly, so only its lean is checked. On the
            // reddish stone, with red 0.5 and blue 0.1, the player's roof must still come out with
            // more blue than red, and the opponent's must not.
            EXPECT_EQ(r.b > r.r, !c.enemy) << "the roof leans to the side's colour";
        }
    }
    // The flag waves once started: its animator plays the wave at the speed set for it.
    engine::GameObject& keep = engine::GameObject::Create("Keep");
    keep.transform().localScale = {8.0f, 12.0f, 8.0f};
    art::DressCastlePiece(keep, {0.6f, 0.6f, 0.6f, 1.0f}, false);
    Step();
    // The animator sits on the flag, not on the keep, and is read after the step that starts it.
    auto* animator = keep.transform().Find("Flag")->gameObject().GetComponent<engine::Animator>();
    EXPECT_EQ(animator->CurrentStateName(), art::FlagWave::kWaveState);
    EXPECT_GT(animator->speed, 0.5f);
}

TEST_F(ArtTest, ACastlePieceFlashesWhenItLosesLives) {
    engine::GameObject& wall = engine::GameObject::Create("Wall left");
    wall.transform().localScale = {2.0f, 6.0f, 6.0f};
    // The wall gets a renderer of its own, as its material is the one watched through the flash.
    auto& stone = wall.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box,
                                                          art::SharedMaterial("Castle stone", {0.6f, 0.6f, 0.6f, 1.0f}));
    art::DressCastlePiece(wall, {0.6f, 0.6f, 0.6f, 1.0f}, false);
    auto& castle = wall.AddComponent<Castle>();
    castle.lives = 100.0f;
    auto& flash = wall.AddComponent<art::CastleHitFlash>();
    // The flash watches the lives of the castle it points at, so the link is made before the first
    // step.
    flash.piece = &castle;
    // This step lets the flash see 100 lives, so the drop to 90 counts as a loss.
    Step();
    const auto worn = stone.sharedMaterial();
    castle.lives = 90.0f;
    Step();
    EXPECT_TRUE(flash.flashing());
    EXPECT_NE(stone.sharedMaterial(), worn);
    // The wait runs slightly past the end of the flash, and then the same material object must be
    // back on the wall.
    StepSeconds(art::kHitFlashSeconds + 0.02f);
    EXPECT_FALSE(flash.flashing());
    EXPECT_EQ(stone.sharedMaterial(), worn);
}

TEST_F(ArtTest, TheOpponentsCastleShowsTheMissionPictureAndNoCastleStandsOnGold) {
    // Both sets of templates come first, since the nuggets and the castle are built from them
    // below.
    RegisterEffectTemplates();
    RegisterGoldTemplates();
    const CastleTable& table = CastleTable::Shared();
    // A nugget in the castle's middle and one out on the field.
    auto place = [&](float x) {
        // A value is queued for the nugget's random draw, so both nuggets get the same one and
        // differ only in where they lie.
        engine::Random::QueueFloat(5.0f);
        return engine::Instantiate(engine::Resources::Load(kGoldNuggetPath), {x, 0.0f, 0.0f},
                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
            .GetComponent<GoldResource>();
    };
    // The Refs turn false when their nuggets are destroyed, which is how the end of the test tells
    // the cleared one from the one left alone. Plain pointers would dangle.
    engine::Ref<GoldResource> inside = place(table.enemyX);
    engine::Ref<GoldResource> outside = place(0.0f);
    // The nuggets start before any castle stands, so the castle has to clear ground that is
    // already occupied.
    Step();
    struct Case { bool picture; };
    // The case with a picture comes first, then one with none, so a castle is also built while the
    // sprite is null.
    for (const Case c : {Case{true}, Case{false}}) {
        GameModel::EnemyHouseSprite =
            c.picture ? engine::Sprite::Create("House", {64.0f, 64.0f}, engine::Color::white) : nullptr;
        engine::GameObject& castle = engine::GameObject::Create("Enemy castle");
        BuildCastleTemplate(castle, table, CastleSideKind::Enemy, 0);
        StepFrames(2);
        engine::Transform* picture = castle.transform().Find("Mission sign/Mission picture");
        ASSERT_NE(picture, nullptr);
        auto* renderer = picture->gameObject().GetComponent<engine::SpriteRenderer>();
        // Without a mission picture both sides are null, so the renderer must be there but hold no
        // sprite.
        EXPECT_EQ(renderer->sprite, GameModel::EnemyHouseSprite);
        if (c.picture) {
            // The picture is 64 pixels wide, which is 0.64 units at 100 pixels per unit. A width
            // of 3.2 on the board therefore needs a scale of 5.
            EXPECT_NEAR(picture->localScale.x * 0.64f, 3.2f, 1e-3f) << "fits the board";
        }
        EXPECT_FALSE(castle.transform().Find("Mission sign/Set enemy house image")->gameObject().activeSelf());
        // The castle is removed before the next case, so that two never stand on the same spot.
        engine::Destroy(castle);
        Step();
    }
    EXPECT_FALSE(inside) << "cleared from under the castle";
    EXPECT_TRUE(outside);
    GameModel::EnemyHouseSprite = nullptr;
}

TEST_F(ArtTest, MaterialsAreSharedByLook) {
    // Equality here means the same material object. The name, the colour and the optional last
    // argument all take part: a blue of 0.6 instead of 0.5, or "Unlit" at the end, must give a
    // different object.
    EXPECT_EQ(art::SharedMaterial("Stone", {0.5f, 0.5f, 0.5f, 1.0f}),
              art::SharedMaterial("Stone", {0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_NE(art::SharedMaterial("Stone", {0.5f, 0.5f, 0.5f, 1.0f}),
              art::SharedMaterial("Stone", {0.5f, 0.5f, 0.6f, 1.0f}));
    EXPECT_NE(art::SharedMaterial("Stone", {0.5f, 0.5f, 0.5f, 1.0f}),
              art::SharedMaterial("Stone", {0.5f, 0.5f, 0.5f, 1.0f}, "Unlit"));

    engine::GameObject& first = Figure(UnitTypes::GoldMiner);
    // The second miner must reuse the first one's materials, while the knight shows which are
    // shared between kinds: the head's is, the body's is not.
    engine::GameObject& second = Figure(UnitTypes::GoldMiner);
    engine::GameObject& knight = Figure(UnitTypes::UnarmedKnight);
    auto material = [](engine::GameObject& unit, const char* path) {
        return unit.transform().Find(path)->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial();
    };
    EXPECT_EQ(material(first, "Body"), material(second, "Body"));
    EXPECT_EQ(material(first, "Head"), material(knight, "Head"));  // one skin for one folk
    EXPECT_NE(material(first, "Body"), material(knight, "Body"));

    // A hundred units of one kind add no material after the first.
    Figure(UnitTypes::Goblin);
    // The count is taken after the first goblin has added its materials. It covers whatever was
    // made earlier as well, so only its growth matters.
    const int count = art::SharedMaterialCount();
    for (int i = 0; i < 100; ++i) Figure(UnitTypes::Goblin);
    EXPECT_EQ(art::SharedMaterialCount(), count);
}

TEST_F(ArtTest, SceneryPropsTakeNoGameDrawsAndNoWalkableGround) {
    // The indices are spread from 0 to 47, so that props of several zones are built.
    for (int index : {0, 16, 25, 29, 36, 44, 47}) {
        // The same seed is set twice. The first draw after it is noted, then the props are built,
        // and the next draw must be the same number; even one draw taken by the scenery would
        // shift the sequence and change the battle's random results.
        engine::Random::InitState(5);
        const float expected = engine::Random::value();
        engine::Random::InitState(5);
        engine::GameObject& root = engine::GameObject::Create("Scenery");
        art::BuildSceneryProps(root, index);
        EXPECT_FLOAT_EQ(engine::Random::value(), expected) << index;
        EXPECT_GT(root.transform().childCount(), 20) << index;
        // Walkable ground among the props would become part of the area where units can find a
        // path.
        EXPECT_EQ(root.GetComponentInChildren<engine::NavMeshWalkable>(), nullptr) << index;
        for (engine::Transform* prop : root.transform().children()) {
            if (prop->gameObject().name() == "Grid line") continue;  // flat on the ground
            // The absolute value covers both sides of the lane, which runs along z = 0: a prop at
            // z = -20 passes, one at z = 5 does not.
            EXPECT_GE(std::abs(prop->position().z), 14.9f) << index << " keeps clear of the lane";
        }
    }
}

TEST_F(ArtTest, ZonesHaveTheirOwnLooks) {
    using Z = art::SceneryZone;
    struct Case { int index; Z zone; };
    // The indices -1 and 48 are the outer edges; both must give the lowlands, the same as index 0,
    // and not fail. The others pick one index from each remaining zone.
    for (const Case c : {Case{-1, Z::Lowlands}, Case{0, Z::Lowlands}, Case{20, Z::Highlands},
                         Case{25, Z::ZLands}, Case{28, Z::Snow}, Case{40, Z::Hell},
                         Case{45, Z::Cyber}, Case{48, Z::Lowlands}})
        EXPECT_EQ(art::SceneryThemeFor(c.index).zone, c.zone) << c.index;
}

TEST_F(ArtTest, ANuggetShrinksAsItIsMined) {
    RegisterGoldTemplates();
    engine::GameObject& nugget = engine::Instantiate(engine::Resources::Load(kGoldNuggetPath));
    // The value is queued after the nugget is made but before the step, because the nugget draws
    // its amount when it starts.
    engine::Random::QueueFloat(0.7f);  // holds 1.0 of a nugget: full size
    Step();
    auto* gold = nugget.GetComponent<GoldResource>();
    ASSERT_TRUE(gold && gold->_container);
    const float full = gold->_container->localScale.x;
    // The many calls take the nugget well down. The size then has to be smaller than at the start
    // but must not fall below the smallest scale, with the factor 0.999 allowing for rounding.
    for (int i = 0; i < 600; ++i) gold->CollectResource();
    EXPECT_LT(gold->_container->localScale.x, full);
    EXPECT_GE(gold->_container->localScale.x, gold->_minScale * 0.999f);
}

TEST_F(ArtTest, ProjectilesPointTheWayTheyFly) {
    engine::GameObject& arrow = engine::GameObject::Create("Arrow");
    art::BuildArrowVisual(arrow);
    engine::Transform* tip = arrow.transform().Find("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_GT(tip->localPosition.z, 0.0f);
    // The tip's own y axis must lie along the flight axis z, within about 8 degrees. The absolute
    // value accepts either direction, so the positive z position above is what puts the tip at the
    // front.
    EXPECT_GT(std::abs((tip->localRotation * glm::vec3(0.0f, 1.0f, 0.0f)).z), 0.99f);

    engine::GameObject& bullet = engine::GameObject::Create("Bullet");
    art::BuildBulletVisual(bullet);
    // Forward is positive z, so a negative position puts the tracer behind the bullet.
    EXPECT_LT(bullet.transform().Find("Tracer")->localPosition.z, 0.0f);
}

}  // namespace
}  // namespace game
