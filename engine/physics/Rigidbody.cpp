/*
 * Holds a body's settings in the component and carries them into a Bullet body that the physics
 * world builds. Setters store the value and push it into the body if there is one; a change of
 * kinematic state or centre of mass marks the component dirty instead, for the next flush. Code
 * that needs the live body fetches it through a call that flushes first when dirty, so even a
 * getter may build it and leave an older Bullet pointer stale. Bullet's body origin is the centre
 * of mass, so poses are shifted by comOffset on the way in and out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;

GT_DEFINE_TYPE(Rigidbody, "Rigidbody") {
    detail::Property(t, "mass", &Rigidbody::GetMass, &Rigidbody::SetMass);
    detail::Property(t, "drag", &Rigidbody::GetDrag, &Rigidbody::SetDrag);
    detail::Property(t, "angularDrag", &Rigidbody::GetAngularDrag, &Rigidbody::SetAngularDrag);
    detail::Property(t, "useGravity", &Rigidbody::GetUseGravity, &Rigidbody::SetUseGravity);
    detail::Property(t, "isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic);
    detail::Property(t, "interpolation", &Rigidbody::GetInterpolation, &Rigidbody::SetInterpolation);
    detail::Property(t, "constraints", &Rigidbody::GetConstraints, &Rigidbody::SetConstraints);
    detail::Property(t, "maxAngularVelocity", &Rigidbody::GetMaxAngularVelocity,
                     &Rigidbody::SetMaxAngularVelocity);
}

Rigidbody::Rigidbody() = default;

// The body is handed to the world because it has to leave Bullet's world before it is freed.
Rigidbody::~Rigidbody() {
    if (body_)
        if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Impl().RemoveBody(body_);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* pw = PhysicsWorld::Get()) pw->Impl().Register(*this);
}

void Rigidbody::OnDisable() {
    if (!registered_) return;
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Impl().Unregister(*this);
}

// Does not flush, unlike NativeBody: setters use it to update a body that is already there without
// forcing a build.
btRigidBody* Rigidbody::Built() const {
    return body_ ? body_->Body() : nullptr;
}

// Null while unregistered, even if body_ is still set. The flush may replace the body, so do not
// hold the result across a later change.
btRigidBody* Rigidbody::NativeBody() {
    if (!registered_) return nullptr;
    if (dirty_)
        if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Flush();
    return Built();
}

glm::vec3 Rigidbody::NativeComOffset() const {
    return body_ ? body_->comOffset : glm::vec3(0);
}

// Pushes drag, gravity and constraints together and wakes the body. Bullet scales velocity by (1 -
// damping) to the power dt, so the exponential below makes drag 1 leave e^-1, about 37 percent,
// after one second.
void Rigidbody::Apply() {
    btRigidBody* b = Built();
    if (!b) return;
    // Drag is a per-second fraction as game code tunes it; Bullet's damping is per-second decay.
    b->setDamping(1.0f - std::exp(-std::max(drag_, 0.0f)), 1.0f - std::exp(-std::max(angularDrag_, 0.0f)));
    if (useGravity_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (auto* w = PhysicsWorld::Find()) b->setGravity(ToBt(w->GetGravity()));
    } else {
        // The flag stops the world from handing its gravity to this body later; the gravity it
        // already has must be cleared separately.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    const uint32_t c = constraints_;
    b->setLinearFactor(
        btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
    b->setAngularFactor(
        btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
    b->activate(true);
}

void Rigidbody::SetMass(float kg) {
    // Written to catch NaN as well. Bullet treats zero mass as static, so a tiny mass stands in.
    if (!(kg > 0)) kg = 1e-4f;
    mass_ = kg;
    if (btRigidBody* b = Built(); b && !kinematic_) {
        btVector3 inertia(0, 0, 0);
        // Inertia depends on shape and mass, so it is derived again. A shape that yields none gets
        // a tenth of the mass per axis, 1 for 10 kg, since Bullet reads zero inertia as a body
        // that cannot turn.
        b->getCollisionShape()->calculateLocalInertia(kg, inertia);
        if (inertia.isZero()) inertia = btVector3(kg, kg, kg) * 0.1f;
        b->setMassProps(kg, inertia);
        b->updateInertiaTensor();
        b->activate(true);
    }
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(0.0f, d);
    Apply();
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    Apply();
}

void Rigidbody::SetUseGravity(bool g) {
    useGravity_ = g;
    Apply();
}

// A live body is not switched over in place; it is marked dirty and dealt with at the next flush.
void Rigidbody::SetKinematic(bool k) {
    if (k == kinematic_) return;
    kinematic_ = k;
    if (registered_)
        if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Impl().MarkDirty(*this);
}

void Rigidbody::SetConstraints(uint32_t flags) {
    constraints_ = flags & kFreezeAll;
    Apply();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~uint32_t(kFreezeRotation)));
}

// A custom centre is known without a body. Otherwise it comes from the built body, so NativeBody
// is called just for its flush.
glm::vec3 Rigidbody::GetCenterOfMass() const {
    if (customCom_) return com_;
    const_cast<Rigidbody*>(this)->NativeBody();
    return body_ ? body_->comOffset : com_;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    customCom_ = true;
    com_ = local;
    if (registered_)
        if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Impl().MarkDirty(*this);
}

void Rigidbody::ResetCenterOfMass() {
    customCom_ = false;
    if (registered_)
        if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Impl().MarkDirty(*this);
}

glm::vec3 Rigidbody::GetWorldCenterOfMass() const {
    if (btRigidBody* b = const_cast<Rigidbody*>(this)->NativeBody())
        return ToGlm(b->getCenterOfMassPosition());
    return GetTransform().GetPosition() + GetTransform().GetRotation() * GetCenterOfMass();
}

glm::vec3 Rigidbody::GetVelocity() const {
    // Set by MovePosition, which does not tell Bullet the velocity; asking Bullet would miss the
    // travel.
    if (kinematic_ && body_ && body_->hasKinematicVelocity) return body_->kinematicVelocity;
    if (btRigidBody* b = const_cast<Rigidbody*>(this)->NativeBody()) return ToGlm(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (btRigidBody* b = NativeBody(); b && !kinematic_) {
        b->setLinearVelocity(ToBt(v));
        b->activate(true);
    }
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    if (btRigidBody* b = const_cast<Rigidbody*>(this)->NativeBody()) return ToGlm(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    // Limits the length and keeps the direction: with a limit of 7, (0, 14, 0) becomes (0, 7, 0).
    angularVelocity_ = glm::length(w) > maxAngularVelocity_ ? glm::normalize(w) * maxAngularVelocity_ : w;
    if (btRigidBody* b = NativeBody(); b && !kinematic_) {
        b->setAngularVelocity(ToBt(angularVelocity_));
        b->activate(true);
    }
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
    if (btRigidBody* b = const_cast<Rigidbody*>(this)->NativeBody())
        return ToGlm(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    return velocity_;
}

glm::vec3 Rigidbody::GetPosition() const {
    if (btRigidBody* b = const_cast<Rigidbody*>(this)->NativeBody()) {
        const btTransform& xf = b->getWorldTransform();
        // Undoes the centre of mass shift: unrotated with offset (0, 0.25, 0), a Bullet origin at
        // height 1.25 gives 1.0.
        return ToGlm(xf.getOrigin()) - ToGlm(xf.getRotation()) * body_->comOffset;
    }
    return GetTransform().GetPosition();
}

glm::quat Rigidbody::GetRotation() const {
    if (btRigidBody* b = const_cast<Rigidbody*>(this)->NativeBody())
        return ToGlm(b->getWorldTransform().getRotation());
    return GetTransform().GetRotation();
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    GetTransform().SetPosition(p);
    TeleportNow();
}

void Rigidbody::SetRotation(const glm::quat& q) {
    GetTransform().SetRotation(q);
    TeleportNow();
}

// Callers write the transform first, because Teleport places the body from it. A jump is not
// travel, so the velocity noted by MovePosition is dropped. Storing the transform version marks
// this write as already in the body.
void Rigidbody::TeleportNow() {
    if (body_) body_->hasKinematicVelocity = false;
    if (!NativeBody()) return;
    if (auto* pw = PhysicsWorld::Find()) {
        pw->Impl().Teleport(*body_);
        body_->version = GetTransform().ChangeVersion();
    }
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    btRigidBody* b = NativeBody();
    if (!b || !kinematic_) {
        SetPosition(p);
        return;
    }
    // The body travels over the next step; the transform shows the goal at once. Its velocity
    // reads as that travel (engine sounds and hit reactions ask a moved kinematic body for it);
    // Bullet is not told, so contacts stay as they were.
    const float step = Time::FixedDeltaTime();
    // Has to be computed before the transform is moved below, or the travel would be zero. From x
    // 0 to 0.1 in a 0.02 s step gives 5 m/s.
    body_->kinematicVelocity = step > 0 ? (p - GetTransform().GetPosition()) / step : glm::vec3(0);
    body_->hasKinematicVelocity = true;
    const glm::quat rot = ToGlm(b->getWorldTransform().getRotation());
    b->setWorldTransform(btTransform(ToBt(rot), ToBt(p + rot * body_->comOffset)));
    Transform& t = GetTransform();
    t.SetPosition(p);
    body_->version = t.ChangeVersion();
    // Refreshes the broadphase box now, so ray casts before the next step find the body at its new
    // place.
    if (auto* pw = PhysicsWorld::Find()) pw->Impl().world.updateSingleAabb(b);
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    btRigidBody* b = NativeBody();
    if (!b || !kinematic_) {
        SetRotation(q);
        return;
    }
    // Taken before the body is turned: the object's origin stays put while the centre of mass
    // swings around it.
    const glm::vec3 pos = GetPosition();
    b->setWorldTransform(btTransform(ToBt(q), ToBt(pos + q * body_->comOffset)));
    Transform& t = GetTransform();
    t.SetRotation(q);
    body_->version = t.ChangeVersion();
    if (auto* pw = PhysicsWorld::Find()) pw->Impl().world.updateSingleAabb(b);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = const_cast<Rigidbody*>(this)->NativeBody();
    return b && !b->isActive();
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = NativeBody(); b && !kinematic_) {
        // Cleared first, or the old motion would resume on waking. A body set to
        // DISABLE_DEACTIVATION, such as a raycast vehicle's chassis, is stopped but stays awake.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = NativeBody()) b->activate(true);
}

// Force and Acceleration are gathered until the world steps; Impulse and VelocityChange alter the
// velocity at once. Kinematic bodies ignore the call.
void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    btRigidBody* b = NativeBody();
    if (!b || kinematic_) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Scaling by mass makes the result independent of it: 2 m/s^2 on 5 kg needs 10 N.
            b->applyCentralForce(ToBt(f * mass_));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity does not apply the freeze factors, so they are multiplied in here.
            b->setLinearVelocity(b->getLinearVelocity() + b->getLinearFactor() * ToBt(f));
            break;
    }
}

void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) {
    AddForce(GetTransform().GetRotation() * f, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = NativeBody();
    if (!b || kinematic_) return;
    b->activate(true);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia gives the inertia, so the torque yields this angular
            // acceleration whatever the shape.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + b->getAngularFactor() * t);
            break;
    }
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    AddTorque(GetTransform().GetRotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& position, ForceMode mode) {
    btRigidBody* b = NativeBody();
    if (!b || kinematic_) return;
    b->activate(true);
    // The arm is measured from the centre of mass in world axes; a force off that centre also
    // turns the body.
    const btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(f * mass_), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(ToBt(f * mass_), rel);
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& origin, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* b = NativeBody();
    if (!b || kinematic_) return;
    const glm::vec3 com = ToGlm(b->getCenterOfMassPosition());
    // The lowered origin only tilts the push upwards; distance and falloff use the true one.
    const glm::vec3 from = origin - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 dir = com - from;
    const float dist = glm::length(com - origin);
    if (radius > 0 && dist > radius) return;
    const float len = glm::length(dir);
    dir = len > 1e-5f ? dir / len : glm::vec3(0, 1, 0);
    // Linear: 3 m away with a radius of 10 leaves 0.7 of the force, and the edge none. A radius of
    // zero or less means full strength at any distance.
    const float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    AddForce(dir * (force * falloff), mode);
}

}  // namespace engine
