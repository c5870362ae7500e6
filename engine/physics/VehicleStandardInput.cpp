/*
 * Passes the driving inputs held in public fields on to the object's RaycastVehicle at each fixed
 * update, or at once through Apply.
 */
#include "engine/physics/VehicleStandardInput.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RaycastVehicle.h"

namespace engine {

GT_DEFINE_TYPE(VehicleStandardInput, "VehicleStandardInput") {
    t.Field("steerInput", &VehicleStandardInput::steerInput);
    t.Field("throttleInput", &VehicleStandardInput::throttleInput);
    t.Field("brakeInput", &VehicleStandardInput::brakeInput);
    t.Field("handbrakeInput", &VehicleStandardInput::handbrakeInput);
    t.Field("stop", &VehicleStandardInput::stop);
}

void VehicleStandardInput::Apply() {
    RaycastVehicle* v = GetComponent<RaycastVehicle>();
    if (!v) return;
    // stop overrides the fields without clearing them, so the last inputs take effect again once
    // it is unset.
    if (stop)
        v->SetInput(0, 0, 1, 1);
    else
        v->SetInput(steerInput, throttleInput, brakeInput, handbrakeInput);
}

void VehicleStandardInput::FixedUpdate() {
    Apply();
}

}  // namespace engine
