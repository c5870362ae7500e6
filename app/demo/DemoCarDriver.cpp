/*
 * Each frame Update copies the control axes into the vehicle's input, and LateUpdate then places
 * the wheel models from the simulated wheel poses. Recover can be called at any time to set the
 * car upright.
 */
#include "app/demo/DemoCarDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleStandardInput.h"

namespace gridtown {

using engine::TouchControls;

GT_DEFINE_TYPE(DemoCarDriver, "DemoCarDriver") {
    t.Field("driving", &DemoCarDriver::driving);
    t.Field("wheelModels", &DemoCarDriver::wheelModels);
}

void DemoCarDriver::Update() {
    auto* input = GetComponent<engine::VehicleStandardInput>();
    if (!input) return;
    // Written before the early return, so a parked car is held on every frame.
    input->stop = !driving;
    if (!driving) return;
    input->steerInput = TouchControls::GetAxis("Steering");
    // Brake as negative throttle: it slows the car, then reverses it once stopped.
    input->throttleInput = TouchControls::GetAxis("Throttle") - TouchControls::GetAxis("Brake");
    input->brakeInput = 0;
    input->handbrakeInput = TouchControls::GetAxis("Handbrake");
}

void DemoCarDriver::LateUpdate() {
    auto* vehicle = GetComponent<engine::RaycastVehicle>();
    auto* body = GetComponent<engine::Rigidbody>();
    if (!vehicle || !body) return;
    // Wheel poses come from the simulated chassis; kept relative to it, they ride the shown one.
    const glm::quat toLocal = glm::inverse(body->GetRotation());
    const glm::vec3 origin = body->GetPosition();
    // Surplus wheels or models are left alone.
    const int n = std::min(vehicle->WheelCount(), static_cast<int>(wheelModels.size()));
    for (int i = 0; i < n; ++i) {
        engine::Transform* model = wheelModels[i].Get();
        glm::vec3 position;
        glm::quat rotation;
        if (!model || !vehicle->WheelPose(i, position, rotation)) continue;
        model->SetLocalPosition(toLocal * (position - origin));
        model->SetLocalRotation(toLocal * rotation);
    }
}

void DemoCarDriver::Recover() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    // Only the heading survives, so roll and pitch are dropped: a nose pointing along +X gives a
    // yaw of 90 degrees. Both velocities are cleared so the car doesn't go on tumbling.
    const glm::vec3 forward = body->GetRotation() * glm::vec3(0, 0, 1);
    const float yaw = std::atan2(forward.x, forward.z);
    body->SetVelocity(glm::vec3(0));
    body->SetAngularVelocity(glm::vec3(0));
    body->SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    body->SetPosition(body->GetPosition() + glm::vec3(0, 1, 0));
}

}  // namespace gridtown
