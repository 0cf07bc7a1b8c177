/*
 * Brings trigger volumes into contact with other volumes and reads what the TriggerRecorders on
 * both objects were told. A contact is reported once to each side when it begins, and again only
 * after the pair has been apart or one of them was out of play. Contacts are found in physics
 * steps and the callbacks run after them, so the later tests let callbacks reparent, deactivate,
 * destroy or throw while further calls are still due. Most flight tests start from Fire() and then
 * run enough steps for the arrow to pass the unit.
 */
#include "engine/physics/physics_world.h"

#include <memory>
#include <stdexcept>

#include "physics_fixture.h"

namespace engine {
namespace {

using testing::TriggerRecorder;

class TriggerTest : public testing::PhysicsTest {
protected:
    // An arrow at x = -3 flying along +x at 10 units/s towards a unit box at the origin.
    struct Shot {
        // Plain pointers, good only while the objects live. A test that destroys them must not
        // read the recorders afterwards.
        GameObject* arrow;
        GameObject* unit;
        TriggerRecorder* arrowLog;
        TriggerRecorder* unitLog;
    };
    // The arrow covers 10 * 0.02 = 0.2 per step. With a radius of 0.1 it touches the box at x =
    // -0.6, after about 12 steps; 40 steps take it 8 units, to x = 5, well clear of the far side.
    Shot Fire() {
        GameObject& unit = MakeBox("Unit", {0, 0, 0});
        GameObject& arrow = MakeArrow({-3, 0, 0});
        arrow.GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});
        return {&arrow, &unit, &arrow.AddComponent<TriggerRecorder>(), &unit.AddComponent<TriggerRecorder>()};
    }
};

TEST_F(TriggerTest, BothObjectsHearOfANewContactOnce) {
    Shot shot = Fire();
    StepFrames(40, kFixedDt);   // flies through the unit and beyond
    ASSERT_EQ(shot.arrowLog->touched.size(), 1u);
    EXPECT_EQ(shot.arrowLog->colliders[0], shot.unit->GetComponent<BoxCollider>());
    ASSERT_EQ(shot.unitLog->touched.size(), 1u);
    EXPECT_EQ(shot.unitLog->colliders[0], shot.arrow->GetComponent<SphereCollider>());
}

TEST_F(TriggerTest, TouchingAgainAfterSeparatingIsANewContact) {
    Shot shot = Fire();
    StepFrames(40, kFixedDt);
    // Sends the arrow back from about x = 5 through the unit to its start, so the pair meets a
    // second time.
    shot.arrow->GetComponent<Rigidbody>()->SetVelocity({-10, 0, 0});
    StepFrames(40, kFixedDt);
    EXPECT_EQ(shot.arrowLog->touched.size(), 2u);
    EXPECT_EQ(shot.unitLog->touched.size(), 2u);
}

TEST_F(TriggerTest, ReenablingWhileOverlappingIsANewContact) {
    GameObject& zone = MakeSphere("Zone", {0, 0, 0}, 2.0f, true);
    auto& zoneLog = zone.AddComponent<TriggerRecorder>();
    GameObject& unit = MakeBox("Unit", {1, 0, 0});
    StepFrames(5, kFixedDt);
    EXPECT_EQ(zoneLog.touched.size(), 1u) << "static trigger and static collider meet too";
    unit.SetActive(false);
    // One step runs while the unit is out of play, which ends the contact. Its return counts as a
    // new one although neither object has moved.
    FixedStep();
    unit.SetActive(true);
    StepFrames(5, kFixedDt);
    EXPECT_EQ(zoneLog.touched.size(), 2u);
}

TEST_F(TriggerTest, SolidsAloneRaiseNoTriggerCalls) {
    GameObject& a = MakeBox("A", {0, 0, 0});
    auto& aLog = a.AddComponent<TriggerRecorder>();
    GameObject& b = GameObject::Create("B");
    b.AddComponent<SphereCollider>();
    auto& body = b.AddComponent<Rigidbody>();
    // Keeps B from falling away from A, which it overlaps from the start. Neither is a trigger, so
    // even a lasting overlap must stay silent.
    body.useGravity = false;
    auto& bLog = b.AddComponent<TriggerRecorder>();
    StepFrames(10, kFixedDt);
    EXPECT_TRUE(aLog.touched.empty());
    EXPECT_TRUE(bLog.touched.empty());
}

