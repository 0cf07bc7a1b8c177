// The shooter: when shots leave on both animation paths, where the projectile is aimed and how
// hard it is pushed, and the timed switch-off of effect objects.
#include "game/units/archer.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "game/battle/enemy_castle_visuals.h"
#include "game/units/arrow.h"
#include "game/units/character.h"
#include "game/units/deactivate_after_time.h"
#include "support/scene_test.h"
#include "tests/game/units/battlefield_fixture.h"

namespace game {
namespace {

// A shooter on a bare unit: its Character is switched off, so only the operations the test
// calls change the unit's state. Projectiles float (no gravity, mass 1) so that the velocity
// after one physics step is the push times the step.
class ArcherTest : public engine::testing::SceneTest {
protected:
    static constexpr float kStep = 0.02f;  // one 50 Hz physics step per frame

    void SetUp() override {
        SceneTest::SetUp();
        projectile = std::make_shared<const engine::Prefab>("Test arrow", [this](engine::GameObject& root) {
            ++projectilesMade;
            auto& body = root.AddComponent<engine::Rigidbody>();
            body.useGravity = false;
            body.mass = 1.0f;
            root.AddComponent<engine::SphereCollider>().isTrigger = true;
            root.AddComponent<Arrow>();
        });
    }

    // `legacyClipSeconds` > 0 gives the unit a clip player with an attack clip of that length
    // and no animator; otherwise an animator with a looping attack state of `loopSeconds`.
    archer& MakeShooter(float loopSeconds, float legacyClipSeconds = 0.0f) {
        engine::GameObject& unit = engine::GameObject::Create("Shooter");
        unit.SetTag("Knight");
        unit.transform().SetPosition({0.0f, 0.0f, 0.0f});
        character = &unit.AddComponent<Character>();
        character->SetEnabled(false);
        if (legacyClipSeconds > 0.0f) {
            auto& clips = unit.AddComponent<engine::Animation>();
            clips.AddClip(Character::ATTACKING, legacyClipSeconds, false);
            clips.AddClip(Character::IDLE, 1.0f, true);
            character->_animation = &clips;
        } else {
            animator = &unit.AddComponent<engine::Animator>();
            animator->AddState(Character::ATTACKING, loopSeconds, true);
            animator->AddParameter(Character::ATTACKING, engine::AnimatorControllerParameterType::Bool);
        }
        engine::GameObject& spawner = engine::GameObject::Create("Spawner", &unit.transform());
        spawner.transform().localPosition = {0.0f, 1.0f, 0.5f};
        prop = &engine::GameObject::Create("Prop", &unit.transform());
        auto& shooter = unit.AddComponent<archer>();
        shooter.arrow = projectile;
        shooter.arrowSpawner = &spawner.transform();
        shooter.animationArrow = prop;
        shooter._character = character;
        shooter._animation = character->_animation;
        return shooter;
    }

    engine::Transform& PlaceTarget(const glm::vec3& position) {
        engine::GameObject& target = engine::GameObject::Create("Target");
        target.transform().SetPosition(position);
        return target.transform();
    }

    // Game times (from the first frame) of every shot fired within `seconds`.
    std::vector<float> ShotTimes(float seconds, float dt) {
        std::vector<float> times;
        int seen = projectilesMade;
        for (float t = 0.0f; t < seconds; t += dt) {
            Step(dt);
            if (projectilesMade != seen) times.push_back(engine::Time::time);
            seen = projectilesMade;
        }
        return times;
    }

    engine::PrefabRef projectile;
    int projectilesMade = 0;
    Character* character = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* prop = nullptr;
};

TEST_F(ArcherTest, AnAnimatorShooterFiresAtTheEndOfEachLoopButNeverWhileAShotRuns) {
    struct Case { float loopSeconds; std::vector<float> shots; };
    // A 0.4 s loop is shorter than a shot: every second loop end falls inside the running shot.
    for (const Case& c : {Case{1.0f, {0.95f, 1.95f, 2.95f}}, Case{0.4f, {0.38f, 1.18f, 1.98f, 2.78f}}}) {
        MakeShooter(c.loopSeconds);
        animator->SetBool(Character::ATTACKING, true);
        const std::vector<float> times = ShotTimes(3.0f, 0.01f);
        ASSERT_EQ(times.size(), c.shots.size()) << "loop " << c.loopSeconds;
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.shots[i], 0.015f) << "loop " << c.loopSeconds << " shot " << i;
        TearDown();
        SetUp();
    }
}

TEST_F(ArcherTest, AnAnimatorShooterWithoutTheAttackFlagNeverFiresButStillShowsTheProp) {
    MakeShooter(1.0f);
    struct Sample { float at; bool shown; };
    float now = 0.0f;
    for (auto [at, shown] : {Sample{0.2f, false}, Sample{0.3f, true}, Sample{0.9f, true},
                             Sample{0.97f, false}, Sample{1.3f, true}}) {
        StepSeconds(at - now, 0.01f);
        now = at;
        EXPECT_EQ(prop->activeSelf(), shown) << "at " << at;
    }
    EXPECT_EQ(projectilesMade, 0);
}

TEST_F(ArcherTest, ALegacyShooterFiresEachTimeClipAndShotHaveBothEnded) {
    struct Case { float clipSeconds; float interval; };
    for (auto [clip, interval] : {Case{0.8f, 0.8f}, Case{0.3f, 0.5f}}) {
        MakeShooter(0.0f, clip);
        Step(0.01f);  // started
        character->StartActionAttackingCastle();
        const std::vector<float> times = ShotTimes(2.5f, 0.01f);
        ASSERT_GE(times.size(), 3u) << "clip " << clip;
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], interval, 0.025f) << "clip " << clip << " shot " << i;
        TearDown();
        SetUp();
    }
}

