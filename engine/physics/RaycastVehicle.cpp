/*
 * Drives a Bullet btRaycastVehicle from a component's tuning and held inputs; the wheels are rays,
 * not bodies. A step hook added on enable runs the wheel step, which first makes sure the native
 * vehicle belongs to the current chassis body, then sets steering, engine and brake for each
 * wheel, and last lets Bullet cast the rays and push the chassis. The native vehicle is built on
 * demand and replaced once the chassis body has changed or a rebuild was asked for. The rays note
 * the body under each wheel, and the next step measures its speed against those bodies.
 */
#include "engine/physics/RaycastVehicle.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;

GT_DEFINE_TYPE(VehicleWheel, "VehicleWheel") {
    t.Field("position", &VehicleWheel::position);
    t.Field("front", &VehicleWheel::front);
}

GT_DEFINE_TYPE(VehicleTuning, "VehicleTuning") {
    t.Field("maxSpeedForward", &VehicleTuning::maxSpeedForward);
    t.Field("maxSpeedReverse", &VehicleTuning::maxSpeedReverse);
    t.Field("maxSteerAngle", &VehicleTuning::maxSteerAngle);
    t.Field("engineForce", &VehicleTuning::engineForce);
    t.Field("brakeForce", &VehicleTuning::brakeForce);
    t.Field("handbrakeForce", &VehicleTuning::handbrakeForce);
    t.Field("speedLimiterBand", &VehicleTuning::speedLimiterBand);
    t.Field("wheelRadius", &VehicleTuning::wheelRadius);
    t.Field("suspensionRestLength", &VehicleTuning::suspensionRestLength);
    t.Field("maxSuspensionTravel", &VehicleTuning::maxSuspensionTravel);
    t.Field("suspensionStiffness", &VehicleTuning::suspensionStiffness);
    t.Field("suspensionCompression", &VehicleTuning::suspensionCompression);
    t.Field("suspensionRelaxation", &VehicleTuning::suspensionRelaxation);
    t.Field("frictionSlip", &VehicleTuning::frictionSlip);
    t.Field("handbrakeGrip", &VehicleTuning::handbrakeGrip);
    t.Field("rollInfluence", &VehicleTuning::rollInfluence);
    t.Field("rollingResistance", &VehicleTuning::rollingResistance);
    t.Field("dragCoefficient", &VehicleTuning::dragCoefficient);
    t.Field("drive", &VehicleTuning::drive);
    t.Field("overrideCenterOfMass", &VehicleTuning::overrideCenterOfMass);
    t.Field("centerOfMass", &VehicleTuning::centerOfMass);
    t.Field("wheels", &VehicleTuning::wheels);
}

GT_DEFINE_TYPE(RaycastVehicle, "RaycastVehicle") {
    t.Field("tuning", &RaycastVehicle::tuning);
    t.Field("autoStep", &RaycastVehicle::autoStep);
}

