/*
 * Reads driving controls from the touch layer by configurable axis and key names, and reacts when
 * the input source changes. Each reading is taken afresh on request, so no driving value is stored
 * here. From Start on, the input manager's switch event drives OnInputSwitch, which hides the
 * three control sets and, for a car with an entity, hands over to the TargetVehicle hook to set up
 * that vehicle.
 */
#include "game/characters/VehicleInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchControls.h"
#include "game/characters/InputManager.h"

GT_DEFINE_TYPE(DependentProfile, "DependentProfile") {
    t.Field("DependentObjects", &DependentProfile::DependentObjects);
}

void DependentProfile::SetActive(bool active) {
    for (const auto& obj : DependentObjects) {
        engine::GameObject* go = obj.Get();
        // Objects that no longer resolve are skipped, so the rest of the profile still switches.
        if (!go) continue;
        go->SetActive(active);
        if (go->GetName() == "Main Camera") GT_LOG_ERROR("Main Camera " << (active ? "True" : "False"));
    }
}

GT_DEFINE_TYPE(VehicleInput, "VehicleInput") {
    t.Field("TankProfile", &VehicleInput::TankProfile)
        .Field("CarProfile", &VehicleInput::CarProfile)
        .Field("MotorbikeProfile", &VehicleInput::MotorbikeProfile)
        .Field("rig", &VehicleInput::rig)
        .Field("specialActionKey", &VehicleInput::specialActionKey)
        .Field("exitKey", &VehicleInput::exitKey)
        .Field("steeringAxis", &VehicleInput::steeringAxis)
        .Field("throttleAxis", &VehicleInput::throttleAxis)
        .Field("brakeAxis", &VehicleInput::brakeAxis)
        .Field("handbrakeAxis", &VehicleInput::handbrakeAxis);
}

namespace {
float ClampedAxis(const std::string& name, float lo, float hi) {
    const float v = engine::TouchControls::GetAxis(name);
    // The finite test comes first because std::clamp would let a NaN through.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}
}  // namespace

float VehicleInput::Steering() const {
    return ClampedAxis(steeringAxis, -1, 1);
}
float VehicleInput::Throttle() const {
    return ClampedAxis(throttleAxis, 0, 1);
}
float VehicleInput::Brake() const {
    return ClampedAxis(brakeAxis, 0, 1);
}
float VehicleInput::Handbrake() const {
    return ClampedAxis(handbrakeAxis, 0, 1);
}
float VehicleInput::DriveThrottle() const {
    // Throttle 0.25 with brake 1 gives -0.75; equal pedals cancel to 0.
    return std::clamp(Throttle() - Brake(), -1.0f, 1.0f);
}

bool VehicleInput::SpecialAction() const {
    return engine::TouchControls::GetKey(specialActionKey);
}
bool VehicleInput::Exit() const {
    return engine::TouchControls::GetKeyUp(exitKey);
}

void VehicleInput::Start() {
    InputManager* manager = InputManager::Instance();
    GT_CFAIL_IF(!manager, "no input manager to listen to");
    manager->OnInputSwitchEvt.Add(this, &VehicleInput::OnInputSwitch);
}

void VehicleInput::OnInputSwitch(EntityInput kind, Entity* entity) {
    // All sets go off on every switch, even from car to car, so a previous vehicle's controls
    // cannot stay beside the new ones.
    TankProfile.SetActive(false);
    CarProfile.SetActive(false);
    MotorbikeProfile.SetActive(false);
    if (kind != EntityInput::CAR || !entity) return;
    // An empty rig name leaves the current touch rig in place.
    if (!rig.empty()) engine::TouchControls::SwitchRig(rig);
    if (TargetVehicle) TargetVehicle(*this, *entity);
}
