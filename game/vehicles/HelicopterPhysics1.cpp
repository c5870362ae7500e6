/*
 * Flies a helicopter by forces and torques on its rigidbody. Update samples the controls each
 * frame, and FixedUpdate uses the latest values in a set order: probe the ground, step the lift,
 * apply forces, apply rotation. The probe picks between the take-off and flight rules for lift,
 * and ApplyForces pushes with the lift just computed. Without a Rigidbody and PartControllers the
 * physics step does nothing.
 */
#include "game/vehicles/HelicopterPhysics1.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/PartControllers.h"

namespace math = engine::math;

GT_DEFINE_TYPE(HelicopterPhysics1, "HelicopterPhysics1") {
    t.Field("AdditionalLiftThrust", &HelicopterPhysics1::AdditionalLiftThrust)
        .Field("AdditionalForwardThrust", &HelicopterPhysics1::AdditionalForwardThrust)
        .Field("takeOffTime", &HelicopterPhysics1::takeOffTime)
        .Field("acceleratingTime", &HelicopterPhysics1::acceleratingTime)
        .Field("liftApplyPoint", &HelicopterPhysics1::liftApplyPoint)
        .Field("groundDistance", &HelicopterPhysics1::groundDistance)
        .Field("yawAngle", &HelicopterPhysics1::yawAngle)
        .Field("pitchAngle", &HelicopterPhysics1::pitchAngle)
        .Field("rollAngle", &HelicopterPhysics1::rollAngle)
        .Field("yawWhenRollAngle", &HelicopterPhysics1::yawWhenRollAngle)
        .Field("rotationMultiplier", &HelicopterPhysics1::rotationMultiplier)
        .Field("AutomaticStablizingAngle", &HelicopterPhysics1::AutomaticStablizingAngle);
}

namespace {
// The hover lift is worked out from this constant, so it balances the weight only while the
// physics world uses the same gravity.
constexpr float kGravity = 9.81f;
constexpr float kLiftTolerance = 10;  // newtons: close enough to stop smoothing
}  // namespace

// Damped approach that keeps its rate in velocity between calls. A smooth time that is zero,
// negative or NaN jumps to the target and clears the rate; writing the test as a negation is what
// catches NaN.
float HelicopterPhysics1::SmoothTowards(float value, float target, float& velocity, float smoothTime,
                                        float dt) {
    if (!(smoothTime > 0)) {
        velocity = 0;
        return target;
    }
    return math::SmoothDamp(value, target, velocity, smoothTime, std::numeric_limits<float>::infinity(), dt);
}

void HelicopterPhysics1::Start() {
    helicopter = GetComponent<engine::Rigidbody>();
    controller = GetComponent<PartControllers>();
    if (!Ready()) return;
    // The force that holds the body still: mass 1000 gives 9810. It is taken once, so a later
    // change of mass does not alter the hover.
    weightLift = helicopter->GetMass() * kGravity;
    // Lift pushed through the centre of mass does not turn the body. The local position matches
    // only if the point is a direct, unscaled child of it.
    if (engine::Transform* point = liftApplyPoint.Get())
        point->SetLocalPosition(helicopter->GetCenterOfMass());
}

bool HelicopterPhysics1::Ready() {
    if (helicopter.Get() && controller.Get()) return true;
    // Ready runs every physics step, so the flag limits the error to one report.
    if (!reportedMissing_) {
        reportedMissing_ = true;
        GT_CLOG_ERROR("needs a Rigidbody and PartControllers on its object; it will not fly");
    }
    return false;
}

void HelicopterPhysics1::Update() {
    liftInput = engine::Input::GetAxis("Vertical");
    yawInput = engine::Input::GetAxisRaw("Horizontal");
    pitchInput = engine::Input::GetAxis("Pitch");
    rollInput = engine::Input::GetAxis("Roll");
    stabilizeHelicopter = engine::Input::GetButton("StabilizeHelicopter");
}

void HelicopterPhysics1::FixedUpdate() {
    if (!Ready()) return;
    ProbeGround();
    StepLift(engine::Time::FixedDeltaTime());
    ApplyForces();
    ApplyRotation();
}

void HelicopterPhysics1::ProbeGround() {
    // The ray starts inside the body's own colliders; only other colliders are ground.
    const glm::vec3 origin = GetTransform().GetPosition() + glm::vec3(0, 0.1f, 0);
    // A fixed buffer avoids allocating each step. The body's own colliders take up slots too, so a
    // body with many colliders below the origin needs a larger one.
    std::array<engine::RaycastHit, 8> hits;
    const int count = engine::Physics::RaycastNonAlloc(origin, glm::vec3(0, -1, 0), hits.data(),
                                                       int(hits.size()), groundDistance);
    onSurface = false;
    for (int i = 0; i < count && !onSurface; ++i) {
        const engine::Rigidbody* body = hits[i].rigidbody;
        // A hit without a rigidbody is static ground; one with another body, such as a moving
        // platform, counts as well.
        onSurface = !body || body != helicopter.Get();
    }
}

