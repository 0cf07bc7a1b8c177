// The small components unit templates carry besides the behaviour: a random melee weapon, an
// animator started at a fixed speed, and a short-lived effect that removes itself.
#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "game/units/add_random_melee_weapon_templates.h"
#include "game/units/delete_particles.h"
#include "game/units/set_animator_animation_speed.h"
#include "support/scene_test.h"

namespace game {
namespace {

class UnitCompanionsTest : public engine::testing::SceneTest {
protected:
    // The prefab leaves its root turned 45 degrees about z, so a test can tell whether the
    // component clears that turn. The scale is captured by value and stays valid after Weapon has
    // returned.
    static engine::PrefabRef Weapon(const char* name, glm::vec3 scale) {
        return std::make_shared<const engine::Prefab>(name, [scale](engine::GameObject& root) {
            root.transform().localScale = scale;
            root.transform().SetEulerAngles({0.0f, 0.0f, 45.0f});
        });
    }
};

TEST_F(UnitCompanionsTest, TheDrawnWeaponBecomesAScaledUnturnedChildWhereTheComponentIs) {
    engine::GameObject& unit = engine::GameObject::Create("Knight");
    unit.transform().SetPosition({3.0f, 0.0f, 4.0f});
    unit.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine::GameObject& hand = engine::GameObject::Create("Hand", &unit.transform());
    // The offset lies under a moved and turned parent, so the hand's world position differs from
    // these numbers; a weapon placed by local values alone would miss it.
    hand.transform().localPosition = {0.5f, 1.0f, 0.0f};
    auto& weapons = hand.AddComponent<AddRandomMeleeWeaponTemplates>();
    weapons._templates = {Weapon("Sword", glm::vec3(1.0f)), Weapon("Axe", {1.0f, 2.0f, 1.0f})};
    weapons._scaleMultiplier = 1.5f;
    const glm::vec3 handAt = hand.transform().position();
    // The queued 1 decides the draw: index 1 of the two templates is the axe. Without it the
    // result would vary between runs.
    engine::Random::QueueInt(1);
    Step();
    ASSERT_EQ(hand.transform().childCount(), 1);
    engine::Transform& axe = *hand.transform().GetChild(0);
    EXPECT_EQ(axe.gameObject().name(), "Axe");
    EXPECT_NEAR(glm::distance(axe.position(), handAt), 0.0f, 1e-4f);
    // The multiplier works on the prefab's own scale and does not replace it: (1, 2, 1) times 1.5
    // gives (1.5, 3, 1.5).
    EXPECT_NEAR(glm::distance(axe.localScale, glm::vec3(1.5f, 3.0f, 1.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(axe.localEulerAngles(), glm::vec3(0.0f)), 0.0f, 1e-3f);
}

TEST_F(UnitCompanionsTest, WithoutWeaponsThereIsOneLineAndNoWeapon) {
    struct Case {
        bool emptyList;
        const char* line;
    };
    for (const Case& c :
         {Case{true, "AddRandomMeleeWeaponTemplates has no weapon templates on Hand"},
          Case{false, "AddRandomMeleeWeaponTemplates has no weapon template at 0 on Hand"}}) {
        log.Clear();
        engine::GameObject& hand = engine::GameObject::Create("Hand");
        auto& weapons = hand.AddComponent<AddRandomMeleeWeaponTemplates>();
        // A list holding one null is not empty, so it passes the empty check and the draw can only
        // give index 0, the number in the expected line.
        if (!c.emptyList) weapons._templates = {nullptr};
        Step();
        EXPECT_EQ(log.Count(c.line), 1);
        EXPECT_EQ(hand.transform().childCount(), 0);
    }
}

TEST_F(UnitCompanionsTest, TheAnimatorPlaysItsStateFromTheStartAtTheGivenSpeed) {
    engine::GameObject& windmill = engine::GameObject::Create("Windmill");
    auto& animator = windmill.AddComponent<engine::Animator>();
    animator.AddState("Still", 1.0f, true);
    animator.AddState("Spin", 2.0f, true);
    auto& starter = windmill.AddComponent<SetAnimatorAnimationSpeed>();
    starter._animator = &animator;
    starter._animationName = "Spin";
    starter._speed = 3.0f;
    Step();
    EXPECT_EQ(animator.CurrentStateName(), "Spin");
    EXPECT_FLOAT_EQ(animator.speed, 3.0f);
    StepSeconds(0.5f);
    // Half a second at speed 3 plays 1.5 seconds of a 2 second state, so 1.5 / 2 = 0.75. At speed
    // 1 it would be 0.25.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 0.03f);
}

TEST_F(UnitCompanionsTest, AnEffectGoesAfterItsLifetime) {
    engine::GameObject& puff = engine::GameObject::Create("Puff");
    puff.AddComponent<DeleteParticles>().lifetime = 0.5f;
    // The handle can still be tested once the object is gone, when a plain reference would dangle.
    engine::Ref<engine::GameObject> handle = &puff;
    StepSeconds(0.45f);
    EXPECT_TRUE(handle);
    // 0.45 + 0.1 = 0.55 seconds, just past the lifetime of 0.5.
    StepSeconds(0.1f);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace game
