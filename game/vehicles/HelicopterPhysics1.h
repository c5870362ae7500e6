#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine
class PartControllers;

// Flies its rigid body as a helicopter from the engine's input axes: lift that spins up on the
// ground and follows the climb input in the air, a forward push from nose-down tilt, side drag,
// torques with self-levelling. Input is read once per frame, forces once per physics step.
class HelicopterPhysics1 : public engine::Component {
    GT_TYPE(HelicopterPhysics1, engine::Component)
public:
    float AdditionalLiftThrust = 10000;
    float AdditionalForwardThrust = 500;
    float takeOffTime = 5;
    float acceleratingTime = 1;
    engine::Ref<engine::Transform> liftApplyPoint;
    float groundDistance = 1;
    float yawAngle = 120;
    float pitchAngle = 30;
    float rollAngle = 30;
    float yawWhenRollAngle = 1;
    float rotationMultiplier = 250;
    float AutomaticStablizingAngle = 50;
    engine::Ref<engine::Rigidbody> helicopter;
    engine::Ref<PartControllers> controller;

    float currentLift = 0;
    float weightLift = 0;
    float reference1 = 0;
    float liftInput = 0;
    float yawInput = 0;
    float pitchInput = 0;
    float rollInput = 0;
    bool stabilizeHelicopter = false;
    bool onSurface = false;
    float rotorSpeed = 0;
    float currentVelocity = 0;

    // Critically damped spring step of value towards target, no speed limit; passing the target
    // lands on it with the velocity cleared. A smoothing time of 0 or less snaps to the target.
    static float SmoothTowards(float value, float target, float& velocity, float smoothTime, float dt);

    // The steps of one physics step, in order; public so each can be checked alone.
    void ProbeGround();
    void StepLift(float dt);
    void ApplyForces();
    void ApplyRotation();

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // False (logged once) while the body or the rotor controller is missing.
    bool Ready();
    bool reportedMissing_ = false;
};
