#pragma once
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class Rigidbody;

// One wheel: where its suspension hangs from the chassis (object-local, m).
struct VehicleWheel {
    GT_RECORD(VehicleWheel)
public:
    glm::vec3 position{0};
    bool front = false;  // front wheels steer
};

// Vehicle tuning, in SI units.
struct VehicleTuning {
    GT_RECORD(VehicleTuning)
public:
    float maxSpeedForward = 27.78f;      // m/s
    float maxSpeedReverse = 8.0f;        // m/s
    float maxSteerAngle = 35.0f;         // degrees
    float engineForce = 6000.0f;         // N, shared by the driven wheels
    float brakeForce = 14000.0f;         // N, shared by all wheels
    float handbrakeForce = 8000.0f;      // N, shared by the rear wheels
    float speedLimiterBand = 2.0f;       // m/s below the top speed where the engine fades out
    float wheelRadius = 0.35f;           // m
    float suspensionRestLength = 0.3f;   // m
    float maxSuspensionTravel = 0.25f;   // m
    float suspensionStiffness = 30.0f;   // N/m per kg of chassis
    float suspensionCompression = 4.4f;  // N s/m per kg, compressing
    float suspensionRelaxation = 3.0f;   // N s/m per kg, extending
    float frictionSlip = 1.6f;           // tyre grip, multiple of the wheel load
    float handbrakeGrip = 0.5f;          // rear grip factor at full handbrake
    float rollInfluence = 0.1f;          // 0 keeps the chassis level in turns, 1 is physical
    float rollingResistance = 0.015f;    // fraction of the weight
    float dragCoefficient = 0.35f;       // N per (m/s)^2
    int drive = 1;                       // 0 front, 1 rear, 2 all wheels
    bool overrideCenterOfMass = true;
    glm::vec3 centerOfMass{0, 0.25f, 0};  // m, object-local
    std::vector<VehicleWheel> wheels = {{{-0.8f, 0.45f, 1.3f}, true},
                                        {{0.8f, 0.45f, 1.3f}, true},
                                        {{-0.8f, 0.45f, -1.3f}, false},
                                        {{0.8f, 0.45f, -1.3f}, false}};
};

// A raycast vehicle over the Rigidbody on the same object (Bullet's btRaycastVehicle, with a
// raycaster that ignores the vehicle's own colliders). Inputs hold until changed. Steer > 0
// turns right (+X); throttle > 0 drives forward (+Z), < 0 brakes while rolling forward and then
// reverses.
class RaycastVehicle : public Component {
    GT_TYPE(RaycastVehicle, Component)
public:
    RaycastVehicle();
    ~RaycastVehicle() override;

    VehicleTuning tuning;
    // False: the vehicle runs itself only through ManualStep.
    bool autoStep = true;

    void SetInput(float steer, float throttle, float brake, float handbrake);
    void SetSteer(float v);
    void SetThrottle(float v);
    void SetBrake(float v);
    void SetHandbrake(float v);
    float Steer() const { return steer_; }
    float Throttle() const { return throttle_; }
    float Brake() const { return brake_; }
    float Handbrake() const { return handbrake_; }

    // Off: the wheels stop acting (no suspension, grip or drive); the body stays simulated.
    void SetSimulationEnabled(bool on) { on_ = on; }
    bool SimulationEnabled() const { return on_; }
    // Runs the wheels for one step of dt now (with autoStep off, the caller's own stepping).
    void ManualStep(float dt);

    // m/s along the chassis forward, relative to the body under the wheels; negative reversing.
    float ForwardSpeed() const;
    // Current steer angle of the front wheels, degrees.
    float SteerAngle() const;
    int WheelCount() const;
    bool WheelGrounded(int index) const;
    // World pose of a wheel's centre, spinning and steered, for the wheel models.
    bool WheelPose(int index, glm::vec3& position, glm::quat& rotation) const;
    // Rebuilds the wheels after the tuning changed.
    void Rebuild();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct State;
    bool Ensure();
    void StepWheels(float dt);

    float steer_ = 0, throttle_ = 0, brake_ = 0, handbrake_ = 0;
    bool on_ = true;
    std::unique_ptr<State> state_;
};

}  // namespace engine
