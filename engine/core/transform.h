// Position, rotation and scale of a GameObject, and its place in the hierarchy. Every object
// has exactly one. The world pose is derived from the local one through the parents.
// Axes as on the platform: y up, z forward, x right (left-handed); Euler angles in degrees,
// applied z, then x, then y.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
private:
    // Before the local values, on the same cache line as the position: reading or placing the
    // world position of an object at the top of the hierarchy then touches that one line.
    Transform* _parent = nullptr;

public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    // Counts the placements through SetPosition (and so Translate and SetParent), for caches of
    // positions that must notice a move made between two frames; writes to `localPosition`
    // are not counted.
    static std::uint64_t placedCount() { return _placedCount; }
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;                 // world, degrees, each in [0, 360)
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;   // world +z of this node
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localToWorldMatrix() const { return worldMatrix(); }
    glm::mat4 worldToLocalMatrix() const;
    // The local-to-world matrix kept from the last time it was worked out, checked first against
    // this node's local values and its ancestors' (bit for bit), so it always holds the same bits
    // as composing the whole chain anew. The reference stays valid until the next call on this
    // node or one of its ancestors.
    const glm::mat4& worldMatrix() const;
    // A number that changes whenever worldMatrix() changes, unique over the run: a cache built
    // from the matrix (a draw record) refreshes when it moves. Validates the matrix first.
    std::uint64_t worldStamp() const {
        (void)worldMatrix();
        return _world.stamp;
    }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;   // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target) { LookAt(target.position()); }

    Transform* parent() const { return _parent; }
    // Keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;     // nullptr outside 0 .. childCount-1
    const std::vector<Transform*>& children() const { return _children; }
    // A child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view namePath) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;   // true for itself too

    // Transforms are read every frame by whoever draws and moves the world, so they are kept
    // side by side in slabs rather than scattered over the heap among their objects. Those of
    // objects at the top of the hierarchy (units, the ones moved every frame) get slabs of
    // their own, so that a walk over every unit reads them one after the other instead of
    // one among each unit's many parts.
    enum class Placement { Part, TopLevel };
    static void* operator new(std::size_t size) { return operator new(size, Placement::Part); }
    static void* operator new(std::size_t size, Placement placement);
    static void operator delete(void* memory, std::size_t size) noexcept;
    static void operator delete(void* memory, std::size_t size, Placement) noexcept {
        operator delete(memory, size);
    }

private:
    friend class GameObject;
    friend class Scene;

    // The world matrix and what it was made from. Stamps come from one counter for the whole run,
    // so a parent's stamp names both the parent and its version: a new parent (or none) never
    // matches the old one's. `stamp` 0: never made.
    struct WorldCache {
        std::uint64_t stamp = 0;
        std::uint64_t parentStamp = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::mat4 world{1.0f};
    };

    static inline std::uint64_t _placedCount = 0;
    static inline std::uint64_t _worldStamps = 0;
    // Right after the local values, so that checking and reading the world matrix touches as
    // few cache lines as possible.
    mutable WorldCache _world;
    std::vector<Transform*> _children;
};

// Euler angles (degrees, platform order z-x-y) to and from quaternions.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace engine
