#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Bullet keeps contact points a little apart from the surfaces; a pair counts as touching only
// when some point is at or inside the surface.
constexpr float kTouchDistance = 0.0f;
constexpr float kMinExtent = 1e-4f;        // world units; thinner volumes are clamped to this
constexpr float kDefaultMargin = 0.04f;    // Bullet's convex margin, shrunk for small boxes
constexpr float kMinMass = 1e-4f;          // kilograms
constexpr float kPoseTolerance = 1e-5f;    // world units; smaller moves do not re-sync
constexpr float kRotationTolerance = 1e-7f;
// Marching units move a few centimetres per step. The broadphase keeps each volume's bounds
// stretched ahead of its motion by this many half extents, so a walking unit is re-sorted
// into the tree (and checked against its neighbours) every few steps instead of every step.
constexpr float kBoundsPrediction = 2.0f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

bool Finite(float f) { return std::isfinite(f); }
bool Finite(const glm::vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

bool SamePose(const glm::vec3& p0, const glm::quat& r0, const glm::vec3& p1, const glm::quat& r1) {
    const glm::vec3 d = p0 - p1;
    if (glm::dot(d, d) > kPoseTolerance * kPoseTolerance) return false;
    return std::abs(glm::dot(r0, r1)) >= 1.0f - kRotationTolerance;
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
           a.direction == b.direction;
}

// One collider as last built into Bullet: its volume, offset and the object's scale then.
struct Part {
    Collider* collider = nullptr;
    ColliderShape shape;
    glm::vec3 center{0.0f};
    glm::vec3 scale{1.0f};
    bool trigger = false;
};

// One Bullet object: a collider of its own (static, following its transform), or a rigid body
// with the colliders on its object as the children of one compound shape.
struct Entry {
    GameObject* object = nullptr;
    Transform* transform = nullptr;              // the object's, read every step
    Rigidbody* body = nullptr;
    std::vector<Part> parts;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> bullet;   // a btRigidBody when `body` is set
    glm::vec3 position{0.0f};                    // the pose last given to or taken from Bullet
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float builtMass = 0.0f;
    bool dynamic = false;
    bool anyTrigger = false;
    bool allTrigger = false;
    // A solid volume that physics does not move: Bullet leaves its bounds alone and this
    // world refreshes them only when the volume moved or changed (see RefreshBounds), and
    // only while something can meet it (see SyncRestingVolumes).
    bool resting = false;
    bool meetsResting = false;                   // counted in Impl::meetingResting
    size_t index = 0;                            // place in Impl::entries
};

using PairKey = std::pair<const Collider*, const Collider*>;

PairKey KeyOf(const Collider* a, const Collider* b) {
    return std::less<const Collider*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
}

struct TriggerContact {
    Ref<Collider> trigger;   // the trigger of the pair (the earlier object when both are)
    Ref<Collider> other;
    long triggerOrder = 0;   // creation indexes: callbacks run in a replayable order
    long otherOrder = 0;
};

// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms, laid
// out and linked when the world is made: megabytes written for every battle, though a battle
// has few volumes touching at once. Beyond the pools Bullet takes memory from the heap, so a
// crowded moment only allocates; where a manifold lives changes nothing of the simulation.
btDefaultCollisionConstructionInfo SmallPools() {
    constexpr int kPoolSize = 256;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Scene& owner) : scene(owner) {
        // Most colliders are unit volumes moved by navigation or castle pieces that never
        // move; only bodies and triggers get their bounds refreshed by Bullet every step.
        world.setForceUpdateAllAabbs(false);
        broadphase.setVelocityPrediction(kBoundsPrediction);
    }
    ~Impl() {
        for (auto& entry : entries) RemoveFromWorld(*entry);
        entries.clear();
    }

    Scene& scene;
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const Collider*, Entry*> byCollider;
    std::unordered_map<const Rigidbody*, Entry*> byBody;
    std::set<PairKey> touching;                // trigger pairs in contact after the last step
    std::vector<TriggerContact> pending;       // begun during this frame's steps
    bool restingUnsynced = false;              // steps skipped the resting volumes since
    int meetingResting = 0;                    // entries with meetsResting set

    // --- building -------------------------------------------------------------------------

    // Reads a collider's settings; an unusable size is one log line per collider, then made
    // usable (absolute values, defaults for non-finite numbers).
    Part MakePart(Collider& collider) {
        Part part;
        part.collider = &collider;
        part.shape = collider.shape();
        part.center = collider.center;
        part.scale = collider.transform().lossyScale();
        part.trigger = collider.isTrigger;
        ColliderShape& s = part.shape;
        const bool usable = Finite(s.size) && Finite(s.radius) && Finite(s.height) &&
                            s.size.x >= 0 && s.size.y >= 0 && s.size.z >= 0 && s.radius >= 0 &&
                            s.height >= 0 && s.direction >= 0 && s.direction <= 2 &&
                            Finite(part.center) && Finite(part.scale);
        if (!usable) {
            if (!collider._badShapeReported) {
                collider._badShapeReported = true;
                Log("Collider: unusable size, offset or scale on '" + collider.gameObject().name() +
                    "', using a corrected volume");
            }
            for (int i = 0; i < 3; ++i) s.size[i] = Finite(s.size[i]) ? std::abs(s.size[i]) : 1.0f;
            s.radius = Finite(s.radius) ? std::abs(s.radius) : 0.5f;
            s.height = Finite(s.height) ? std::abs(s.height) : 2.0f;
            if (s.direction < 0 || s.direction > 2) s.direction = 1;
            if (!Finite(part.center)) part.center = glm::vec3(0.0f);
            if (!Finite(part.scale)) part.scale = glm::vec3(1.0f);
        }
        return part;
    }

    static std::unique_ptr<btCollisionShape> BuildShape(const Part& part) {
        const glm::vec3 scale = glm::abs(part.scale);
        const ColliderShape& s = part.shape;
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                const glm::vec3 half = glm::max(s.size * 0.5f * scale, glm::vec3(kMinExtent));
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                box->setMargin(std::min(kDefaultMargin, std::min({half.x, half.y, half.z}) * 0.5f));
                return box;
            }
            case ColliderShape::Kind::Sphere: {
                const float r = std::max(s.radius * std::max({scale.x, scale.y, scale.z}), kMinExtent);
                return std::make_unique<btSphereShape>(r);
            }
            case ColliderShape::Kind::Capsule: {
                const int axis = s.direction;
                const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
                const float r = std::max(s.radius * across, kMinExtent);
                const float length = std::max(s.height * scale[axis], 2.0f * r);
                const float cylinder = length - 2.0f * r;
                if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
                if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
                return std::make_unique<btCapsuleShape>(r, cylinder);
            }
        }
        return std::make_unique<btSphereShape>(kMinExtent);
    }

    btTransform PoseOf(const Entry& entry) const {
        return btTransform(ToBt(entry.rotation), ToBt(entry.position));
    }

    void RemoveFromWorld(Entry& entry) {
        if (entry.meetsResting) --meetingResting;
        entry.meetsResting = false;
        if (!entry.bullet) return;
        if (entry.body) {
            world.removeRigidBody(static_cast<btRigidBody*>(entry.bullet.get()));
        } else {
            world.removeCollisionObject(entry.bullet.get());
        }
    }

    // (Re)creates the Bullet object of an entry from its parts, at the entry's pose. Bullet
    // objects are recreated rather than edited so that no cached pair or algorithm outlives
    // the shape it was made for.
    void Rebuild(Entry& entry) {
        if (entry.bullet) {
            const btTransform& pose = entry.bullet->getWorldTransform();
            if (entry.dynamic) {
                entry.position = ToGlm(pose.getOrigin());
                entry.rotation = ToGlm(pose.getRotation());
            }
            RemoveFromWorld(entry);
            entry.bullet.reset();
        }
        entry.shape.reset();
        entry.childShapes.clear();

        entry.anyTrigger = false;
        entry.allTrigger = !entry.parts.empty();
        for (const Part& part : entry.parts) {
            entry.anyTrigger = entry.anyTrigger || part.trigger;
            entry.allTrigger = entry.allTrigger && part.trigger;
        }
        entry.dynamic = entry.body && !entry.body->_isKinematic;
        entry.resting = false;

        if (entry.parts.empty()) {
            entry.shape = std::make_unique<btSphereShape>(kMinExtent);   // a body that touches nothing
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(entry.parts.size()));
            for (const Part& part : entry.parts) {
                entry.childShapes.push_back(BuildShape(part));
                btTransform local;
                local.setIdentity();
                local.setOrigin(ToBt(part.center * part.scale));
                compound->addChildShape(local, entry.childShapes.back().get());
            }
            entry.shape = std::move(compound);
        }

        int group = 0;
        int mask = 0;
        if (!entry.parts.empty()) {
            if (entry.dynamic) {
                group = entry.allTrigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::DefaultFilter;
                mask = btBroadphaseProxy::AllFilter;
            } else if (entry.allTrigger) {
                group = btBroadphaseProxy::SensorTrigger;
                mask = btBroadphaseProxy::AllFilter;
            } else {
                // Solid volumes that physics does not move never need to meet each other.
                group = btBroadphaseProxy::StaticFilter;
                mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
            }
        }

        if (entry.body) {
            float mass = 0.0f;
            btVector3 inertia(0, 0, 0);
            if (entry.dynamic) {
                mass = MassOf(*entry.body);
                entry.shape->calculateLocalInertia(mass, inertia);
            }
            entry.builtMass = mass;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry.shape.get(), inertia);
            info.m_startWorldTransform = PoseOf(entry);
            info.m_friction = 0.6f;
            auto rigid = std::make_unique<btRigidBody>(info);
            int flags = rigid->getCollisionFlags();
            if (!entry.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (entry.allTrigger || entry.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            rigid->setCollisionFlags(flags);
            rigid->setActivationState(DISABLE_DEACTIVATION);
            rigid->setUserPointer(&entry);
            world.addRigidBody(rigid.get(), group, mask);
            CountMeeting(entry);
            entry.bullet = std::move(rigid);
        } else {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(entry.shape.get());
            object->setWorldTransform(PoseOf(entry));
            object->setInterpolationWorldTransform(PoseOf(entry));
            int flags = object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
            if (entry.allTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            object->setCollisionFlags(flags);
            // Solid static volumes rest (Bullet skips their bounds); triggers stay awake so
            // that they meet resting volumes too.
            entry.resting = !entry.anyTrigger && !entry.parts.empty();
            object->setActivationState(entry.resting ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
            object->setUserPointer(&entry);
            world.addCollisionObject(object.get(), group, mask);
            CountMeeting(entry);
            entry.bullet = std::move(object);
            RefreshBounds(entry);
        }
    }

    // The bounds Bullet would give the volume in its own per-step pass (contact margin included).
    void RefreshBounds(Entry& entry) {
        if (entry.bullet && entry.bullet->getBroadphaseHandle()) world.updateSingleAabb(entry.bullet.get());
    }

    // Resting volumes only matter to Bullet when something can meet them: a body or trigger in
    // the world, or a ray. While there is none, steps leave them alone, and they are brought
    // up to date here, before the first step that has one and before every ray, so Bullet is
    // current whenever it is asked. (Moving a thousand unit volumes in Bullet every step is
    // the dearest part of a step, and most battles have nothing in flight most of the time.)
    void SyncRestingVolumes() {
        if (!restingUnsynced) return;
        restingUnsynced = false;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->resting) SyncIn(*entries[i]);
    }

    // Entries that can touch resting volumes: rigid bodies and triggers with a volume.
    void CountMeeting(Entry& entry) {
        entry.meetsResting = !entry.resting && !entry.parts.empty();
        if (entry.meetsResting) ++meetingResting;
    }

    float MassOf(Rigidbody& body) {
        if (Finite(body.mass) && body.mass >= kMinMass) return body.mass;
        if (!body._badMassReported) {
            body._badMassReported = true;
            Log("Rigidbody: mass too small or not a number on '" + body.gameObject().name() +
                "', using " + std::to_string(kMinMass));
        }
        return kMinMass;
    }

    Entry& NewEntry(GameObject& object) {
        auto entry = std::make_unique<Entry>();
        entry->object = &object;
        entry->transform = &object.transform();
        entry->index = entries.size();
        entries.push_back(std::move(entry));
        return *entries.back();
    }

    void DestroyEntry(Entry& entry) {
        RemoveFromWorld(entry);
        const size_t index = entry.index;
        if (index + 1 != entries.size()) {
            std::swap(entries[index], entries.back());
            entries[index]->index = index;
        }
        entries.pop_back();   // deletes `entry`
    }

    void ForgetContacts(const Collider* collider) {
        std::erase_if(touching, [&](const PairKey& key) { return key.first == collider || key.second == collider; });
    }

    // --- stepping -------------------------------------------------------------------------

    // Brings an entry up to date with its components and transform before a step.
    void SyncIn(Entry& entry) {
        bool reshape = false;
        for (Part& part : entry.parts) {
            Collider& c = *part.collider;
            if (!SameShape(part.shape, c.shape()) || part.center != c.center || part.trigger != c.isTrigger ||
                part.scale != c.transform().lossyScale()) {
                part = MakePart(c);
                reshape = true;
            }
        }
        Transform& transform = *entry.transform;
        const glm::vec3 position = transform.position();
        const glm::quat rotation = transform.rotation();
        const bool moved = !SamePose(position, rotation, entry.position, entry.rotation);
        if (moved) {
            // Static colliders and kinematic bodies follow their transform; a simulated body
            // whose transform was moved by hand is teleported there.
            entry.position = position;
            entry.rotation = rotation;
            if (entry.bullet) {
                entry.bullet->setWorldTransform(PoseOf(entry));
                entry.bullet->setInterpolationWorldTransform(PoseOf(entry));
                if (entry.resting && !reshape) RefreshBounds(entry);
            }
        }
        if (reshape) Rebuild(entry);   // a simulated body keeps the pose it has in Bullet
        if (!entry.body) return;
        Rigidbody& body = *entry.body;
        auto* rigid = static_cast<btRigidBody*>(entry.bullet.get());
        if (!entry.dynamic) return;
        const float mass = MassOf(body);
        if (mass != entry.builtMass) {
            btVector3 inertia(0, 0, 0);
            entry.shape->calculateLocalInertia(mass, inertia);
            rigid->setMassProps(mass, inertia);
            rigid->updateInertiaTensor();
            entry.builtMass = mass;
        }
        rigid->setGravity(body.useGravity ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
        const float drag = Finite(body.drag) ? std::clamp(body.drag, 0.0f, 1.0f) : 0.0f;
        rigid->setDamping(drag, 0.0f);
        rigid->setLinearVelocity(ToBt(body._velocity));
        if (body._pendingForce != glm::vec3(0.0f)) {
            rigid->applyCentralForce(ToBt(body._pendingForce));
            body._pendingForce = glm::vec3(0.0f);
        }
    }

    // Writes a simulated body's pose and velocity back after a step.
    void SyncOut(Entry& entry) {
        if (!entry.dynamic || !entry.bullet) return;
        auto* rigid = static_cast<btRigidBody*>(entry.bullet.get());
        const btTransform& pose = rigid->getWorldTransform();
        Transform& transform = entry.object->transform();
        transform.SetPosition(ToGlm(pose.getOrigin()));
        transform.SetRotation(ToGlm(pose.getRotation()));
        entry.position = transform.position();
        entry.rotation = transform.rotation();
        entry.body->_velocity = ToGlm(rigid->getLinearVelocity());
    }

    static const Part* PartAt(const Entry& entry, int index) {
        if (entry.parts.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(entry.parts.size())) index = 0;
        return &entry.parts[static_cast<size_t>(index)];
    }

    void CollectContacts() {
        std::set<PairKey> now;
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            auto* a = static_cast<Entry*>(manifold->getBody0()->getUserPointer());
            auto* b = static_cast<Entry*>(manifold->getBody1()->getUserPointer());
            if (!a || !b || (!a->anyTrigger && !b->anyTrigger)) continue;
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() > kTouchDistance) continue;
                const Part* partA = PartAt(*a, point.m_index0);
                const Part* partB = PartAt(*b, point.m_index1);
                if (!partA || !partB || (!partA->trigger && !partB->trigger)) continue;
                const PairKey key = KeyOf(partA->collider, partB->collider);
                if (!now.insert(key).second || touching.count(key)) continue;
                Collider* first = partA->collider;
                Collider* second = partB->collider;
                const long orderA = first->gameObject().creationIndex();
                const long orderB = second->gameObject().creationIndex();
                const bool firstLeads = partA->trigger && (!partB->trigger || orderA <= orderB);
                if (!firstLeads) std::swap(first, second);
                pending.push_back({Ref<Collider>(first), Ref<Collider>(second),
                                   first->gameObject().creationIndex(), second->gameObject().creationIndex()});
            }
        }
        touching = std::move(now);
    }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : _impl(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (they should not) must not call back into it.
    for (auto& [collider, entry] : _impl->byCollider) const_cast<Collider*>(collider)->_world = nullptr;
    for (auto& [body, entry] : _impl->byBody) const_cast<Rigidbody*>(body)->_world = nullptr;
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(_impl->byCollider.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(_impl->byBody.size()); }

void PhysicsWorld::Add(Collider& collider) {
    if (collider._world) return;
    collider._world = this;
    Impl& impl = *_impl;
    Rigidbody* body = collider.gameObject().GetComponent<Rigidbody>();
    auto bodyIt = body ? impl.byBody.find(body) : impl.byBody.end();
    Entry* entry = nullptr;
    if (bodyIt != impl.byBody.end()) {
        entry = bodyIt->second;
    } else {
        entry = &impl.NewEntry(collider.gameObject());
        entry->position = collider.transform().position();
        entry->rotation = collider.transform().rotation();
    }
    entry->parts.push_back(impl.MakePart(collider));
    impl.byCollider[&collider] = entry;
    impl.Rebuild(*entry);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider._world != this) return;
    collider._world = nullptr;
    Impl& impl = *_impl;
    impl.ForgetContacts(&collider);
    auto it = impl.byCollider.find(&collider);
    if (it == impl.byCollider.end()) return;
    Entry& entry = *it->second;
    impl.byCollider.erase(it);
    std::erase_if(entry.parts, [&](const Part& part) { return part.collider == &collider; });
    if (entry.body) {
        impl.Rebuild(entry);
    } else {
        impl.DestroyEntry(entry);
    }
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body._world) return;
    body._world = this;
    Impl& impl = *_impl;
    GameObject& object = body.gameObject();
    Entry& entry = impl.NewEntry(object);
    entry.body = &body;
    entry.position = object.transform().position();
    entry.rotation = object.transform().rotation();
    impl.byBody[&body] = &entry;
    // The object's colliders stop standing alone and become the body's volume.
    for (Collider* collider : object.GetComponents<Collider>()) {
        auto it = impl.byCollider.find(collider);
        if (it == impl.byCollider.end() || it->second == &entry) continue;
        Entry& solo = *it->second;
        std::erase_if(solo.parts, [&](const Part& part) { return part.collider == collider; });
        if (solo.parts.empty()) impl.DestroyEntry(solo);
        else impl.Rebuild(solo);
        entry.parts.push_back(impl.MakePart(*collider));
        impl.byCollider[collider] = &entry;
    }
    impl.Rebuild(entry);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body._world != this) return;
    body._world = nullptr;
    Impl& impl = *_impl;
    auto it = impl.byBody.find(&body);
    if (it == impl.byBody.end()) return;
    Entry& entry = *it->second;
    impl.byBody.erase(it);
    if (entry.dynamic && entry.bullet) {
        const btTransform& pose = entry.bullet->getWorldTransform();
        entry.position = ToGlm(pose.getOrigin());
        entry.rotation = ToGlm(pose.getRotation());
    }
    // Its colliders stay, now standing alone at the body's last pose. No transform is read
    // here: this also runs while the object is being torn down.
    for (Part& part : entry.parts) {
        Entry& solo = impl.NewEntry(*entry.object);
        solo.position = entry.position;
        solo.rotation = entry.rotation;
        solo.parts.push_back(part);
        impl.byCollider[part.collider] = &solo;
        impl.Rebuild(solo);
    }
    impl.DestroyEntry(entry);
}

