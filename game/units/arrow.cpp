#include "game/units/arrow.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

namespace {

constexpr const char* kPlayerUnitTag = "Knight";
constexpr const char* kOpponentUnitTag = "Enemy";
constexpr const char* kEnemyCastleTag = "Enemy Castle";
constexpr const char* kGroundTag = "Battle ground";

}  // namespace

void Arrow::Start() { engine::Destroy(gameObject(), kLifetimeSeconds); }

void Arrow::OnTriggerEnter(engine::Collider& other) {
    // Once stuck the arrow rides along with what it hit: a unit carrying it past another unit
    // or over the ground must not hand it on or remove it early.
    if (_stuck) return;
    engine::GameObject& touched = other.gameObject();
    const std::string& tag = touched.tag();
    const bool sticks = tag == kPlayerUnitTag || tag == kOpponentUnitTag || tag == kEnemyCastleTag;
    if (sticks && !arrowOwner.Is(&touched)) {
        if (auto* body = GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(glm::vec3(0.0f));
            body->SetIsKinematic(true);
        } else {
            engine::Log("Arrow: no rigid body on " + gameObject().name());
        }
        transform().SetParent(&touched.transform(), true);
        _stuck = true;
    } else if (tag == kGroundTag) {
        engine::Destroy(gameObject());  // gone at the end of the frame
    }
}

}  // namespace game
