// The procedural motion of a unit figure: reads the unit's animator (current state and its
// normalized time) once per frame after everything has moved and poses the figure's limbs.
// Running swings legs and arms and bobs the body, attacking winds the weapon arm up and
// strikes, idling breathes. It changes only the figure's own transforms; the rules of the
// game never read them.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/held_ref.h"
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

private:
    // Beside the handle it is read from: both are read every frame, drawn or not.
    engine::HeldRef<engine::Animator> _heldAnimator;

public:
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
    // After the animator's Update has advanced its time. Poses only while frames are drawn
    // (engine::Renderer::framesDrawn): a run that never draws keeps the figure as it was.
    void LateUpdate() override;

private:
    // A swing already worked out: reused while a limb keeps its angle (a leg while striking,
    // the guard arm, everything while paused), so only moving limbs cost trigonometry.
    struct CachedSwing {
        float degrees = std::numeric_limits<float>::quiet_NaN();   // equals nothing: computes
        glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 axis{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // A posed node as a raw pointer, read from its handle while engine::Object::deletedCount()
    // stays the same. Reading a handle is a memory load of its own per node, which dominated
    // posing a large battle; the pointers are read again when anything was deleted or a handle
    // was replaced.
    struct NodeCache {
        engine::Ref<engine::Transform> handle;
        engine::Transform* node = nullptr;
    };

    void Pose(const std::string& state, float cycle);
    void Rest();
    bool NodesCurrent() const;
    void ReadNodes();
    static const glm::quat& Swing(CachedSwing& cache, const glm::quat& rest, const glm::vec3& axis,
                                  float degrees);

    std::string _posedState;
    glm::quat _torsoRest{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<CachedSwing> _limbSwings;   // one per entry of `limbs`
    CachedSwing _torsoSwing;
    std::vector<NodeCache> _limbNodes;      // one per entry of `limbs`
    std::vector<NodeCache> _bobbingNodes;   // one per entry of `bobbing`
    NodeCache _torsoNode;
    std::uint64_t _nodesReadAt = 0;         // engine::Object::deletedCount() when read
    bool _nodesRead = false;
    bool _missingReported = false;
};

}  // namespace game::art
