/*
 * Ties two rigid bodies, or one body and the world, with a Bullet six-degree constraint whose
 * linear axes are locked and whose angles are limited. CaptureFrames stores the joint frame
 * relative to both sides, Build makes the constraint from it, and Drop removes it. Enabling only
 * registers for body events: the constraint is built after a flush or by Rebuild, and dropped when
 * either body goes. The stored frame outlives the constraint, so a later build keeps the same zero
 * pose.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;

GT_DEFINE_TYPE(CharacterJoint, "CharacterJoint") {
    t.Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("axis", &CharacterJoint::axis)
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit)
        .Field("breakForce", &CharacterJoint::breakForce)
        .Field("enableCollision", &CharacterJoint::enableCollision);
}

namespace detail {

// Holds the Bullet side of the joint and receives the world's body events on its behalf.
class CharacterJointNative : public BodyUser {
public:
    explicit CharacterJointNative(CharacterJoint* o) : owner(o) {}
    void OnBodyRemoved(btRigidBody* body) override {
        // A null body cuts the tie to the world itself. Drop needs impl to remove the constraint,
        // so impl is cleared only afterwards.
        if (!body) {
            owner->Drop();
            impl = nullptr;
            return;
        }
        if (constraint && (&constraint->getRigidBodyA() == body || &constraint->getRigidBodyB() == body))
            owner->Drop();
    }
    // Rebuilds a joint that lost its constraint with a body, unless it broke.
    void OnFlushed() override {
        if (wanted && !constraint && !owner->broken_) owner->Build();
    }

    CharacterJoint* owner;
    PhysicsWorldImpl* impl = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    // True from a successful OnEnable until OnDisable.
    bool wanted = false;
};

}  // namespace detail

namespace {

// Rotation whose X is axis and Y is swingAxis made orthogonal to it.
glm::quat Basis(glm::vec3 x, glm::vec3 y) {
    if (glm::length(x) < 1e-6f) x = {1, 0, 0};
    x = glm::normalize(x);
    y -= x * glm::dot(x, y);
    if (glm::length(y) < 1e-6f) {
        // The fallback must not be nearly parallel to x: for x = (0, 1, 0) Z is taken, otherwise
        // Y.
        y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        y = glm::normalize(y - x * glm::dot(x, y));
    }
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

float Rad(float degrees) {
    return degrees * math::kDeg2Rad;
}

}  // namespace

CharacterJoint::CharacterJoint() : native_(std::make_unique<detail::CharacterJointNative>(this)) {}

// impl is set only while registered, so a joint that was disabled first has nothing left to undo.
CharacterJoint::~CharacterJoint() {
    if (native_->impl) {
        Drop();
        native_->impl->RemoveBodyUser(native_.get());
    }
}

void CharacterJoint::OnEnable() {
    PhysicsWorld* pw = PhysicsWorld::Get();
    if (!pw) return;
    native_->impl = &pw->Impl();
    native_->impl->AddBodyUser(native_.get());
    native_->wanted = true;
}

void CharacterJoint::OnDisable() {
    // Cleared before the drop, so a flush cannot build the constraint again.
    native_->wanted = false;
    Drop();
    if (native_->impl) native_->impl->RemoveBodyUser(native_.get());
    native_->impl = nullptr;
}

void CharacterJoint::CaptureFrames() {
    const Transform& t = GetTransform();
    const glm::vec3 worldAnchor = t.TransformPoint(anchor);
    const glm::quat rot = t.GetRotation();
    frameRot_ = Basis(axis, swingAxis);
    // Rotation is undone but scale is not, since Bullet bodies carry none: anchor (1, 0, 0) under
    // a scale of 2 gives (2, 0, 0).
    framePos_ = glm::inverse(rot) * (worldAnchor - t.GetPosition());
    const glm::quat worldFrame = rot * frameRot_;
    if (Rigidbody* c = connectedBody.Get()) {
        const Transform& ct = c->GetTransform();
        const glm::quat inv = glm::inverse(ct.GetRotation());
        connectedPos_ = inv * (worldAnchor - ct.GetPosition());
        // Both sides store the same world frame, which makes the current pose the zero of all
        // three angles.
        connectedRot_ = inv * worldFrame;
    } else {
        connectedPos_ = worldAnchor;
        connectedRot_ = worldFrame;
    }
    framed_ = true;
}

void CharacterJoint::Rebuild() {
    // Drop may set broken_, so it has to run before the flag is cleared.
    Drop();
    broken_ = false;
    CaptureFrames();
    if (native_->wanted) Build();
}

void CharacterJoint::Build() {
    detail::PhysicsWorldImpl* impl = native_->impl;
    if (!impl || broken_ || native_->constraint) return;
    Rigidbody* own = GetComponent<Rigidbody>();
    Rigidbody* conn = connectedBody.Get();
    // Build can run after each flush; warned_ limits the log to one warning per joint.
    auto warn = [&](const char* why) {
        if (!warned_) GT_CLOG_WARNING("" << why);
        warned_ = true;
    };
    if (!own) return warn("no Rigidbody on the object");
    if (conn == own) return warn("connected to its own body");
    // A destroyed body is told apart from one never set, which would mean the world.
    if (connectedBody.WasDestroyed()) return warn("the connected body was destroyed");
    btRigidBody* b = own->NativeBody();
    btRigidBody* a = conn ? conn->NativeBody() : &btTypedConstraint::getFixedBody();
    // Fetching the bodies may have flushed and built this joint already.
    if (!a || !b || native_->constraint || !native_->impl) return;
    // Later builds reuse the first frame, so a rebuilt body does not shift the limits.
    if (!framed_) CaptureFrames();

    // A Bullet body's origin is its centre of mass, so both frame positions are shifted from the
    // object's origin to it.
    const glm::vec3 connCom = conn ? conn->NativeComOffset() : glm::vec3(0);
    const btTransform frameA = ToBt(connectedPos_ - connCom, connectedRot_);
    const btTransform frameB = ToBt(framePos_ - own->NativeComOffset(), frameRot_);
    // Bullet measures B in A's frame: the connected body is A so angles read as this body's.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB, RO_XYZ);
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // Limits given in reverse are put in order: 70 and -20 become -20 to 70.
    const float low = std::clamp(std::min(lowTwistLimit, highTwistLimit), -177.0f, 177.0f);
    const float high = std::clamp(std::max(lowTwistLimit, highTwistLimit), -177.0f, 177.0f);
    // Swing1 is the middle angle, whose decomposition degenerates at 90 degrees, so it stops at
    // 89.
    const float s1 = std::clamp(swing1Limit, 0.0f, 89.0f);
    const float s2 = std::clamp(swing2Limit, 0.0f, 177.0f);
    c->setAngularLowerLimit(btVector3(Rad(low), Rad(-s1), Rad(-s2)));
    c->setAngularUpperLimit(btVector3(Rad(high), Rad(s1), Rad(s2)));
    // Firmer stops than the default: limbs hit by a crash must not fold past their limits.
    for (int i = 0; i < 6; ++i) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, i);
    c->setOverrideNumSolverIterations(30);
    // Bullet breaks on impulse, which is force times step: 600 N at 0.02 s gives 12 N s. An
    // infinite, NaN or negative force leaves the threshold untouched.
    if (std::isfinite(breakForce) && breakForce >= 0)
        c->setBreakingImpulseThreshold(breakForce * std::max(Time::FixedDeltaTime(), 1e-4f));
    // Bullet's flag asks to disable contacts between the linked bodies, hence the negation.
    impl->world.addConstraint(c.get(), !enableCollision);
    // Sleeping bodies are woken so that the joint acts at once; the world's fixed body needs no
    // waking.
    if (conn) a->activate(true);
    b->activate(true);
    native_->constraint = std::move(c);
}

void CharacterJoint::Drop() {
    auto& c = native_->constraint;
    if (!c) return;
    // Bullet disables a constraint that exceeds its threshold. That state is saved here, because
    // it is lost with the constraint.
    if (!c->isEnabled()) broken_ = true;
    // The world keeps a raw pointer, so removal comes before the constraint is freed.
    if (native_->impl) native_->impl->world.removeConstraint(c.get());
    c.reset();
}

bool CharacterJoint::IsBuilt() const {
    return native_->constraint != nullptr;
}

// Covers a break still held by the constraint as well as one Drop has recorded.
bool CharacterJoint::IsBroken() const {
    return broken_ || (native_->constraint && !native_->constraint->isEnabled());
}

glm::vec3 CharacterJoint::GetAngles() const {
    if (auto& c = native_->constraint) {
        // Refreshes the angles from the bodies' current transforms, as the stored ones may date
        // from the last step.
        c->calculateTransforms();
        return glm::vec3(c->getAngle(0), c->getAngle(1), c->getAngle(2)) * math::kRad2Deg;
    }
    // Not simulated: the same X-Y-Z decomposition from the transforms.
    const glm::quat connWorld =
        connectedBody ? connectedBody->GetTransform().GetRotation() * connectedRot_ : connectedRot_;
    const glm::quat ownWorld = GetTransform().GetRotation() * (framed_ ? frameRot_ : Basis(axis, swingAxis));
    // This body's frame seen from the connected one: the identity in the framing pose, which gives
    // three zero angles.
    const glm::mat3 m = glm::mat3_cast(glm::inverse(connWorld) * ownWorld);
    // m[col][row]; rotation = Rx * Ry * Rz.
    const float y = std::asin(std::clamp(m[2][0], -1.0f, 1.0f));
    const float x = std::atan2(-m[2][1], m[2][2]);
    const float z = std::atan2(-m[1][0], m[0][0]);
    return glm::vec3(x, y, z) * math::kRad2Deg;
}

glm::vec3 CharacterJoint::WorldAnchor() const {
    const Transform& t = GetTransform();
    return framed_ ? t.GetPosition() + t.GetRotation() * framePos_ : t.TransformPoint(anchor);
}

glm::vec3 CharacterJoint::ConnectedWorldAnchor() const {
    // Before framing both anchors are the same point, so no stretch shows.
    if (!framed_) return WorldAnchor();
    if (Rigidbody* c = connectedBody.Get()) {
        const Transform& ct = c->GetTransform();
        return ct.GetPosition() + ct.GetRotation() * connectedPos_;
    }
    // For a joint framed against the world this is already a world position.
    return connectedPos_;
}

}  // namespace engine
