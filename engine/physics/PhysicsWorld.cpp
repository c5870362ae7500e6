/*
 * Keeps a Bullet world in step with the engine's objects. Registering or changing a collider or
 * rigid body puts it in a dirty queue, and Flush builds the Bullet objects from there, colliders
 * before bodies. A step flushes, copies moved transforms into Bullet, runs the hooks, flushes
 * again, simulates, writes the results back to the transforms and then reports contacts. Transform
 * version numbers tell the engine's own writes from moves made elsewhere, which become teleports.
 * PhysicsWorld wraps this as a World system, cached for the current world, and holds gravity,
 * materials and the collision rules for layers and pairs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {

namespace {

// Two touching surfaces average friction and bounce (Bullet multiplies by default).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.6 against 0.2 gives 0.4 here; Bullet's product would give 0.12.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Makes a key that does not depend on argument order: (7, 3) and (3, 7) both become (3, 7). The
// ignored set and the touching pairs are both looked up this way.
std::pair<uint64_t, uint64_t> OrderedIds(uint64_t a, uint64_t b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

// The box has half extents, hence the factor 8: half (0.5, 0.5, 0.5) with scale (2, 1, 1) gives 1
// * 0.5 * 0.5 * 8 = 2. Scale must come in as absolute values. The lower limit keeps flat colliders
// from making the total weight in BuildRigidbody zero.
float Volume(const Collider& c, const glm::vec3& scale) {
    glm::vec3 center, half;
    c.LocalBox(center, half);
    half *= scale;
    return std::max(half.x * half.y * half.z * 8.0f, 1e-6f);
}

// Nearest active, enabled, registered Rigidbody on the object or a parent.
Rigidbody* FindBody(const Collider& c) {
    // Starts at the collider's own object. An inactive body does not end the search, so the
    // collider can attach to one further up.
    for (const Transform* t = &c.GetTransform(); t; t = t->GetParent()) {
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>())
            if (rb->IsActiveAndEnabled()) return rb;
    }
    return nullptr;
}

}  // namespace

// Turns the child index of a Bullet contact into a collider. The index matters only for compound
// rigid bodies; other objects have a single collider and ignore it. Callers must expect null,
// since a body may have no parts and a part may have been destroyed.
Collider* PhysicsBody::Part(int index) const {
    if (kind != Kind::Rigid) return collider;
    if (!compound) return parts.empty() ? nullptr : parts[0].Get();
    if (index < 0 || index >= static_cast<int>(parts.size())) return nullptr;
    return parts[static_cast<size_t>(index)].Get();
}

// Bullet asks this when the bounds of two objects overlap. Objects without our user pointer fall
// back to a plain group and mask test.
bool PhysicsWorldImpl::FilterCallback::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                               btBroadphaseProxy* p1) const {
    const auto* a = BodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const auto* b = BodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
    return owner->NeedsPair(*a, *b);
}

PhysicsWorldImpl::PhysicsWorldImpl() {
    // These two callbacks are Bullet globals, so they affect every Bullet world in the process,
    // not just this one.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    // All bits set: each layer starts out colliding with all 32.
    for (uint32_t& m : layerMask) m = 0xFFFFFFFFu;
    filter_.owner = this;
    world.getPairCache()->setOverlapFilterCallback(&filter_);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only moving objects refresh their bounds each step; teleports refresh their own.
    world.setForceUpdateAllAabbs(false);
    // The default surface must stay in the table: ApplyMaterial falls back to it and uses the
    // result without a check.
    materials[""] = PhysicsMaterial{};
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Users are told first, so that they can let go of their constraints while the bodies still
    // exist. The loop runs over a copy because a user may remove itself during the call.
    for (BodyUser* u : std::vector<BodyUser*>(bodyUsers_)) u->OnBodyRemoved(nullptr);
    bodyUsers_.clear();
    // Components normally removed their bodies already; anything left is detached here.
    for (auto* list : {&movers_, &statics_}) {
        for (PhysicsBody* b : *list) {
            // Only the Bullet object is destroyed here; the PhysicsBody record stays with the
            // component that owns it.
            if (b->object) world.removeCollisionObject(b->object.get());
            b->object.reset();
        }
        list->clear();
    }
}

// Works per collision object, as Bullet's pair filter does. If a compound body has colliders 5 and
// 9, ignoring the pair (9, 12) drops the whole body's pair with 12.
bool PhysicsWorldImpl::PairIgnored(const PhysicsBody& a, const PhysicsBody& b) const {
    // The common case leaves here, before the id lists are allocated.
    if (ignored.empty()) return false;
    auto ids = [](const PhysicsBody& x, std::vector<uint64_t>& out) {
        if (x.kind == PhysicsBody::Kind::Rigid) {
            for (const auto& p : x.parts)
                if (p) out.push_back(p->GetInstanceId());
        } else if (x.collider) {
            out.push_back(x.collider->GetInstanceId());
        }
    };
    std::vector<uint64_t> ia, ib;
    ids(a, ia);
    ids(b, ib);
    for (uint64_t x : ia)
        for (uint64_t y : ib)
            if (ignored.count(OrderedIds(x, y))) return true;
    return false;
}

// Decides whether two objects may collide at all. The result must be the same for (a, b) and (b,
// a), since the broadphase may pass them in either order. The ignored-pair test comes last because
// it is the costly one.
bool PhysicsWorldImpl::NeedsPair(const PhysicsBody& a, const PhysicsBody& b) const {
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;  // a body and its own triggers
    if (!a.Moving() && !b.Moving()) return false;
    // A kinematic body has the Rigid kind too, so the kind alone does not tell whether the solver
    // moves it.
    const bool aDynamic = a.kind == PhysicsBody::Kind::Rigid && !a.Body()->isStaticOrKinematicObject();
    const bool bDynamic = b.kind == PhysicsBody::Kind::Rigid && !b.Body()->isStaticOrKinematicObject();
    // Kinematic movers only meet dynamic bodies and triggers; the motor sweeps for the rest.
    if (!aDynamic && !bDynamic && !a.IsTrigger() && !b.IsTrigger()) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    return !PairIgnored(a, b);
}

// Shared test for queries. With the default raycast mask, ~(1 << 2), a collider on layer 2 finds
// bit 2 clear and is refused, while one on layer 3 passes. A null or inactive collider is refused
// too.
bool PhysicsWorldImpl::Accepts(const Collider* c, uint32_t mask, QueryTriggerInteraction q) const {
    if (!c || !c->IsActiveAndEnabled()) return false;
    if (!((mask >> (c->GetGameObject().GetLayer() & 31)) & 1u)) return false;
    if (c->IsTrigger() && !HitsTriggers(q)) return false;
    return true;
}

// Copies the surface values into the Bullet object, so later edits to the material table do not
// reach it until this runs again. An unknown name gets a warning and the default surface. Sliding
// friction is a single value in Bullet, and dynamicFriction supplies it.
void PhysicsWorldImpl::ApplyMaterial(btCollisionObject& o, const std::string& name) const {
    auto it = materials.find(name);
    if (it == materials.end()) {
        GT_LOG_WARNING("physics material '" << name << "' is not in the project settings; using the default");
        it = materials.find("");
    }
    const PhysicsMaterial& m = it->second;
    o.setFriction(m.dynamicFriction);
    o.setRestitution(m.bounciness);
}

// ---- registration -----------------------------------------------------------------------------

void PhysicsWorldImpl::Register(Collider& c) {
    // Nothing is built yet; the object appears in Bullet at the next Flush, so several changes
    // before then cost one build.
    c.registered_ = true;
    MarkDirty(c);
}

// Takes effect at once for the collider's own object. A rigid body that carried the collider as a
// part is only marked dirty and loses that part when it is rebuilt.
void PhysicsWorldImpl::Unregister(Collider& c) {
    c.registered_ = false;
    if (c.own_) RemoveBody(c.own_);
    if (Rigidbody* rb = c.attached_.Get()) MarkDirty(*rb);
    c.attached_.Reset();
}

// The colliders below are marked as well, because this body may now be the nearest one for them.
void PhysicsWorldImpl::Register(Rigidbody& rb) {
    rb.registered_ = true;
    MarkDirty(rb);
    MarkSubtreeDirty(rb.GetGameObject());
}

void PhysicsWorldImpl::Unregister(Rigidbody& rb) {
    // Saves the motion before the Bullet body goes, so that BuildRigidbody can restore it if the
    // component is registered again.
    if (btRigidBody* body = rb.Built()) {
        rb.velocity_ = ToGlm(body->getLinearVelocity());
        rb.angularVelocity_ = ToGlm(body->getAngularVelocity());
    }
    rb.registered_ = false;
    if (rb.body_) RemoveBody(rb.body_);
    // Colliders below must now find another body further up or become static objects of their own.
    MarkSubtreeDirty(rb.GetGameObject());
}

// The flag keeps a collider from being queued twice; Flush clears it. The queue holds Refs, so a
// collider destroyed before the flush is skipped.
void PhysicsWorldImpl::MarkDirty(Collider& c) {
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.emplace_back(&c);
}

void PhysicsWorldImpl::MarkDirty(Rigidbody& rb) {
    if (rb.dirty_) return;
    rb.dirty_ = true;
    dirtyBodies_.emplace_back(&rb);
}

void PhysicsWorldImpl::MarkSubtreeDirty(GameObject& go) {
    for (Collider* c : go.GetComponentsInChildren<Collider>(true))
        if (c->registered_) MarkDirty(*c);
}

// An owner has one hook at most: adding again replaces the old one and moves it to the end of the
// call order.
void PhysicsWorldImpl::AddStepHook(const Component* owner, std::function<void(float)> fn) {
    RemoveStepHook(owner);
    hooks_.emplace_back(owner, std::move(fn));
}

void PhysicsWorldImpl::RemoveStepHook(const Component* owner) {
    hooks_.erase(
        std::remove_if(hooks_.begin(), hooks_.end(), [&](const auto& h) { return h.first == owner; }),
        hooks_.end());
}

// Adding the same user twice has no effect, so it is not notified twice.
void PhysicsWorldImpl::AddBodyUser(BodyUser* user) {
    if (std::find(bodyUsers_.begin(), bodyUsers_.end(), user) == bodyUsers_.end()) bodyUsers_.push_back(user);
}

void PhysicsWorldImpl::RemoveBodyUser(BodyUser* user) {
    bodyUsers_.erase(std::remove(bodyUsers_.begin(), bodyUsers_.end(), user), bodyUsers_.end());
}

// ---- building ---------------------------------------------------------------------------------

void PhysicsWorldImpl::AddBody(PhysicsBody& b) {
    // Adding to the world can run the pair filter at once, and the filter reads the user pointer
    // and the layer, so both are set first.
    b.object->setUserPointer(&b);
    b.layer = b.owner->GetLayer() & 31;
    b.version = b.owner->GetTransform().ChangeVersion();
    // Everything gets the same group and a full mask, which leaves the decision about pairs to
    // NeedsPair.
    if (btRigidBody* rb = b.Body())
        world.addRigidBody(rb, 1, -1);
    else
        world.addCollisionObject(b.object.get(), 1, -1);
    std::vector<PhysicsBody*>& list = ListOf(b);
    b.slot = list.size();
    list.push_back(&b);
    // Static objects are not visited on each step; SyncIn relies on the watched-changes counter to
    // learn that one of them moved.
    if (!b.Moving()) b.owner->GetTransform().SetWatched(true);
    if (b.kind == PhysicsBody::Kind::Rigid) rigids_.push_back(&b);
}

// Takes the object out of Bullet and the lists, then destroys the record and leaves the caller's
// pointer null. A null pointer is accepted.
void PhysicsWorldImpl::RemoveBody(std::unique_ptr<PhysicsBody>& b) {
    if (!b) return;
    // Constraints on the body must go before it does.
    if (btRigidBody* rb = b->Body())
        for (BodyUser* u : std::vector<BodyUser*>(bodyUsers_)) u->OnBodyRemoved(rb);
    if (b->object) {
        if (btRigidBody* rb = b->Body())
            world.removeRigidBody(rb);
        else
            world.removeCollisionObject(b->object.get());
    }
    std::vector<PhysicsBody*>& list = ListOf(*b);
    // Fills the gap with the last entry, so that removal needs no search. With A, B, C in slots 0,
    // 1, 2, removing A moves C to slot 0, and C's slot number must follow. The check covers lists
    // that were already cleared.
    if (b->slot < list.size() && list[b->slot] == b.get()) {
        list[b->slot] = list.back();
        list[b->slot]->slot = b->slot;
        list.pop_back();
    }
    if (auto it = std::find(rigids_.begin(), rigids_.end(), b.get()); it != rigids_.end()) rigids_.erase(it);
    // The collision object points at its shape, so it goes before the shapes do.
    b->object.reset();
    b.reset();
}

void PhysicsWorldImpl::Refilter(PhysicsBody& b) {
    // A fresh proxy makes the broadphase ask the filter again for every overlap.
    if (b.object->getBroadphaseHandle()) world.refreshBroadphaseProxy(b.object.get());
    // A sleeping body would not react to the changed rules, for example by falling through what it
    // rested on.
    if (btRigidBody* body = b.Body()) body->activate(true);
}

// Finds the rigid body the collider belongs to, then either leaves the collider to that body as a
// part or gives it a Bullet object of its own. The old object is removed first, so a collider that
// no longer needs one ends up without.
void PhysicsWorldImpl::BuildCollider(Collider& c) {
    RemoveBody(c.own_);
    Rigidbody* rb = FindBody(c);
    // The body it used to belong to must be rebuilt without this collider, and the new one, marked
    // below, with it.
    if (c.attached_.Get() != rb) {
        if (Rigidbody* old = c.attached_.Get()) MarkDirty(*old);
        c.attached_ = Ref<Rigidbody>(rb);
    }
    if (rb) MarkDirty(*rb);
    auto* motor = dynamic_cast<CharacterMotor*>(&c);
    // BuildRigidbody skips the same kinds of collider. The two tests must stay in agreement, or a
    // collider would be built twice or not at all.
    const bool standalone = !rb || c.IsTrigger() || c.IsMesh() || motor;
    if (!standalone) return;
    if (rb && c.IsMesh() && !rb->IsKinematic())
        GT_LOG_WARNING("mesh collider on '" << c.GetGameObject().GetName()
                                            << "' stays static under a dynamic body");

    auto b = std::make_unique<PhysicsBody>();
    // The motor test comes first, so a motor that is also a trigger still gets the Motor kind.
    b->kind = motor           ? PhysicsBody::Kind::Motor
              : c.IsTrigger() ? PhysicsBody::Kind::Trigger
                              : PhysicsBody::Kind::Static;
    b->owner = &c.GetGameObject();
    b->collider = &c;
    // Being linked to a body makes the object count as moving and keeps it from pairing with that
    // body. A mesh collider gets no link, so it stays static even when it sits under a body.
    b->rigidbody = (c.IsTrigger() || motor) ? rb : nullptr;
    const Transform& t = c.GetTransform();
    // Sizes use the absolute scale, while the centre below uses the signed one. With centre (1, 0,
    // 0) and scale (-2, 1, 1), the shape is twice as wide and its centre moves to x = -2.
    const glm::vec3 scale = glm::abs(t.GetLossyScale());
    btCollisionShape* shape = c.CreateShape(scale);
    // Without a shape the collider has no object until it is marked dirty and built again.
    if (!shape) return;
    const glm::vec3 center = c.GetCenter() * t.GetLossyScale();
    // A collision object has no offset for its shape, so an off-centre shape is wrapped in a
    // compound. Bullet's compound does not own its children, hence the separate childShapes.
    if (center != glm::vec3(0) && !c.IsMesh()) {
        auto* compound = new btCompoundShape(false, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(center)), shape);
        b->childShapes.emplace_back(shape);
        b->shape.reset(compound);
    } else {
        b->shape.reset(shape);
    }
    b->object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *b->object;
    o.setCollisionShape(b->shape.get());
    o.setWorldTransform(ToBt(t.GetPosition(), t.GetRotation()));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    int flags = 0;
    if (b->Moving())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found for a trigger, which DeliverContacts needs, but they push nothing
    // apart.
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Bullet skips a pair when both of its objects are inactive. Movers therefore stay awake,
    // while statics sleep and rely on the other side being active.
    if (b->Moving())
        o.setActivationState(DISABLE_DEACTIVATION);
    else
        o.setActivationState(ISLAND_SLEEPING);
    ApplyMaterial(o, c.GetMaterial());
    AddBody(*b);
    RefreshListens(*b);
    // Moving the pointer does not move the record, so the address that AddBody handed to Bullet
    // stays valid.
    c.own_ = std::move(b);
}

// Rebuilds the Bullet body from scratch: gathers the colliders that belong to it, finds the centre
// of mass, builds a single or compound shape around that point, and restores the velocities.
void PhysicsWorldImpl::BuildRigidbody(Rigidbody& rb) {
    // Keeps the motion across a rebuild; otherwise adding a collider to a flying body would stop
    // it.
    if (btRigidBody* old = rb.Built()) {
        rb.velocity_ = ToGlm(old->getLinearVelocity());
        rb.angularVelocity_ = ToGlm(old->getAngularVelocity());
    }
    RemoveBody(rb.body_);

    const Transform& rt = rb.GetTransform();
    const glm::vec3 rbPos = rt.GetPosition();
    const glm::quat rbRot = rt.GetRotation();
    // Brings world positions and rotations into the body's own frame, where the parts are stored.
    // That frame has no scale, so the shapes carry it instead.
    const glm::quat inv = glm::inverse(rbRot);

    struct Part {
        Collider* c;
        glm::vec3 pos;
        glm::quat rot;
        float volume;
    };
    std::vector<Part> parts;
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>()) {
        if (!c->registered_ || !c->IsActiveAndEnabled() || c->IsTrigger() || c->IsMesh()) continue;
        if (dynamic_cast<CharacterMotor*>(c)) continue;
        // A collider under a nearer rigid body belongs to that one.
        if (FindBody(*c) != &rb) continue;
        const Transform& ct = c->GetTransform();
        const glm::vec3 worldCenter = ct.TransformPoint(c->GetCenter());
        parts.push_back({c, inv * (worldCenter - rbPos), inv * ct.GetRotation(),
                         Volume(*c, glm::abs(ct.GetLossyScale()))});
    }

    // Unless the centre is set by hand, it is the average of the part centres weighted by volume.
    // Volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4 = 3. With no parts it stays at the
    // origin.
    glm::vec3 com(0);
    if (rb.customCom_) {
        com = rb.com_;
    } else if (!parts.empty()) {
        float total = 0;
        for (const Part& p : parts) {
            com += p.pos * p.volume;
            total += p.volume;
        }
        com /= total;
    }

    auto b = std::make_unique<PhysicsBody>();
    b->kind = PhysicsBody::Kind::Rigid;
    b->owner = &rb.GetGameObject();
    b->rigidbody = &rb;
    // Bullet puts a body's origin at its centre of mass, so Teleport adds this offset and SyncOut
    // takes it away again.
    b->comOffset = com;
    // A lone part that sits on the centre of mass without rotation needs no compound. The rotation
    // test uses |w| because q and -q are the same rotation.
    const bool identity = parts.size() == 1 && glm::length(parts[0].pos - com) < 1e-6f &&
                          std::abs(std::abs(parts[0].rot.w) - 1.0f) < 1e-6f;
    if (parts.empty()) {
        b->shape = std::make_unique<btEmptyShape>();
    } else if (identity) {
        b->shape.reset(parts[0].c->CreateShape(glm::abs(parts[0].c->GetTransform().GetLossyScale())));
        b->parts.emplace_back(parts[0].c);
    } else {
        auto* compound = new btCompoundShape(true, static_cast<int>(parts.size()));
        b->compound = true;
        for (const Part& p : parts) {
            btCollisionShape* s = p.c->CreateShape(glm::abs(p.c->GetTransform().GetLossyScale()));
            // A skipped part gets no entry in b->parts either, so an index there stays equal to
            // the compound's child index. Part depends on that.
            if (!s) continue;
            b->childShapes.emplace_back(s);
            compound->addChildShape(ToBt(p.pos - com, p.rot), s);
            b->parts.emplace_back(p.c);
        }
        b->shape.reset(compound);
    }
    // Covers a lone collider whose CreateShape returned null; the code below needs a shape.
    if (!b->shape) b->shape = std::make_unique<btEmptyShape>();

    // Bullet treats mass 0 as immovable, which suits a kinematic body. The lower limit keeps a
    // dynamic body with mass 0 from turning static.
    const float mass = rb.kinematic_ ? 0.0f : std::max(rb.mass_, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        // An empty shape has no extent to derive inertia from, and zero inertia would stop the
        // body from turning. It gets a tenth of the mass per axis: 10 kg gives 1.0.
        if (parts.empty())
            inertia = btVector3(mass, mass, mass) * 0.4f * 0.25f;
        else
            b->shape->calculateLocalInertia(mass, inertia);
    }
    // No motion state is passed; SyncIn and SyncOut carry the transforms instead.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->shape.get(), inertia);
    info.m_startWorldTransform = ToBt(rbPos + rbRot * com, rbRot);
    auto body = std::make_unique<btRigidBody>(info);
    if (rb.kinematic_) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    body->setSleepingThresholds(0.2f, 0.2f);
    // A Bullet body has one set of surface values, so the first part's material stands for the
    // whole body.
    ApplyMaterial(*body, parts.empty() ? std::string() : parts[0].c->GetMaterial());
    b->object = std::move(body);
    AddBody(*b);
    rb.body_ = std::move(b);
    rb.Apply();
    btRigidBody* built = rb.Built();
    if (!rb.kinematic_) {
        built->setLinearVelocity(ToBt(rb.velocity_));
        built->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    // Equal poses leave Interpolate nothing to blend until the next step writes a new one.
    rb.body_->curPos = rb.body_->prevPos = rbPos;
    rb.body_->curRot = rb.body_->prevRot = rbRot;
    RefreshListens(*rb.body_);
}

// Builds what is queued and repeats until both queues are empty. Each queue is swapped out before
// it is walked, so that a build can add entries without disturbing the loop.
void PhysicsWorldImpl::Flush() {
    // Building a collider can dirty a body, so colliders go first.
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
        std::vector<Ref<Collider>> colliders;
        colliders.swap(dirtyColliders_);
        for (auto& ref : colliders) {
            Collider* c = ref.Get();
            if (!c) continue;
            // Cleared before the build, so that the object can be queued again while it is being
            // built.
            c->dirty_ = false;
            if (c->registered_) BuildCollider(*c);
        }
        std::vector<Ref<Rigidbody>> bodies;
        bodies.swap(dirtyBodies_);
        for (auto& ref : bodies) {
            Rigidbody* rb = ref.Get();
            if (!rb) continue;
            rb->dirty_ = false;
            if (rb->registered_) BuildRigidbody(*rb);
        }
    }
    // A user may call Flush from OnFlushed. The inner call still builds what is dirty but does not
    // notify again, which would otherwise recurse.
    if (notifyingFlush_) return;
    notifyingFlush_ = true;
    for (BodyUser* u : std::vector<BodyUser*>(bodyUsers_)) u->OnFlushed();
    notifyingFlush_ = false;
}

// Caches whether anyone on the owner, or on the objects of a rigid body's parts, wants callbacks.
// DeliverContacts runs it again when the owner's component count differs from the one stored here.
void PhysicsWorldImpl::RefreshListens(PhysicsBody& b) {
    b.seenComponents = b.owner->Components().size();
    b.listens = b.owner->GetComponent<ICollisionListener>() != nullptr;
    if (b.kind == PhysicsBody::Kind::Rigid) {
        for (const auto& p : b.parts)
            if (Collider* c = p.Get())
                if (c->GetGameObject().GetComponent<ICollisionListener>()) b.listens = true;
    }
}

// ---- stepping ---------------------------------------------------------------------------------

void PhysicsWorldImpl::Teleport(PhysicsBody& b) {
    const Transform& t = b.owner->GetTransform();
    const glm::quat rot = t.GetRotation();
    // With the owner at (5, 0, 0), no rotation and offset (0, 1, 0), the Bullet body goes to (5,
    // 1, 0). Objects that are not rigid bodies have a zero offset.
    btTransform xf = ToBt(t.GetPosition() + rot * b.comOffset, rot);
    b.object->setWorldTransform(xf);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms.
    // Setting both keeps a jump from counting as speed.
    b.object->setInterpolationWorldTransform(xf);
    if (btRigidBody* body = b.Body()) {
        body->activate(true);
        // Makes both poses equal, so that Interpolate does not draw a slide from the old place to
        // the new.
        b.curPos = b.prevPos = t.GetPosition();
        b.curRot = b.prevRot = rot;
    }
    // A step does not refresh the bounds of static objects, so without this they would still be
    // found at the old place.
    world.updateSingleAabb(b.object.get());
}

void PhysicsWorldImpl::SyncBody(PhysicsBody& b) {
    const Transform& t = b.owner->GetTransform();
    const uint64_t v = t.ChangeVersion();
    // SyncOut and Interpolate store the version that their own write produced. A different one
    // means the object was moved by something else, and the physics object must follow.
    if (v != b.version) {
        if (v != b.interpVersion) Teleport(b);
        b.version = v;
    }
    const int layer = b.owner->GetLayer() & 31;
    if (layer != b.layer) {
        b.layer = layer;
        Refilter(b);
    }
}

void PhysicsWorldImpl::SyncIn(float dt) {
    (void)dt;
    // Velocities are saved before the solver changes them, since collision callbacks report the
    // speed from before the impact. A sleeping body counts as still.
    for (PhysicsBody* b : movers_) {
        SyncBody(*b);
        if (btRigidBody* body = b->Body())
            b->preVelocity = body->isActive() ? ToGlm(body->getLinearVelocity()) : glm::vec3(0);
    }
    // Statics are walked only when a watched transform or some layer changed since last time, so a
    // scene at rest skips them altogether.
    const uint64_t watched = Transform::WatchedChanges(), layers = GameObject::LayerChanges();
    if (watched == seenWatchedChanges_ && layers == seenLayerChanges_) return;
    seenWatchedChanges_ = watched;
    seenLayerChanges_ = layers;
    for (PhysicsBody* b : statics_) SyncBody(*b);
}

void PhysicsWorldImpl::SyncOut() {
    for (PhysicsBody* b : rigids_) {
        btRigidBody* body = b->Body();
        // Sleeping bodies have not moved, and kinematic ones take their pose from the transform,
        // not the other way round.
        if (!body || body->isStaticOrKinematicObject() || !body->isActive()) continue;
        const btTransform& xf = body->getWorldTransform();
        const glm::quat rot = ToGlm(xf.getRotation());
        const glm::vec3 pos = ToGlm(xf.getOrigin()) - rot * b->comOffset;
        // The last two step results are kept, because Interpolate blends between them.
        b->prevPos = b->curPos;
        b->prevRot = b->curRot;
        b->curPos = pos;
        b->curRot = rot;
        Transform& t = b->owner->GetTransform();
        t.SetPositionAndRotation(pos, rot);
        // Read after the write; otherwise the next SyncBody would take this result for a move from
        // outside and teleport the body.
        b->version = t.ChangeVersion();
    }
}

void PhysicsWorldImpl::Interpolate() {
    const float fixed = Time::FixedDeltaTime();
    if (fixed <= 0) return;
    // How far the frame lies past the last fixed step: at time 1.03 with fixed time 1.02 and a
    // step of 0.02, alpha is 0.5.
    const float alpha =
        std::clamp(static_cast<float>((Time::TimeAsDouble() - Time::FixedTime()) / fixed), 0.0f, 1.0f);
    for (PhysicsBody* b : rigids_) {
        Rigidbody* rb = b->rigidbody;
        btRigidBody* body = b->Body();
        if (!body || !rb || body->isStaticOrKinematicObject()) continue;
        const RigidbodyInterpolation mode = rb->GetInterpolation();
        // If the version differs, something else moved the object after the step, and writing a
        // blended pose would undo that move.
        if (mode == RigidbodyInterpolation::None || b->version != b->owner->GetTransform().ChangeVersion())
            continue;
        glm::vec3 pos;
        glm::quat rot;
        // Interpolate shows a pose between the last two steps, so it runs up to one step behind.
        // Extrapolate carries on from the last pose: at 2 m/s with alpha 0.5 and a step of 0.02,
        // it moves 0.02 m ahead and leaves the rotation alone.
        if (mode == RigidbodyInterpolation::Interpolate) {
            pos = glm::mix(b->prevPos, b->curPos, alpha);
            rot = glm::slerp(b->prevRot, b->curRot, alpha);
        } else {
            pos = b->curPos + ToGlm(body->getLinearVelocity()) * (alpha * fixed);
            rot = b->curRot;
        }
        Transform& t = b->owner->GetTransform();
        t.SetPositionAndRotation(pos, rot);
        b->interpVersion = t.ChangeVersion();
        b->version = b->interpVersion;
    }
}

// The flag matters only for rigid bodies; a motor reports its own velocity either way, and other
// objects count as still. The cast holds because BuildCollider gives the Motor kind to nothing but
// a CharacterMotor.
glm::vec3 PhysicsWorldImpl::VelocityOf(const PhysicsBody& b, bool before) const {
    if (btRigidBody* body = b.Body()) return before ? b.preVelocity : ToGlm(body->getLinearVelocity());
    if (b.kind == PhysicsBody::Kind::Motor)
        return static_cast<const CharacterMotor*>(b.collider)->GetVelocity();
    return glm::vec3(0);
}

// What one pair of colliders did in this step, summed over its contact points. Side a is the
// collider with the lower instance id, whichever order Bullet used. Refs are held because a
// listener may destroy objects before the event is delivered.
struct PhysicsWorldImpl::Touch {
    Ref<Collider> ca, cb;
    Ref<GameObject> oa, ob;  // body objects
    Ref<Rigidbody> ra, rb;
    glm::vec3 va{0}, vb{0};            // velocities before the step
    glm::vec3 impulse{0};              // on a
    std::vector<ContactPoint> points;  // seen from a
    bool trigger = false;
};

// Works in three stages: collect contact points per collider pair, compare these pairs with those
// known from earlier steps, then call the listeners. Calls come last, so listeners cannot disturb
// Bullet's contact lists while they are being read.
void PhysicsWorldImpl::DeliverContacts() {
    std::map<std::pair<uint64_t, uint64_t>, Touch> touches;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        PhysicsBody* a = BodyOf(m->getBody0());
        PhysicsBody* b = BodyOf(m->getBody1());
        if (!a || !b) continue;
        if (a->owner->Components().size() != a->seenComponents) RefreshListens(*a);
        if (b->owner->Components().size() != b->seenComponents) RefreshListens(*b);
        const bool trigger = a->IsTrigger() || b->IsTrigger();
        // Pairs nobody listens to are not tracked. If a listener is added while two objects
        // already touch, its first event is therefore an Enter.
        if (!a->listens && !b->listens && !trigger) continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Distance is negative while penetrating. With an offset of 0.01, a gap of 0.005
            // counts as touching and one of 0.02 does not.
            if (pt.getDistance() > contactOffset) continue;
            Collider* ca = a->Part(pt.m_index0);
            Collider* cb = b->Part(pt.m_index1);
            if (!ca || !cb) continue;
            // With ids 9 for ca and 4 for cb the key is (4, 9), so cb becomes side a and the
            // values below must be swapped.
            const bool swap = ca->GetInstanceId() > cb->GetInstanceId();
            auto key = OrderedIds(ca->GetInstanceId(), cb->GetInstanceId());
            auto [it, fresh] = touches.try_emplace(key);
            Touch& t = it->second;
            const PhysicsBody* first = swap ? b : a;
            const PhysicsBody* second = swap ? a : b;
            // Several points, and several manifolds between compound bodies, can feed the same
            // pair. The first one fills in the handles and velocities.
            if (fresh) {
                t.ca = Ref<Collider>(swap ? cb : ca);
                t.cb = Ref<Collider>(swap ? ca : cb);
                t.oa = Ref<GameObject>(first->owner);
                t.ob = Ref<GameObject>(second->owner);
                t.ra = Ref<Rigidbody>(first->kind == PhysicsBody::Kind::Rigid ? first->rigidbody : nullptr);
                t.rb = Ref<Rigidbody>(second->kind == PhysicsBody::Kind::Rigid ? second->rigidbody : nullptr);
                t.va = VelocityOf(*first, true);
                t.vb = VelocityOf(*second, true);
                t.trigger = trigger;
            }
            // Bullet's normal points from body1 to body0.
            const glm::vec3 normalOnA = ToGlm(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            ContactPoint cp;
            cp.point = ToGlm(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            cp.normal = normalOnA;
            cp.separation = pt.getDistance();
            cp.thisCollider = t.ca.Get();
            cp.otherCollider = t.cb.Get();
            t.points.push_back(cp);
            // Sums the normal impulses; friction is not included.
            t.impulse += normalOnA * pt.m_appliedImpulse;
        }
    }

    struct Event {
        enum Kind { Enter, Stay, Exit } kind;
        bool trigger;
        Touch touch;
    };
    std::vector<Event> events;
    for (auto& [key, t] : touches) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) {
            Pair p;
            // The handles are copied into the pair, because the touch itself is moved into the
            // event just below.
            p.a = t.ca;
            p.b = t.cb;
            p.trigger = t.trigger;
            p.lastStep = steps;
            pairs_.emplace(key, p);
            events.push_back({Event::Enter, t.trigger, std::move(t)});
        } else {
            it->second.lastStep = steps;
            events.push_back({Event::Stay, t.trigger, std::move(t)});
        }
    }
    // Step raised the counter before this call, so a pair not stamped above did not touch in this
    // step and has ended. This also covers a collider whose object was removed from the world.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.lastStep == steps) {
            ++it;
            continue;
        }
        Collider* ca = it->second.a.Get();
        Collider* cb = it->second.b.Get();
        // A destroyed side has nobody to tell about and nothing to pass.
        if (ca && cb) {
            Touch t;
            t.ca = it->second.a;
            t.cb = it->second.b;
            // There is no manifold to read for a pair that has parted, so the body objects come
            // from the colliders as they are now. An Exit event carries no points, impulse or
            // velocities.
            auto bodyObject = [](Collider* c) -> GameObject* {
                Rigidbody* rb = c->AttachedRigidbody();
                return rb ? &rb->GetGameObject() : &c->GetGameObject();
            };
            t.oa = Ref<GameObject>(bodyObject(ca));
            t.ob = Ref<GameObject>(bodyObject(cb));
            t.ra = Ref<Rigidbody>(ca->AttachedRigidbody());
            t.rb = Ref<Rigidbody>(cb->AttachedRigidbody());
            events.push_back({Event::Exit, it->second.trigger, std::move(t)});
        }
        it = pairs_.erase(it);
    }

    // Listeners may disable or destroy anything: every handle is checked before each call.
    std::vector<Ref<Component>> listeners;
    auto gather = [&](GameObject* body, Collider* self) {
        listeners.clear();
        if (body)
            for (ICollisionListener* l : body->GetComponents<ICollisionListener>())
                listeners.emplace_back(dynamic_cast<Component*>(l));
        // Skipped when the collider sits on the body's own object; otherwise its listeners would
        // be called twice.
        if (self && &self->GetGameObject() != body)
            for (ICollisionListener* l : self->GetGameObject().GetComponents<ICollisionListener>())
                listeners.emplace_back(dynamic_cast<Component*>(l));
    };
    // Delivers one event to one of its two sides. The touch is stored from side a's view, so side
    // b gets velocity, impulse and normals reversed.
    auto side = [&](const Event& e, bool first) {
        const Touch& t = e.touch;
        Collider* self = (first ? t.ca : t.cb).Get();
        Collider* other = (first ? t.cb : t.ca).Get();
        GameObject* body = (first ? t.oa : t.ob).Get();
        if (!self || !other || !body) return;
        gather(body, self);
        for (auto& ref : listeners) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            auto* l = dynamic_cast<ICollisionListener*>(c);
            // Looked up again for each listener, since the one before may have destroyed the other
            // collider. In that case there is nothing left to pass, and the rest are skipped.
            Collider* o = (first ? t.cb : t.ca).Get();
            if (!l || !o) return;
            if (e.trigger) {
                if (e.kind == Event::Enter) l->OnTriggerEnter(*o);
                if (e.kind == Event::Stay) l->OnTriggerStay(*o);
                if (e.kind == Event::Exit) l->OnTriggerExit(*o);
                continue;
            }
            Collision col;
            col.collider = o;
            col.rigidbody = (first ? t.rb : t.ra).Get();
            col.gameObject = (first ? t.ob : t.oa).Get();
            col.thisCollider = (first ? t.ca : t.cb).Get();
            // Other side minus own side: with a moving at 3 and b at rest, a receives -3 and b
            // receives 3.
            col.relativeVelocity = first ? t.vb - t.va : t.va - t.vb;
            col.impulse = first ? t.impulse : -t.impulse;
            col.contacts = t.points;
            if (!first)
                for (ContactPoint& cp : col.contacts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
            if (e.kind == Event::Enter) l->OnCollisionEnter(col);
            if (e.kind == Event::Stay) l->OnCollisionStay(col);
            if (e.kind == Event::Exit) l->OnCollisionExit(col);
        }
    };
    for (const Event& e : events) {
        side(e, true);
        side(e, false);
    }
}

// The order matters: pending builds come first so that the sync sees current objects, and
// transforms are written back before contacts are reported, so that listeners see the poses after
// the step.
void PhysicsWorldImpl::Step(float dt) {
    if (dt <= 0) return;
    Flush();
    SyncIn(dt);
    // Hooks may add or remove hooks.
    auto hooks = hooks_;
    for (auto& [owner, fn] : hooks) fn(dt);
    // Hooks may have changed colliders or bodies, and those changes should count in this step.
    Flush();
    // Zero substeps makes Bullet advance once by exactly dt instead of dividing time into its own
    // fixed steps.
    world.stepSimulation(dt, 0);
    ++steps;
    SyncOut();
    DeliverContacts();
}

}  // namespace detail

// ---- PhysicsWorld -----------------------------------------------------------------------------

namespace {
// Saves a system lookup on each access. The pair counts only while g_cachedWorld is still the
// current world, so both values are set and cleared together.
PhysicsWorld* g_cached = nullptr;
World* g_cachedWorld = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::PhysicsWorldImpl>()) {
    ContentDatabase& db = ContentDatabase::Get();
    // The settings are optional; without them the defaults of the implementation stay in force.
    if (db.Exists(PhysicsSettings::kAddress))
        if (auto settings = db.LoadAsset<PhysicsSettings>(PhysicsSettings::kAddress))
            ApplySettings(*settings);
}

PhysicsWorld::~PhysicsWorld() {
    if (g_cached == this) {
        g_cached = nullptr;
        g_cachedWorld = nullptr;
    }
}

// Adds the physics system if the current world has none, whereas Find returns null in that case.
// Both return null without a current world.
PhysicsWorld* PhysicsWorld::Get() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (g_cached && g_cachedWorld == w) return g_cached;
    return Install(*w);
}

PhysicsWorld* PhysicsWorld::Find() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (g_cached && g_cachedWorld == w) return g_cached;
    return w->GetSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Install(World& world) {
    PhysicsWorld* p = world.GetSystem<PhysicsWorld>();
    if (!p) p = world.AddSystem(std::make_unique<PhysicsWorld>());
    // Installing into a world that is not current must not replace the cached entry for the one
    // that is.
    if (&world == World::Current()) {
        g_cached = p;
        g_cachedWorld = &world;
    }
    return p;
}

void PhysicsWorld::OnFixedStep(float dt) {
    // With autoSimulation off, time advances only through Simulate.
    if (autoSimulation) impl_->Step(dt);
}

void PhysicsWorld::OnAfterLateUpdate() {
    impl_->Interpolate();
}

void PhysicsWorld::Simulate(float dt) {
    impl_->Step(dt);
}

int64_t PhysicsWorld::StepCount() const {
    return impl_->steps;
}

glm::vec3 PhysicsWorld::GetGravity() const {
    return detail::ToGlm(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->world.setGravity(detail::ToBt(g));
    // Bodies copy the world's gravity when added; the live ones get the new value too.
    const int n = impl_->world.getNumCollisionObjects();
    for (int i = 0; i < n; ++i) {
        btRigidBody* body = btRigidBody::upcast(impl_->world.getCollisionObjectArray()[i]);
        // Bodies flagged to ignore world gravity keep their own value. The others are woken, since
        // a sleeping body would not respond to the change.
        if (body && !(body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
            body->setGravity(detail::ToBt(g));
            body->activate(true);
        }
    }
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}
float PhysicsWorld::DefaultContactOffset() const {
    return impl_->contactOffset;
}

// Adds to the present state: a material replaces one of the same name, and layer pairs that were
// already ignored stay ignored.
void PhysicsWorld::ApplySettings(const PhysicsSettings& s) {
    SetGravity(s.gravity);
    impl_->queriesHitTriggers = s.queriesHitTriggers;
    // A negative offset becomes 0, so surfaces that just touch still count as contacts.
    impl_->contactOffset = std::max(0.0f, s.defaultContactOffset);
    for (const PhysicsMaterial& m : s.materials) AddMaterial(m);
    for (const LayerPair& p : s.ignoredLayerPairs) {
        const int a = Layers::NameToLayer(p.a);
        const int b = Layers::NameToLayer(p.b);
        if (a < 0 || b < 0) {
            GT_LOG_ERROR(s.Address() << ": ignoredLayerPairs names an unknown layer ('" << p.a << "', '"
                                     << p.b << "'); pair skipped");
            continue;
        }
        IgnoreLayerCollision(a, b, true);
    }
}

// Returns null for an unknown name, unlike ApplyMaterial, which uses the default.
const PhysicsMaterial* PhysicsWorld::FindMaterial(const std::string& name) const {
    auto it = impl_->materials.find(name);
    return it == impl_->materials.end() ? nullptr : &it->second;
}

void PhysicsWorld::AddMaterial(const PhysicsMaterial& m) {
    // The empty name is reserved for the default surface set up in the constructor.
    GT_FAIL_IF(m.name.empty(), "a physics material needs a name; skipped");
    impl_->materials[m.name] = m;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    GT_FAIL_IF(a < 0 || a >= 32 || b < 0 || b >= 32,
               "IgnoreLayerCollision: layer out of range (" << a << ", " << b << ")");
    // The rule is stored in both rows so that it reads the same from either side. For a = 3 and b
    // = 5, bit 5 changes in row 3 and bit 3 in row 5.
    const uint32_t ba = 1u << b, bb = 1u << a;
    if (ignore) {
        impl_->layerMask[a] &= ~ba;
        impl_->layerMask[b] &= ~bb;
    } else {
        impl_->layerMask[a] |= ba;
        impl_->layerMask[b] |= bb;
    }
    // Existing pairs are filtered again.
    const int n = impl_->world.getNumCollisionObjects();
    for (int i = 0; i < n; ++i) {
        btCollisionObject* o = impl_->world.getCollisionObjectArray()[i];
        if (auto* body = detail::BodyOf(o))
            if (body->layer == a || body->layer == b) impl_->Refilter(*body);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // An invalid layer is reported as not ignored.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !impl_->LayersCollide(a, b);
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? impl_->layerMask[layer] : 0u;
}

// The rule is stored by instance id, so it outlasts a rebuild of either collider.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    auto key = detail::OrderedIds(a.GetInstanceId(), b.GetInstanceId());
    if (ignore)
        impl_->ignored.insert(key);
    else
        impl_->ignored.erase(key);
    // Builds what is pending, so that the objects to filter again exist and are current.
    Flush();
    for (Collider* c : {&a, &b}) {
        // A collider can have an object of its own, be part of a rigid body, or, as a trigger on a
        // body, have both, so both are filtered again.
        if (c->own_) impl_->Refilter(*c->own_);
        if (Rigidbody* rb = c->AttachedRigidbody())
            if (rb->body_) impl_->Refilter(*rb->body_);
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->ignored.count(detail::OrderedIds(a.GetInstanceId(), b.GetInstanceId())) > 0;
}

void PhysicsWorld::Flush() {
    impl_->Flush();
}

}  // namespace engine
