/*
 * Runs a car's raycast vehicle from four input fields and publishes the resulting speed and
 * steering angle. Each physics step takes the inputs, from the standard input component if that is
 * active and otherwise as other code left them, then limits them, hands them to the vehicle and
 * steps it. FixedUpdate does this only while the car is enabled and nobody holds the stepping; a
 * holder calls ManualFixedUpdate itself. Update separately copies the simulated wheel poses to the
 * visible models.
 */
#include "game/vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleStandardInput.h"

GT_DEFINE_TYPE(VehicleController, "VehicleController") {
    t.Field("maxSpeedForward", &VehicleController::maxSpeedForward)
        .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .Field("steerInput", &VehicleController::steerInput)
        .Field("throttleInput", &VehicleController::throttleInput)
        .Field("brakeInput", &VehicleController::brakeInput)
        .Field("handbrakeInput", &VehicleController::handbrakeInput)
        .Field("wheelModels", &VehicleController::wheelModels);
}

namespace {
// NaN would pass through std::clamp unchanged, so non-finite values become 0 first. With limits -1
// and 1, 1.7 gives 1 but infinity gives 0, not 1.
float Clamped(float v, float lo, float hi) {
    return std::clamp(std::isfinite(v) ? v : 0.0f, lo, hi);
}
}  // namespace

void VehicleController::Awake() {
    vehicle_ = GetComponent<engine::RaycastVehicle>();
    rigidbody_ = GetComponent<engine::Rigidbody>();
    if (engine::RaycastVehicle* v = vehicle_.Get())
        v->autoStep = false;  // only this controller steps the wheels
    else
        GT_LOG_ERROR(GetGameObject().GetName()
                     << ": VehicleController without a RaycastVehicle; it will not drive");
}

engine::RaycastVehicle* VehicleController::Vehicle() const {
    return vehicle_.Get();
}

// Switching off only clears the flag; drag and interpolation keep the values set when the car was
// switched on.
void VehicleController::ActiveVehicle(bool enable) {
    isCarEnabled_ = enable;
    if (!enable) return;
    if (engine::Rigidbody* rb = rigidbody_.Get()) {
        rb->SetDrag(0);
        rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    }
}

void VehicleController::ResetInput() {
    steerInput = 0;
    throttleInput = 0;
    brakeInput = 0;
    handbrakeInput = 0;
}

void VehicleController::ManualFixedUpdate() {
    // The player's standard input, while switched on, is where the inputs come from.
    // Looked up each step: the driving controller may add or switch it at any time.
    engine::VehicleStandardInput* in = GetComponent<engine::VehicleStandardInput>();
    // With no active input component the fields keep what was last written, which lets other code
    // drive the car through them.
    if (in && in->IsActiveAndEnabled()) {
        // A stop request overrides the component's own values with full brake and handbrake.
        if (in->stop) {
            steerInput = 0;
            throttleInput = 0;
            brakeInput = 1;
            handbrakeInput = 1;
        } else {
            steerInput = in->steerInput;
            throttleInput = in->throttleInput;
            brakeInput = in->brakeInput;
            handbrakeInput = in->handbrakeInput;
        }
    }
    // Throttle alone of these three may be negative; BrakeReverse reports that negative part.
    throttleInput = Clamped(throttleInput, -1, 1);
    brakeInput = Clamped(brakeInput, 0, 1);
    handbrakeInput = Clamped(handbrakeInput, 0, 1);

    engine::RaycastVehicle* v = Vehicle();
    if (!v) {
        // Without a vehicle the steering angle is still published: input 0.5 with a maxSteerAngle
        // of 35 gives 17.5.
        m_steerAngle = Clamped(steerInput, -1, 1) * maxSteerAngle;
        return;
    }
    // Copied on each step, so changes to these two fields at run time take effect on the next one.
    v->tuning.maxSpeedForward = maxSpeedForward;
    v->tuning.maxSteerAngle = maxSteerAngle;
    v->SetInput(steerInput, throttleInput, brakeInput, handbrakeInput);
    // Read before ManualStep, so CurrentSpeed does not yet include the effect of this step.
    m_speed = v->ForwardSpeed();
    m_steerAngle = v->SteerAngle();
    v->ManualStep(engine::Time::FixedDeltaTime());
}

void VehicleController::FixedUpdate() {
    if (isCarEnabled_ && !selfStepHeld_) ManualFixedUpdate();
}

void VehicleController::Update() {
    if (!isCarEnabled_) return;
    engine::RaycastVehicle* v = Vehicle();
    if (!v) return;
    // The shorter list sets the limit: 4 wheels and 6 models pose 4 models, and the other two stay
    // put.
    const int n = std::min<int>(v->WheelCount(), static_cast<int>(wheelModels.size()));
    for (int i = 0; i < n; ++i) {
        engine::Transform* model = wheelModels[static_cast<size_t>(i)].Get();
        glm::vec3 position;
        glm::quat rotation;
        if (model && v->WheelPose(i, position, rotation)) model->SetPositionAndRotation(position, rotation);
    }
}