namespace {

// Wheel rays that see neither the vehicle's own colliders nor triggers, and remember which
// body each wheel stands on (Bullet's vehicle keeps only "the fixed body").
struct WheelRaycaster : btVehicleRaycaster {
    detail::PhysicsWorldImpl* world = nullptr;
    const btRigidBody* chassis = nullptr;
    const Rigidbody* owner = nullptr;
    uint32_t mask = ~0u;
    // Counts castRay calls since StepWheels zeroed it; Bullet casts one ray per wheel in index
    // order, so the count is the wheel index.
    int next = 0;
    std::vector<Ref<Rigidbody>> ground;

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const size_t wheel = static_cast<size_t>(next++);
        // Emptied before the test, so a wheel that leaves a moving platform stops feeding that
        // platform's velocity into ForwardSpeed.
        if (wheel < ground.size()) ground[wheel].Reset();
        detail::QueryFilter filter(*world, mask, QueryTriggerInteraction::Ignore);
        filter.ignore = chassis;
        filter.ignoreBody = owner;
        detail::ClosestRay cb(filter, from, to);
        world->world.rayTest(from, to, cb);
        if (!cb.hasHit() || !cb.hitCollider) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        if (wheel < ground.size()) ground[wheel] = Ref<Rigidbody>(cb.hitCollider->AttachedRigidbody());
        // Bullet only checks this pointer for null and then works against its own fixed body, so
        // the real ground body is kept in ground instead.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

}  // namespace

struct RaycastVehicle::State {
    Ref<Rigidbody> body;  // the chassis component, so each step need not look it up again
    // Declared before vehicle, which holds a pointer to it: members are destroyed in reverse
    // order, so the vehicle goes first.
    WheelRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRigidBody* builtFor = nullptr;
    btRaycastVehicle::btVehicleTuning bt;
};

RaycastVehicle::RaycastVehicle() = default;
RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::OnEnable() {
    PhysicsWorld* pw = PhysicsWorld::Get();
    if (!pw) return;
    if (tuning.overrideCenterOfMass)
        if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetCenterOfMass(tuning.centerOfMass);
    // The hook captures this, so OnDisable has to remove it. autoStep is read at each call and can
    // be switched at run time.
    pw->Impl().AddStepHook(this, [this](float dt) {
        if (autoStep) StepWheels(dt);
    });
}

void RaycastVehicle::OnDisable() {
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Impl().RemoveStepHook(this);
    state_.reset();
}

// Drops the state so that the next step builds it anew. Needed for values copied into the wheels,
// such as radius, stiffness and position; speeds, forces and grip are read from tuning at every
// step.
void RaycastVehicle::Rebuild() {
    state_.reset();
    if (tuning.overrideCenterOfMass)
        if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetCenterOfMass(tuning.centerOfMass);
}

// Returns true when state_ fits the chassis body, building it if needed. NativeBody may flush and
// replace the body, so the pointer is compared at every step.
bool RaycastVehicle::Ensure() {
    if (state_)
        if (Rigidbody* rb = state_->body.Get())
            if (rb->NativeBody() == state_->builtFor && state_->builtFor) return true;
    Rigidbody* rb = GetComponent<Rigidbody>();
    PhysicsWorld* pw = PhysicsWorld::Find();
    if (!rb || !pw) return false;
    btRigidBody* chassis = rb->NativeBody();
    if (!chassis) return false;
    if (state_ && state_->builtFor == chassis) return true;

    state_ = std::make_unique<State>();
    State& s = *state_;
    s.body = Ref<Rigidbody>(rb);
    s.builtFor = chassis;
    const VehicleTuning& t = tuning;
    s.bt.m_suspensionStiffness = t.suspensionStiffness;
    s.bt.m_suspensionCompression = t.suspensionCompression;
    s.bt.m_suspensionDamping = t.suspensionRelaxation;
    // Bullet takes this one in centimetres: 0.25 m becomes 25.
    s.bt.m_maxSuspensionTravelCm = t.maxSuspensionTravel * 100.0f;
    s.bt.m_frictionSlip = t.frictionSlip;
    // Generous: the wheels carry the chassis at three times its weight before clipping.
    s.bt.m_maxSuspensionForce = std::max(rb->GetMass(), 1.0f) * 9.81f * 3.0f;
    s.raycaster.world = &pw->Impl();
    s.raycaster.chassis = chassis;
    s.raycaster.owner = rb;
    s.raycaster.mask = pw->LayerCollisionMask(GetGameObject().GetLayer());
    // One slot per wheel in the order of the addWheel calls below, so castRay's counter and
    // Bullet's wheel index agree.
    s.raycaster.ground.resize(t.wheels.size());
    s.vehicle = std::make_unique<btRaycastVehicle>(s.bt, chassis, &s.raycaster);
    s.vehicle->setCoordinateSystem(0, 1, 2);
    // Bullet measures from the centre of mass, the tuning from the object's origin. With an offset
    // 0.25 up, a wheel at height 0.45 is attached at 0.2.
    const glm::vec3 com = rb->NativeComOffset();
    for (const VehicleWheel& w : t.wheels) {
        btWheelInfo& info =
            s.vehicle->addWheel(ToBt(w.position - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                t.suspensionRestLength, t.wheelRadius, s.bt, w.front);
        info.m_rollInfluence = t.rollInfluence;
    }
    if (t.wheels.empty()) GT_LOG_WARNING(GetGameObject().GetName() << ": raycast vehicle without wheels");
    // Wheel impulses do not wake a sleeping body, so a parked chassis that fell asleep would
    // ignore the throttle.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    return true;
}

void RaycastVehicle::SetInput(float steer, float throttle, float brake, float handbrake) {
    SetSteer(steer);
    SetThrottle(throttle);
    SetBrake(brake);
    SetHandbrake(handbrake);
}

void RaycastVehicle::SetSteer(float v) {
    // std::clamp lets NaN through, and one NaN would spread into the body's velocity; non-finite
    // input therefore counts as zero.
    steer_ = std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f);
}
void RaycastVehicle::SetThrottle(float v) {
    throttle_ = std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f);
}
void RaycastVehicle::SetBrake(float v) {
    brake_ = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
}
void RaycastVehicle::SetHandbrake(float v) {
    handbrake_ = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
}