// Moves currentLift towards a target set by the lift input. In the air with a hover of 9810 and an
// extra of 5000, the targets are 14810 climbing, 9810 with the stick at rest and 4810 sinking. An
// input of exactly 0.1, or a lift within the tolerance, leaves the value alone.
void HelicopterPhysics1::StepLift(float dt) {
    PartControllers* rotors = controller.Get();
    const float hover = weightLift, extra = AdditionalLiftThrust;
    if (!onSurface) {
        if (rotors) rotors->Spin(1, dt);
        if (liftInput > 0.1f && std::abs(hover + extra - currentLift) > kLiftTolerance) {
            currentLift = SmoothTowards(currentLift, hover + extra, reference1, acceleratingTime, dt);
        } else if (liftInput >= 0 && liftInput < 0.1f && std::abs(currentLift - hover) > kLiftTolerance) {
            // Slower the further it has to go, so a full climb eases back in acceleratingTime.
            const float time = extra != 0 ? std::abs((hover - currentLift) * acceleratingTime / extra) : 0;
            // From 14810 back to 9810 the time is the full acceleratingTime; from 12310 it is
            // half. With no extra thrust the time is 0 and the lift jumps to hover.
            currentLift = SmoothTowards(currentLift, hover, reference1, time, dt);
        } else if (liftInput < 0 && std::abs(hover - extra - currentLift) > kLiftTolerance) {
            currentLift = SmoothTowards(currentLift, hover - extra, reference1, acceleratingTime, dt);
        }
        return;
    }
    // On the ground the lift builds from zero and the craft rises once it exceeds the weight.
    // Without climb input both lift and rotor run down to zero, there being no need to hover.
    const bool climbing = liftInput > 0;
    rotorSpeed = SmoothTowards(rotorSpeed, climbing ? 1.0f : 0.0f, currentVelocity, takeOffTime, dt);
    currentLift = SmoothTowards(currentLift, climbing ? hover + extra : 0.0f, reference1, takeOffTime, dt);
    if (rotors) rotors->Spin(rotorSpeed, dt);
}

void HelicopterPhysics1::ApplyForces() {
    engine::Rigidbody* body = helicopter.Get();
    engine::Transform* point = liftApplyPoint.Get();
    if (!body) return;
    const engine::Transform& frame = point ? *point : GetTransform();
    const glm::vec3 up = math::Normalize(frame.Up());
    const glm::vec3 forward = math::Normalize(frame.Forward());
    const glm::vec3 right = math::Normalize(frame.Right());
    const glm::vec3 at = frame.GetPosition();
    const glm::vec3 v = body->GetVelocity();
    const float mass = body->GetMass();

    body->AddForceAtPosition(up * currentLift, at);
    float forwardDrag = 0;
    if (stabilizeHelicopter) {
        // Brakes forward motion once a horizontal world axis passes a speed of 1. At mass 1000 and
        // 10 forward, the drag is 10 * 1000 / 5 = 2000, a deceleration of 2. Holding stabilise
        // also cuts the forward thrust.
        if (std::abs(v.x) > 1 || std::abs(v.z) > 1) forwardDrag = glm::dot(v, forward) * mass / 5;
    } else if (AdditionalForwardThrust > 0) {
        // Nose down (forward.y < 0) pushes ahead.
        body->AddForceAtPosition(forward * (-AdditionalForwardThrust * forward.y), at);
    }
    // Sideways drag applies with or without stabilising, so the craft does not keep sliding after
    // a turn.
    const float sideDrag = glm::dot(v, right) * mass / 5;
    body->AddRelativeForce(glm::vec3(-sideDrag, 0, -forwardDrag));
}

void HelicopterPhysics1::ApplyRotation() {
    engine::Rigidbody* body = helicopter.Get();
    if (!body) return;
    const float k = rotationMultiplier;
    float pitch = pitchAngle * k * pitchInput;
    const float roll = rollAngle * k * rollInput;
    // Rolling also yaws the craft the opposite way: a roll of 30 with a divisor of 3 takes 10 off
    // the yaw. A divisor of 0 turns this coupling off.
    const float yaw = yawAngle * k * yawInput - (yawWhenRollAngle != 0 ? roll / yawWhenRollAngle : 0.0f);
    float rollTorque = roll;
    const glm::vec3 euler = GetTransform().GetLocalEulerAngles();
    if (euler.x != 0 && euler.z != 0) {
        const float level = AutomaticStablizingAngle * k;
        // The y of a unit axis is the sine of its tilt, so the added torque grows with the tilt
        // and vanishes when the axis is horizontal. A forward y of 0.5 with a level of 20 adds 10
        // to the pitch.
        pitch += math::Normalize(GetTransform().Forward()).y * level;
        rollTorque = roll - math::Normalize(GetTransform().Right()).y * level;
    }
    body->AddRelativeTorque(glm::vec3(pitch, yaw, rollTorque));
}