TEST_F(TriggerTest, TwoTriggersEachHearOfTheOther) {
    auto& first = MakeSphere("First", {0, 0, 0}, 1.0f, true).AddComponent<TriggerRecorder>();
    auto& second = MakeSphere("Second", {1, 0, 0}, 1.0f, true).AddComponent<TriggerRecorder>();
    StepFrames(5, kFixedDt);
    EXPECT_EQ(first.touched, std::vector<std::string>{"Second"});
    EXPECT_EQ(second.touched, std::vector<std::string>{"First"});
}

TEST_F(TriggerTest, CallbacksRunAfterTheStepsInCreationOrder) {
    MakeBox("Wall", {0, 0, 0}, {1, 10, 10});
    std::vector<std::string> order;
    float z = -3.0f;
    // Names out of alphabetical order tell creation order from sorting by name. The sensors stand
    // at z = -1, 1 and 3 with radius 0.5: all within the wall, which spans -5 to 5, and clear of
    // each other, so one step yields exactly three contacts.
    for (const char* name : {"B", "A", "C"}) {
        GameObject& sensor = MakeSphere(name, {0, 0, z += 2.0f}, 0.5f, true);
        sensor.AddComponent<TriggerRecorder>().onEnter = [&order, name](Collider&) { order.push_back(name); };
    }
    FixedStep();
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(TriggerTest, ArrowSticksIntoWhatItHitsAndMovesWithIt) {
    Shot shot = Fire();
    shot.arrowLog->onEnter = [&](Collider& other) {
        auto* body = shot.arrow->GetComponent<Rigidbody>();
        body->SetVelocity(glm::vec3(0.0f));
        // A kinematic body is left to its transform, so the arrow can follow its new parent
        // instead of being moved by the simulation.
        body->SetIsKinematic(true);
        shot.arrow->transform().SetParent(&other.transform());
    };
    StepFrames(40, kFixedDt);
    ASSERT_EQ(shot.arrow->transform().parent(), &shot.unit->transform());
    const glm::vec3 stuckAt = shot.arrow->transform().position();
    EXPECT_LT(stuckAt.x, 0.0f) << "stopped at the unit's face, not flown through";
    // Moves only the parent. The arrow must shift by the same 20 along z, and since the two still
    // overlap, no second contact may be reported.
    shot.unit->transform().SetPosition({0, 0, 20});
    StepFrames(5, kFixedDt);
    EXPECT_NEAR(glm::distance(shot.arrow->transform().position(), stuckAt + glm::vec3(0, 0, 20)), 0.0f, 1e-4f);
    EXPECT_EQ(shot.arrowLog->touched.size(), 1u) << "staying stuck is not a new contact";
}

TEST_F(TriggerTest, CallbacksMayDestroyEitherObject) {
    Shot shot = Fire();
    shot.arrowLog->onEnter = [&](Collider& other) {
        Destroy(other.gameObject());
        Destroy(*shot.arrow);
    };
    // Counted in a local because the unit's recorder is destroyed with the unit before the check.
    // The unit still hears of the contact since Destroy() waits for the end of the frame.
    int unitHeard = 0;
    shot.unitLog->onEnter = [&](Collider&) { ++unitHeard; };
    StepFrames(40, kFixedDt);
    EXPECT_EQ(unitHeard, 1) << "the touched object still hears of it in that frame";
    EXPECT_EQ(world().colliderCount(), 0);
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_TRUE(scene().Objects().empty());
}

TEST_F(TriggerTest, CallbackMayDeactivateTheOtherObject) {
    Shot shot = Fire();
    // Unlike Destroy(), deactivation works at once. The arrow is told first, so the unit is
    // already inactive when its own turn comes; the one collider left in the world is the arrow's.
    shot.arrowLog->onEnter = [&](Collider& other) { other.gameObject().SetActive(false); };
    StepFrames(40, kFixedDt);
    EXPECT_EQ(shot.arrowLog->touched.size(), 1u);
    EXPECT_TRUE(shot.unitLog->touched.empty()) << "inactive objects hear nothing";
    EXPECT_EQ(world().colliderCount(), 1);
}

TEST_F(TriggerTest, ManyArrowsDestroyingEachOtherInOneFrame) {
    // Every arrow that hits the wall destroys itself and every other arrow still alive.
    MakeBox("Wall", {0, 0, 0}, {1, 10, 10});
    // A Ref tests false once its object is gone, which the last loop relies on; a plain pointer
    // could not tell. The callbacks capture the vector by reference and run only after the loop
    // has filled it.
    std::vector<Ref<GameObject>> arrows;
    for (int i = 0; i < 20; ++i) {
        GameObject& arrow = MakeArrow({-1, 0.2f * i - 2.0f, 0});
        arrows.emplace_back(arrow);
        arrow.AddComponent<TriggerRecorder>().onEnter = [&arrows](Collider&) {
            for (auto& a : arrows)
                if (a) {
                    // Takes the arrow out of play immediately, while Destroy() alone would leave
                    // it active until the frame ends. This also hits the arrow whose callback is
                    // running.
                    a->SetActive(false);
                    Destroy(*a);
                }
        };
        // The arrows share one x and one speed, so they arrive at the wall in the same step and
        // their calls are due together when the first one starts destroying.
        arrow.GetComponent<Rigidbody>()->SetVelocity({20, 0, 0});
    }
    StepFrames(20, kFixedDt);
    for (auto& a : arrows) EXPECT_FALSE(a);
    EXPECT_EQ(world().bodyCount(), 0);
}

TEST_F(TriggerTest, AThrowingCallbackEndsOnlyItself) {
    Shot shot = Fire();
    shot.arrowLog->onEnter = [](Collider&) { throw std::runtime_error("bad arrow"); };
    // A second recorder on the same object: the exception from the first must cost neither this
    // one nor the unit its call.
    auto& second = shot.arrow->AddComponent<TriggerRecorder>();
    StepFrames(40, kFixedDt);
    EXPECT_EQ(log.Count("Exception in OnTriggerEnter of 'Arrow': bad arrow"), 1);
    EXPECT_EQ(second.touched.size(), 1u);
    EXPECT_EQ(shot.unitLog->touched.size(), 1u);
}

TEST_F(TriggerTest, PausedGameRaisesNoContacts) {
    Shot shot = Fire();
    shot.arrow->transform().SetPosition({0, 0, 0});
    // At scale 0 frames pass without a physics step, so the arrow already placed inside the unit
    // goes unnoticed. The scale is global and must be back at 1 before FixedStep(), which would
    // otherwise not step either.
    Time::timeScale = 0.0f;
    StepFrames(10);
    EXPECT_TRUE(shot.arrowLog->touched.empty());
    Time::timeScale = 1.0f;
    FixedStep();
    EXPECT_EQ(shot.arrowLog->touched.size(), 1u);
}

TEST_F(TriggerTest, SceneTeardownWithEverythingInPlay) {
    auto battle = std::make_unique<Scene>("Battle");
    // New objects go to the active scene, so this must come before the loop that fills it.
    Scene::SetActive(battle.get());
    for (int i = 0; i < 10; ++i) {
        GameObject& unit = MakeBox("Unit", {float(i), 0, 0});
        // Gives the teardown parented bodies under gravity and overlapping triggers, so contacts
        // exist and objects depend on each other when the scene goes.
        MakeArrow({float(i), 0, 0}, true).transform().SetParent(&unit.transform());
        MakeSphere("Zone", {float(i), 0, 0}, 1.0f, true);
    }
    StepFrames(3, kFixedDt);
    EXPECT_GT(battle->FindSystem<PhysicsWorld>()->colliderCount(), 0);
    battle.reset();   // destroys objects, then the world; ASan checks nothing is left
    // Nothing here resets the active scene by hand; the destroyed scene must clear that pointer
    // itself or it would dangle.
    EXPECT_EQ(Scene::Active(), nullptr);
}

}  // namespace
}  // namespace engine