void PhysicsWorld::KinematicChanged(Rigidbody& body) {
    auto it = _impl->byBody.find(&body);
    if (it != _impl->byBody.end()) _impl->Rebuild(*it->second);
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    if (!(fixedDeltaTime > 0.0f)) return;
    Impl& impl = *_impl;
    impl.world.setGravity(ToBt(Physics::gravity));
    // With nothing about that can meet them, resting volumes wait (see SyncRestingVolumes).
    const bool quiet = impl.meetingResting == 0;
    for (auto& entry : impl.entries)
        if (!quiet || !entry->resting) impl.SyncIn(*entry);
    impl.restingUnsynced = quiet;
    impl.world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    for (auto& entry : impl.entries) impl.SyncOut(*entry);
    impl.CollectContacts();
}

void PhysicsWorld::AfterFixedSteps() {
    std::vector<TriggerContact> contacts;
    contacts.swap(_impl->pending);
    std::stable_sort(contacts.begin(), contacts.end(), [](const TriggerContact& a, const TriggerContact& b) {
        return a.triggerOrder != b.triggerOrder ? a.triggerOrder < b.triggerOrder : a.otherOrder < b.otherOrder;
    });
    // Each object's components are read just before they are called: earlier callbacks may
    // have added, destroyed or deactivated anything. Destroyed objects stay until the end of
    // the frame, so the colliders handed over remain valid throughout.
    auto deliver = [](Collider& receiver, Collider& other) {
        GameObject& object = receiver.gameObject();
        if (!object.activeInHierarchy()) return;
        std::vector<Ref<Component>> targets;
        const auto& components = object.components();
        for (size_t i = 1; i < components.size(); ++i) targets.emplace_back(components[i].get());   // 0: Transform
        for (const Ref<Component>& target : targets) {
            Component* component = target.get();
            if (!component || !object.activeInHierarchy()) continue;
            GuardedCall("OnTriggerEnter", object.name(), [&] { component->OnTriggerEnter(other); });
        }
    };
    for (const TriggerContact& contact : contacts) {
        Collider* trigger = contact.trigger.get();
        Collider* other = contact.other.get();
        if (!trigger || !other) continue;
        deliver(*trigger, *other);
        deliver(*other, *trigger);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const {
    hit = RaycastHit{};
    const float length = glm::length(ray.direction);
    if (!Finite(ray.origin) || !Finite(ray.direction) || !(length > 1e-12f) || std::isnan(maxDistance)) {
        Log("Physics.Raycast: unusable ray, nothing hit");
        return false;
    }
    if (!(maxDistance > 0.0f)) return false;
    _impl->SyncRestingVolumes();   // volumes moved since the last step that met something
    const float distance = std::min(maxDistance, Physics::kMaxRayDistance);
    const glm::vec3 direction = ray.direction / length;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + direction * distance);

    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
        Closest(const btVector3& a, const btVector3& b, int mask) : ClosestRayResultCallback(a, b), layers(mask) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            auto* entry = static_cast<const Entry*>(object->getUserPointer());
            if (!entry || entry->parts.empty() || entry->allTrigger) return false;
            const int layer = entry->object->layer;
            return layer >= 0 && layer < 32 && ((layers >> layer) & 1) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            auto* entry = static_cast<const Entry*>(result.m_collisionObject->getUserPointer());
            // For a compound shape Bullet reports the child's index as the triangle index.
            const int index = entry->parts.size() > 1 && result.m_localShapeInfo
                                  ? result.m_localShapeInfo->m_triangleIndex : 0;
            const Part* part = Impl::PartAt(*entry, index);
            if (!part || part->trigger) return m_closestHitFraction;
            hitPart = part;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        int layers;
        const Part* hitPart = nullptr;
    };

    Closest callback(from, to, layerMask);
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;   // exact on curved volumes
    _impl->world.rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.hitPart) return false;
    hit.collider = callback.hitPart->collider;
    hit.point = ToGlm(callback.m_hitPointWorld);
    const glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
    const float normalLength = glm::length(normal);
    hit.normal = normalLength > 0.0f ? normal / normalLength : -direction;
    hit.distance = callback.m_closestHitFraction * distance;
    return true;
}

}  // namespace engine
