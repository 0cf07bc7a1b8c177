// The procedural motion of a unit figure: reads the unit's animator (current state and its
// normalized time) once per frame after everything has moved and poses the figure's limbs.
// Running swings legs and arms and bobs the body, attacking winds the weapon arm up and
// strikes, idling breathes. It changes only the figure's own transforms; the rules of the
// game never read them.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game::art {

enum class LimbRole {
    Leg,        // swings with the stride while running
    Arm,        // swings against the legs while running, hangs while idle
    WeaponArm,  // held forward; winds up and strikes while attacking
    Tail,       // sways while running and idling (tails, spider legs: swing about `axis`)
};

class UnitMotion final : public engine::Component {
public:
    struct Limb {
        engine::Ref<engine::Transform> node;
        LimbRole role = LimbRole::Leg;
        float phase = 0.0f;              // of the stride, in turns (0.5: the opposite foot)
        glm::vec3 axis{1.0f, 0.0f, 0.0f};  // local axis the limb swings about
        float swingDegrees = 35.0f;      // largest swing of a stride
        glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Bobbing {
        engine::Ref<engine::Transform> node;
        glm::vec3 rest{0.0f};
    };

    // The unit's animator; looked up on this object at Start when not set. Without one the
    // figure keeps its rest pose.
    engine::Ref<engine::Animator> animator;
    std::vector<Limb> limbs;
    std::vector<Bobbing> bobbing;            // raised and lowered together by the stride
    engine::Ref<engine::Transform> torso;    // leans into a strike; may be absent
    float bobHeight = 0.06f;                 // world units at the top of a stride
    float strideScale = 1.0f;                // swing amplitudes are multiplied by it

    // Record a limb or a bobbing part in its current (rest) local pose.
    void AddLimb(engine::Transform& node, LimbRole role, float phase = 0.0f,
                 glm::vec3 axis = {1.0f, 0.0f, 0.0f}, float swingDegrees = 35.0f);
    void AddBobbing(engine::Transform& node);

    // The state the last pose was taken from ("Running", "Attacking", "Idle"; empty: rest).
    const std::string& posedState() const { return _posedState; }

protected:
    void Start() override;
    void LateUpdate() override;   // after the animator's Update has advanced its time

private:
    void Pose(const std::string& state, float cycle);
    void Rest();

    std::string _posedState;
    glm::quat _torsoRest{1.0f, 0.0f, 0.0f, 0.0f};
    bool _missingReported = false;
};

}  // namespace game::art