// Flushes first so that pending component changes are in the world before the rays are cast. The
// chassis gets impulses and forces here but moves only when the world is stepped.
void RaycastVehicle::ManualStep(float dt) {
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->Flush();
    StepWheels(dt);
}

float RaycastVehicle::ForwardSpeed() const {
    Rigidbody* rb = state_ ? state_->body.Get() : nullptr;
    if (!rb) rb = GetComponent<Rigidbody>();
    btRigidBody* chassis = rb ? rb->NativeBody() : nullptr;
    if (!chassis) return 0;
    btVector3 rel = chassis->getLinearVelocity();
    if (state_) {
        // Relative to what the wheels stand on, averaged over the grounded wheels.
        btVector3 ground(0, 0, 0);
        int n = 0;
        for (size_t i = 0; i < state_->raycaster.ground.size(); ++i) {
            if (Rigidbody* g = state_->raycaster.ground[i].Get()) {
                ground += ToBt(g->GetVelocity());
                ++n;
            }
        }
        // On a platform moving at 5 m/s, a chassis doing 8 m/s the same way reads 3. Wheels
        // without a rigidbody under them are left out of the average.
        if (n > 0) rel -= ground / btScalar(n);
    }
    const btVector3 fwd = chassis->getWorldTransform().getBasis().getColumn(2);
    return rel.dot(fwd);
}

float RaycastVehicle::SteerAngle() const {
    return steer_ * tuning.maxSteerAngle;
}

int RaycastVehicle::WheelCount() const {
    return static_cast<int>(tuning.wheels.size());
}