TEST_F(ArcherTest, ALegacyShooterWithAClipLongerThanAShotGoesOnFiringAfterItsUnitStops) {
    struct Case { float clipSeconds; bool firesOn; };
    for (auto [clip, firesOn] : {Case{0.8f, true}, Case{0.3f, false}}) {
        archer& shooter = MakeShooter(0.0f, clip);
        Step(0.01f);
        character->StartActionAttackingCastle();
        // At 0.6 s a 0.8 s clip still plays its first loop, its shot over; a 0.3 s clip plays
        // its second, with the second shot running.
        StepSeconds(0.6f, 0.01f);
        character->OnDefenseStart();  // the unit stops attacking (no castle: holds its place)
        ASSERT_FALSE(character->IsAttacking());
        const int before = projectilesMade;
        StepSeconds(3.0f, 0.01f);
        EXPECT_EQ(projectilesMade > before, firesOn) << "clip " << clip;
        EXPECT_EQ(shooter.actionLegacy() == &archer::ActionLegacyNotShooting, !firesOn) << "clip " << clip;
        TearDown();
        SetUp();
    }
}

TEST_F(ArcherTest, ThePushIsProportionalToTheDistanceInTheShootersFrame) {
    struct Case {
        glm::vec3 aim;      // target position, or the castle position when there is no target
        bool unitTarget;
        glm::vec3 pushInFrame;  // (right, up, forward)
    };
    const float root96 = std::sqrt(96.0f);
    for (const Case& c : {Case{{10, 0, 0}, true, {0, 120, 550}}, Case{{0, 0, -20}, true, {0, 240, 1100}},
                          Case{{root96, 2, 0}, true, {0, 210, 550}},
                          // No target: the shooter keeps facing +x and aims at the castle anyway.
                          Case{{0, 0, 15}, false, {0, 180, 825}}}) {
        archer& shooter = MakeShooter(0.0f, 0.8f);
        shooter.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        if (c.unitTarget)
            character->currentTarget = &PlaceTarget(c.aim);
        else
            character->castleAttackPosition = c.aim;
        Step(kStep);
        character->StartActionAttackingCastle();
        Step(kStep);  // the shot, and its push in the late step
        ASSERT_TRUE(shooter.newArrow);
        EXPECT_FALSE(shooter.addArrowForce);
        EXPECT_NEAR(shooter.shootingForce, glm::length(c.aim), 1e-4f);
        StepFrames(3, kStep);  // the next physics step turns the push into velocity, once
        const glm::vec3 velocity = shooter.newArrow->GetComponent<engine::Rigidbody>()->velocity();
        const glm::vec3 inFrame = shooter.transform().InverseTransformDirection(velocity) / kStep;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(inFrame[axis], c.pushInFrame[axis], 0.05f)
                << "aim " << c.aim.x << "," << c.aim.y << "," << c.aim.z << " axis " << axis;
        TearDown();
        SetUp();
    }
}

TEST_F(ArcherTest, AShotTurnsTheShooterUprightTowardsItsTargetAndNamesItAsOwner) {
    archer& shooter = MakeShooter(0.0f, 0.8f);
    character->currentTarget = &PlaceTarget({-5.0f, 8.0f, 0.0f});
    Step(kStep);
    character->StartActionAttackingCastle();
    Step(kStep);
    const glm::vec3 forward = shooter.transform().forward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    ASSERT_TRUE(shooter.newArrow);
    EXPECT_TRUE(shooter.newArrow->GetComponent<Arrow>()->arrowOwner.Is(&shooter.gameObject()));
}

TEST_F(ArcherTest, WithoutProjectileOrSpawnerAShotStillRunsItsTimeAndEffects) {
    archer& shooter = MakeShooter(0.0f, 0.8f);
    engine::GameObject& smoke = engine::GameObject::Create("Smoke", &shooter.transform());
    auto& particles = smoke.AddComponent<engine::ParticleSystem>();
    shooter._particles.emplace_back(&particles);
    shooter.arrow = nullptr;
    Step(0.01f);
    EXPECT_FALSE(particles.emission.enabled);  // switched off at start
    character->StartActionAttackingCastle();
    Step(0.01f);
    EXPECT_TRUE(shooter.shooting);
    EXPECT_TRUE(particles.isEmitting());
    EXPECT_FALSE(shooter.addArrowForce);
    EXPECT_EQ(projectilesMade, 0);
    StepSeconds(0.5f, 0.01f);
    EXPECT_FALSE(shooter.shooting);
}

