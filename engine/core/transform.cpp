/*
 * Places nodes in the world from their local values and their chain of parents, and edits that
 * chain. Setters that take world values convert them into the parent's frame and store only local
 * ones, so children follow a parent that moves. Points go through the matrix cached by
 * worldMatrix(), while rotation() and lossyScale() walk up the parents on each call. The nodes'
 * memory comes from a pool of two lanes behind the class's own new and delete.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/stable_math.h"

namespace engine {
namespace {

// glm's 4 x 4 product four lanes at a time. Each lane does the same operations in the same order
// as glm's column-by-column sums (and nothing is fused into a multiply-add: the build turns
// contraction off), so the result has the same bits; it only takes far fewer instructions.
using Lanes = float __attribute__((vector_size(16)));

// Copied rather than cast, since a vec4 need not sit on the 16-byte boundary that Lanes requires.
Lanes LanesOf(const glm::vec4& column) {
    Lanes lanes;
    std::memcpy(&lanes, &column, sizeof(lanes));
    return lanes;
}

glm::mat4 Product(const glm::mat4& a, const glm::mat4& b) {
    const Lanes a0 = LanesOf(a[0]), a1 = LanesOf(a[1]), a2 = LanesOf(a[2]), a3 = LanesOf(a[3]);
    glm::mat4 result;
    for (int column = 0; column < 4; ++column) {
        const glm::vec4& c = b[column];
        const Lanes sum = a0 * c[0] + a1 * c[1] + a2 * c[2] + a3 * c[3];
        std::memcpy(&result[column], &sum, sizeof(sum));
    }
    return result;
}

template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270, while 725 gives 5. Adding
// 360 to a tiny negative can round to 360 itself; the last test turns that, and anything within
// about 0.0001 below it, into 0.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f - 1e-4f) wrapped = 0.0f;
    return wrapped;
}

// Blocks of one Transform each, carved from slabs that live for the whole run, in two lanes
// (see Transform::Placement); a freed block is the next one its lane hands out. Sanitized
// builds use the ordinary heap, so that AddressSanitizer still sees every transform's life.
class TransformPool {
public:
    using Placement = Transform::Placement;

    // Takes a freed block first, then carves the current slab, and adds a slab only when both run
    // out. A lane can forget its full slab, because those blocks come back through the free list.
    void* Allocate(Placement placement) {
        Lane& lane = _lanes[Index(placement)];
        if (lane.free) {
            Block* block = lane.free;
            lane.free = block->next;
            return block;
        }
        if (!lane.slab || lane.used == kSlabBlocks) {
            _slabs.push_back(std::make_unique<Block[]>(kSlabBlocks));
            lane.slab = _slabs.back().get();
            lane.used = 0;
            const SlabOwner owner{lane.slab, Index(placement)};
            // The heap may place a new slab below older ones, so it is inserted by address;
            // LaneOf's binary search relies on that order.
            _owners.insert(std::upper_bound(_owners.begin(), _owners.end(), owner), owner);
        }
        return &lane.slab[lane.used++];
    }
    // operator delete isn't told the placement, so the lane is found from the address. The link
    // overwrites the block's first bytes, so the transform in it must already be destroyed.
    void Free(void* memory) {
        auto* block = static_cast<Block*>(memory);
        Lane& lane = _lanes[LaneOf(block)];
        block->next = lane.free;
        lane.free = block;
    }

private:
    // Whole cache lines each, so that every transform's fields fall on the same lines.
    union alignas(64) Block {
        Block* next;
        alignas(Transform) std::byte bytes[sizeof(Transform)];
    };
    struct Lane {
        Block* slab = nullptr;   // the one being carved
        std::size_t used = 0;
        Block* free = nullptr;
    };
    // Which lane carved a slab, sorted by the slab's address.
    struct SlabOwner {
        const Block* slab;
        std::size_t lane;
        // std::less orders pointers into unrelated arrays, which a plain < does not promise.
        bool operator<(const SlabOwner& other) const { return std::less<>()(slab, other.slab); }
    };
    static constexpr std::size_t kSlabBlocks = 512;
    static std::size_t Index(Placement placement) { return placement == Placement::TopLevel ? 1 : 0; }
    // Only for blocks this pool handed out: their slab is listed, so there is an entry to step
    // back to. The comparison ignores the lane, so the 2 in the search key has no effect.
    std::size_t LaneOf(const Block* block) const {
        // The last slab starting at or before the block holds it.
        auto after = std::upper_bound(_owners.begin(), _owners.end(), SlabOwner{block, 2});
        return std::prev(after)->lane;
    }

    std::vector<std::unique_ptr<Block[]>> _slabs;
    std::vector<SlabOwner> _owners;
    Lane _lanes[2];
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

TransformPool& Pool() {
    static TransformPool* pool = new TransformPool;  // never destroyed: transforms may outlive statics
    return *pool;
}

}  // namespace

void* Transform::operator new(std::size_t size, Placement placement) {
    // operator delete repeats this test with the same size, so memory returns to the allocator it
    // came from. Change both together.
    if (!kPooled || size != sizeof(Transform)) return ::operator new(size);
    return Pool().Allocate(placement);
}

void Transform::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (!kPooled || size != sizeof(Transform)) {
        ::operator delete(memory);
        return;
    }
    Pool().Free(memory);
}

// The platform applies z, then x, then y (each about the fixed axes), so q = qy * qx * qz.
glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = stable::AngleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = stable::AngleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = stable::AngleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// With q = qy * qx * qz, column 2 is (sin y cos x, -sin x, cos y cos x), and row 1 starts with cos
// x sin z, cos x cos z. Each Atan2 cancels the shared cos x. x is taken within -90 .. 90 before
// wrapping, so (100, 0, 0) comes back as the equal turn (80, 180, 180).
glm::vec3 QuatToEuler(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));   // m[column][row]
    // Rounding can push the entry just past 1, where Asin would return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = stable::Asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Beyond about 89.2 degrees cos x is too small to divide out reliably. There only the combined
    // turn is kept: (90, 50, 20) comes back as (90, 30, 0).
    if (std::abs(sinX) < 0.9999f) {
        y = stable::Atan2(m[2][0], m[2][2]);
        z = stable::Atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        y = stable::Atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::vec3 Transform::position() const {
    return _parent ? _parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    ++_placedCount;
    // Under a parent at x = 10 with scale 2, world x = 14 is stored as 2. This inverts the
    // parent's matrix, so no scale above this node may be zero.
    localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return _parent ? _parent->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    // Solves parent * local = world for local; normalizing keeps rounding errors from building up
    // over repeated calls.
    localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = EulerToQuat(degrees); }

// Multiplies axis by axis and ignores the rotations in between, so it is only approximate for a
// node turned inside an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    return _parent ? _parent->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

const glm::mat4& Transform::worldMatrix() const {
    // Must run before the parent's stamp is read, because this call brings that stamp up to date.
    // A moved root gets a new stamp, its child then sees a mismatch, recomposes and takes a new
    // stamp too, and so on down to this node.
    const glm::mat4* parentWorld = _parent ? &_parent->worldMatrix() : nullptr;
    const std::uint64_t parentStamp = _parent ? _parent->_world.stamp : 0;
    // Compared bit for bit: -0 and 0 (or two NaNs) would compose into different matrices.
    if (_world.stamp != 0 && _world.parentStamp == parentStamp &&
        SameBits(_world.position, localPosition) && SameBits(_world.rotation, localRotation) &&
        SameBits(_world.scale, localScale))
        return _world.world;
    // Applied to a point from right to left: scale, then rotate, then move.
    const glm::mat4 local = Product(Product(glm::translate(glm::mat4(1.0f), localPosition), glm::mat4_cast(localRotation)),
                                    glm::scale(glm::mat4(1.0f), localScale));
    _world.world = parentWorld ? Product(*parentWorld, local) : local;
    _world.position = localPosition;
    _world.rotation = localRotation;
    _world.scale = localScale;
    _world.parentStamp = parentStamp;
    // Incremented before use, so the first stamp is 1 and 0 keeps meaning "never made".
    _world.stamp = ++_worldStamps;
    return _world.world;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // In Self space the delta follows the node's axes but not its scale: at a yaw of 90, (0, 0, 2)
    // moves it 2 along world x.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat turn = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // A turn multiplied on the right acts about the node's own axes, on the left about the
        // world's. The first needs no parent, so it edits the local value directly.
        localRotation = glm::normalize(localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 direction = worldTarget - position();
    // A target closer than 1e-6 gives no usable direction, so the rotation stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    direction = glm::normalize(direction);
    glm::vec3 right = glm::cross(worldUp, direction);
    if (glm::dot(right, right) < 1e-12f) {
        // Looking along the up vector: any right vector perpendicular to it will do.
        right = glm::cross(glm::vec3(0, 0, 1), direction);
        // When the direction also lies along z, the first substitute is zero too; x is then
        // perpendicular to it.
        if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(1, 0, 0), direction);
    }
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(direction, right);
    SetRotation(glm::quat_cast(glm::mat3(right, up, direction)));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf is true for the node itself, so this refuses self-parenting too. A cycle would
    // leave the walks up the parents without an end.
    if (parent && parent->IsChildOf(*this)) {
        Log("Transform.SetParent: cannot parent '" + gameObject().name() + "' under its own child");
        return;
    }
    GameObject& object = gameObject();
    // The active state and the world pose depend on the old parent, so they are read before any
    // link changes.
    const bool wasActive = object.activeInHierarchy();
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    GameObject::HierarchyChanged();
    // With worldPositionStays, SetPosition counts once more, so compare the counter for change
    // rather than reading it as a number of moves.
    ++_placedCount;  // kept local values move the object in the world
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the parent's
        // scale is 0, the world value is stored unchanged instead of dividing by zero.
        const glm::vec3 parentScale = _parent ? _parent->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    // Comes last, so that the scene is told once the links and the pose are final.
    object.scene().OnActivationChanged(object, wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

// Goes down one level per name and takes the first child that matches, without backtracking: if
// the first "Arm" has no "Hand", a second "Arm" is not tried for "Arm/Hand". An empty path gives
// nullptr.
Transform* Transform::Find(std::string_view namePath) const {
    const Transform* node = this;
    while (!namePath.empty()) {
        const size_t slash = namePath.find('/');
        const std::string_view part = namePath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : node->_children)
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        node = next;
        if (slash == std::string_view::npos) break;
        namePath.remove_prefix(slash + 1);
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

// A node without a parent reports 0, so the index doesn't tell top-level nodes apart.
int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

// Sibling order is the order of the parent's _children, so a top-level node is left alone. The
// list is edited in place: don't call this while iterating over children().
void Transform::SetAsLastSibling() {
    if (!_parent) return;
    std::erase(_parent->_children, this);
    _parent->_children.push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!_parent) return;
    std::erase(_parent->_children, this);
    _parent->_children.insert(_parent->_children.begin(), this);
}

Transform* Transform::root() {
    Transform* node = this;
    while (node->_parent) node = node->_parent;
    return node;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node; node = node->_parent)
        if (node == &ancestor) return true;
    return false;
}

}  // namespace engine
