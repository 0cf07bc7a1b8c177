// A scene with the physics world and small builders for the volumes the tests use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/scene_test.h"

namespace engine::testing {

// Notes every trigger contact its object is told about, and can act on it.
class TriggerRecorder final : public Component {
public:
    std::vector<std::string> touched;   // names of the other colliders' objects
    std::vector<Collider*> colliders;
    std::function<void(Collider&)> onEnter;

protected:
    void OnTriggerEnter(Collider& other) override {
        touched.push_back(other.gameObject().name());
        colliders.push_back(&other);
        if (onEnter) onEnter(other);
    }
};

class PhysicsTest : public SceneTest {
protected:
    static constexpr float kFixedDt = 0.02f;

    PhysicsWorld& world() { return scene().System<PhysicsWorld>(); }

    GameObject& MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
        Scene::BuildScope build(scene());   // settings in place before the collider joins, as in a template
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }

    GameObject& MakeSphere(const std::string& name, glm::vec3 position, float radius = 0.5f, bool trigger = false) {
        Scene::BuildScope build(scene());
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = trigger;
        return object;
    }

    // A trigger projectile that physics moves, without gravity unless asked.
    GameObject& MakeArrow(glm::vec3 position, bool gravity = false) {
        GameObject& arrow = MakeSphere("Arrow", position, 0.1f, true);
        auto& body = arrow.AddComponent<Rigidbody>();
        body.useGravity = gravity;
        return arrow;
    }

    // One physics step exactly (a frame as long as the fixed step).
    void FixedStep() { Step(kFixedDt); }

    static bool RayDown(float x, float z, RaycastHit& hit) {
        return Physics::Raycast(Ray{{x, 50.0f, z}, {0, -1, 0}}, hit);
    }
    static bool RayDown(float x, float z) {
        RaycastHit hit;
        return RayDown(x, z, hit);
    }
};

}  // namespace engine::testing