bool RaycastVehicle::WheelGrounded(int index) const {
    if (!state_ || index < 0 || index >= state_->vehicle->getNumWheels()) return false;
    return state_->vehicle->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

bool RaycastVehicle::WheelPose(int index, glm::vec3& position, glm::quat& rotation) const {
    if (!state_ || index < 0 || index >= state_->vehicle->getNumWheels()) return false;
    btRaycastVehicle& v = *state_->vehicle;
    v.updateWheelTransform(index, false);
    const btWheelInfo& w = v.getWheelInfo(index);
    position = ToGlm(w.m_worldTransform.getOrigin());
    // Built from the chassis pose: Bullet's own wheel basis is mirrored by its axle convention.
    const glm::quat chassis = ToGlm(state_->builtFor->getWorldTransform().getRotation());
    // Applied right to left: spin about the axle, then steer about the up axis, then the chassis
    // pose. A positive steer angle swings +Z towards +X.
    rotation = chassis * glm::angleAxis(w.m_steering, glm::vec3(0, 1, 0)) *
               glm::angleAxis(w.m_rotation, glm::vec3(1, 0, 0));
    return true;
}

void RaycastVehicle::StepWheels(float dt) {
    // Written as !(dt > 0) so that NaN is refused too. Ensure comes last, so a switched-off
    // vehicle builds nothing.
    if (!on_ || !(dt > 0) || !IsActiveAndEnabled() || !Ensure()) return;
    State& s = *state_;
    btRaycastVehicle& v = *s.vehicle;
    btRigidBody* chassis = s.builtFor;
    const VehicleTuning& t = tuning;
    const int n = v.getNumWheels();
    if (n == 0) return;

    const float speed = ForwardSpeed();
    const float band = std::max(t.speedLimiterBand, 0.01f);
    float engine = 0;
    float brake = brake_ * t.brakeForce;
    // Throttle against the travel brakes while that travel is faster than 0.5 m/s, and drives
    // otherwise. The engine fades inside the band: with a top speed of 27.78 and a band of 2,
    // 26.78 m/s leaves (27.78 - 26.78) / 2, half the force.
    if (throttle_ > 0) {
        if (speed < -0.5f)
            brake += throttle_ * t.brakeForce;
        else
            engine = throttle_ * t.engineForce * std::clamp((t.maxSpeedForward - speed) / band, 0.0f, 1.0f);
    } else if (throttle_ < 0) {
        if (speed > 0.5f)
            brake += -throttle_ * t.brakeForce;
        else
            engine = throttle_ * t.engineForce * std::clamp((t.maxSpeedReverse + speed) / band, 0.0f, 1.0f);
    }
    // No pedal at walking pace: hold still instead of creeping.
    if (std::abs(throttle_) < 0.01f && brake <= 0 && std::abs(speed) < 0.3f) brake = 0.2f * t.brakeForce;
    // Pedal and counter-throttle add up; half brake plus full counter-throttle would be 1.5 times
    // brakeForce.
    brake = std::min(brake, t.brakeForce);

    int driven = 0, rear = 0;
    // A drive value outside 0 to 2 matches no wheel, so no engine force is applied. The wheels are
    // counted first because each gets an equal share.
    auto drives = [&](int i) {
        const bool front = v.getWheelInfo(i).m_bIsFrontWheel;
        return t.drive == 2 || (t.drive == 0 && front) || (t.drive == 1 && !front);
    };
    for (int i = 0; i < n; ++i) {
        if (drives(i)) ++driven;
        if (!v.getWheelInfo(i).m_bIsFrontWheel) ++rear;
    }
    const float steer = steer_ * t.maxSteerAngle * math::kDeg2Rad;
    for (int i = 0; i < n; ++i) {
        btWheelInfo& w = v.getWheelInfo(i);
        v.setSteeringValue(w.m_bIsFrontWheel ? steer : 0.0f, i);
        v.applyEngineForce(drives(i) && driven ? engine / float(driven) : 0.0f, i);
        // Bullet's wheel brake is an impulse per step.
        float b = brake / float(n);
        float grip = t.frictionSlip;
        if (!w.m_bIsFrontWheel && handbrake_ > 0 && rear) {
            b += handbrake_ * t.handbrakeForce / float(rear);
            // With handbrakeGrip 0.5, half a handbrake leaves 1 - 0.5 * 0.5 = 0.75 of the grip, so
            // the rear tyres slide sooner while the front ones keep theirs.
            grip *= 1.0f - (1.0f - t.handbrakeGrip) * handbrake_;
        }
        w.m_frictionSlip = grip;
        // Force times dt: 3500 N per wheel over 0.02 s is 70 N s.
        v.setBrake(b * dt, i);
    }

    // Rolling resistance and air drag against the travel.
    btVector3 vel = chassis->getLinearVelocity();
    const btScalar mag = vel.length();
    if (mag > 0.05f) {
        int grounded = 0;
        for (int i = 0; i < n; ++i) grounded += v.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
        const float rolling = grounded ? t.rollingResistance * chassis->getMass() * 9.81f : 0.0f;
        const float drag = t.dragCoefficient * mag * mag;
        chassis->applyCentralForce(-vel / mag * (rolling + drag));
    }

    // Must come before updateVehicle; left over from a step with four wheels, the count would
    // start at 4 and no ground body would be recorded.
    s.raycaster.next = 0;
    v.updateVehicle(dt);
}

}  // namespace engine
