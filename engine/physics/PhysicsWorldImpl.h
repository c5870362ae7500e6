#pragma once
// The Bullet world behind PhysicsWorld; shared by the physics sources only.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {
class PhysicsWorld;
}

namespace engine::detail {

// Engine code holding native bodies (joints): told before a body is freed (null: the whole world
// is going) and after each Flush, when bodies may have been rebuilt.
class BodyUser {
public:
    virtual ~BodyUser() = default;
    virtual void OnBodyRemoved(btRigidBody* body) = 0;
    virtual void OnFlushed() = 0;
};

class PhysicsWorldImpl {
public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    uint32_t layerMask[32];
    bool queriesHitTriggers = true;
    float contactOffset = 0.01f;
    std::map<std::string, PhysicsMaterial, std::less<>> materials;
    std::set<std::pair<uint64_t, uint64_t>> ignored;  // collider instance ids, ordered
    int64_t steps = 0;

    // Registration from the components.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void MarkDirty(Collider& c);
    void MarkDirty(Rigidbody& rb);
    void MarkSubtreeDirty(GameObject& go);
    void AddStepHook(const Component* owner, std::function<void(float)> fn);
    void RemoveStepHook(const Component* owner);
    void AddBodyUser(BodyUser* user);
    void RemoveBodyUser(BodyUser* user);

    void Flush();
    void Step(float dt);
    void Interpolate();

    // Adds a built body to Bullet and to the live list; Remove undoes it and frees the object.
    void AddBody(PhysicsBody& b);
    void RemoveBody(std::unique_ptr<PhysicsBody>& b);
    // Places a body where its owner's transform says (a teleport).
    void Teleport(PhysicsBody& b);
    void Refilter(PhysicsBody& b);

    bool LayersCollide(int a, int b) const { return (layerMask[a & 31] >> (b & 31)) & 1u; }
    bool PairIgnored(const PhysicsBody& a, const PhysicsBody& b) const;
    bool NeedsPair(const PhysicsBody& a, const PhysicsBody& b) const;
    // Whether a query with this mask and trigger rule sees the collider.
    bool Accepts(const Collider* c, uint32_t mask, QueryTriggerInteraction q) const;
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }
    void ApplyMaterial(btCollisionObject& o, const std::string& name) const;

private:
    struct FilterCallback : btOverlapFilterCallback {
        PhysicsWorldImpl* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    struct Pair {
        Ref<Collider> a, b;
        int64_t lastStep = 0;
        bool trigger = false;
    };
    struct Touch;

    void BuildCollider(Collider& c);
    void BuildRigidbody(Rigidbody& rb);
    void SyncIn(float dt);
    void SyncBody(PhysicsBody& b);
    std::vector<PhysicsBody*>& ListOf(const PhysicsBody& b) { return b.Moving() ? movers_ : statics_; }
    void SyncOut();
    void DeliverContacts();
    void RefreshListens(PhysicsBody& b);
    glm::vec3 VelocityOf(const PhysicsBody& b, bool before) const;

    FilterCallback filter_;
    // Bodies that move by themselves (rigid, motor, riding triggers) are checked every step; the
    // rest (static colliders and free triggers) only when a watched transform or a layer changed.
    std::vector<PhysicsBody*> movers_;
    std::vector<PhysicsBody*> statics_;
    uint64_t seenWatchedChanges_ = 0;
    uint64_t seenLayerChanges_ = 0;
    std::vector<PhysicsBody*> rigids_;  // the Rigid ones, for write-back and interpolation
    std::vector<Ref<Collider>> dirtyColliders_;
    std::vector<Ref<Rigidbody>> dirtyBodies_;
    std::vector<std::pair<const Component*, std::function<void(float)>>> hooks_;
    std::map<std::pair<uint64_t, uint64_t>, Pair> pairs_;
    std::vector<BodyUser*> bodyUsers_;
    bool notifyingFlush_ = false;
};

}  // namespace engine::detail