TEST_F(ArcherTest, ForceStopShootingEndsALegacySequenceAndTheParticles) {
    archer& shooter = MakeShooter(0.0f, 0.8f);
    engine::GameObject& flashObject = engine::GameObject::Create("Flash", &shooter.transform());
    shooter._muzzleFlash = &flashObject.AddComponent<engine::ParticleSystem>();
    Step(0.01f);
    EXPECT_FALSE(flashObject.activeSelf());
    character->StartActionAttackingCastle();
    Step(0.01f);
    EXPECT_TRUE(flashObject.activeSelf());
    ASSERT_EQ(shooter.actionLegacy(), &archer::ActionLegacyShooting);
    shooter.ForceStopShooting();
    EXPECT_EQ(shooter.actionLegacy(), &archer::ActionLegacyNotShooting);
    EXPECT_FALSE(flashObject.activeSelf());
}

TEST_F(ArcherTest, DeactivateAfterTimeSwitchesOffAfterEachActivation) {
    engine::GameObject& flash = engine::GameObject::Create("Flash");
    auto& timer = flash.AddComponent<DeactivateAfterTime>();
    EXPECT_FLOAT_EQ(timer._deactivateTime, 0.1f);
    StepSeconds(0.09f, 0.01f);
    EXPECT_TRUE(flash.activeSelf());
    StepSeconds(0.03f, 0.01f);
    EXPECT_FALSE(flash.activeSelf());

    // Re-activation restarts the count from zero, wherever the last one stood.
    flash.SetActive(true);
    StepSeconds(0.09f, 0.01f);
    flash.SetActive(false);
    flash.SetActive(true);
    StepSeconds(0.09f, 0.01f);
    EXPECT_TRUE(flash.activeSelf());
    StepSeconds(0.03f, 0.01f);
    EXPECT_FALSE(flash.activeSelf());
}

// The content's shooters in a small battle: each fires projectiles of its own at the enemy it
// strikes, from its spawn node, and the projectiles carry it as their owner.
using ContentShooterTest = testing::BattlefieldTest;

TEST_F(ContentShooterTest, TheContentsShootersFireAtTheEnemyTheyStrike) {
    for (const char* kind : {"Archer", "Wizard"}) {
        // Units ignore targets beyond the enemy camera bound: it lies far behind the fight.
        engine::GameObject& bound = engine::GameObject::Create("Camera max");
        bound.transform().SetPosition({90.0f, 0.0f, 0.0f});
        engine::GameObject::Create("Enemy castle").AddComponent<EnemyCastleVisuals>().CameraMaxX =
            &bound.transform();
        Character& shooter = SpawnUnit(kind, {0.0f, 0.0f, 0.0f});
        shooter.gameObject().SetTag("Knight");
        GameModel::AddPlayerTroop(shooter.transform(), false);
        Character& enemy = SpawnUnit("UnarmedKnight", {12.0f, 0.0f, 0.0f},
                                     &engine::GameObject::Create("Gate").transform());
        GameModel::AddEnemyTroop(enemy.transform(), false);
        auto& body = enemy.gameObject().AddComponent<engine::CapsuleCollider>();
        body.center = {0.0f, 0.9f, 0.0f};
        body.height = 1.8f;
        archer* bow = shooter.GetComponent<archer>();
        ASSERT_NE(bow, nullptr) << kind;
        const int frames = StepUntil([&] { return static_cast<bool>(bow->newArrow); }, 4.0f);
        ASSERT_GT(frames, 0) << kind << " never shot";
        EXPECT_TRUE(shooter.IsAttacking()) << kind;
        Arrow* projectile = bow->newArrow->GetComponent<Arrow>();
        ASSERT_NE(projectile, nullptr) << kind;
        EXPECT_TRUE(projectile->arrowOwner.Is(&shooter.gameObject())) << kind;
        EXPECT_NE(bow->newArrow->GetComponent<engine::Rigidbody>(), nullptr) << kind;
        EXPECT_FALSE(bow->addArrowForce) << kind << ": pushed in the frame of the shot";
        // The ballistic push carries it into the enemy it was aimed at.
        engine::Ref<engine::GameObject> flying = bow->newArrow;
        StepUntil([&] { return !flying || projectile->stuck(); }, 2.0f);
        ASSERT_TRUE(flying) << kind;
        EXPECT_TRUE(projectile->stuck()) << kind << " at " << flying->transform().position().x << ","
                                         << flying->transform().position().y;
        EXPECT_EQ(flying->transform().parent(), &enemy.transform()) << kind;
        TearDown();
        SetUp();
    }
}

TEST_F(ContentShooterTest, MeleeUnitsCarryNoShooter) {
    for (const char* kind : {"GoldMiner", "UnarmedKnight", "Giant"})
        EXPECT_EQ(SpawnUnit(kind, {0.0f, 0.0f, 0.0f}).GetComponent<archer>(), nullptr) << kind;
}

}  // namespace
}  // namespace game
