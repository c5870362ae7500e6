/*
 * Switches a vehicle's physics controller on or off as its level-of-detail band changes. Start
 * finds the cullable and the controller on the same object and subscribes to the band event, and
 * OnDestroy unsubscribes. The choice is made when the event arrives, not every frame, and a
 * locally driven vehicle stays on in any band.
 */
#include "game/vehicles/DrivingVehiclePhysicsCull.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/entity/Character.h"
#include "game/render_tools/ImplCullableObject.h"
#include "game/vehicles/VehicleInteractive.h"
#include "game/vehicles/VehicleController.h"

GT_DEFINE_TYPE(DrivingVehiclePhysicsCull, "DrivingVehiclePhysicsCull") {}

void DrivingVehiclePhysicsCull::Start() {
    cullable = GetComponent<ImplCullableObject>();
    vc = GetComponent<VehicleController>();
    ImplCullableObject* c = cullable.Get();
    if (!c || !vc) {
        GT_LOG_WARNING(
            GetGameObject().GetName()
            << ": DrivingVehiclePhysicsCull needs a cullable and a VehicleController on its object");
        return;
    }
    // Removing first keeps a single subscription even if Start runs again.
    c->OnLODChangedEvt.Remove(this, &DrivingVehiclePhysicsCull::OnLODChanged);
    c->OnLODChangedEvt.Add(this, &DrivingVehiclePhysicsCull::OnLODChanged);
}

void DrivingVehiclePhysicsCull::OnDestroy() {
    if (ImplCullableObject* c = cullable.Get())
        c->OnLODChangedEvt.Remove(this, &DrivingVehiclePhysicsCull::OnLODChanged);
}

void DrivingVehiclePhysicsCull::OnLODChanged(int band) {
    VehicleController* controller = vc.Get();
    if (!controller) return;
    // The player's own vehicle keeps simulating when the camera looks away from it (a band of -1
    // only means out of view): freezing it would stop the car under the player mid-drive.
    const bool on = SimulatesInBand(band) || DrivenByLocalPlayer();
    controller->ActiveVehicle(on);
}

// False without a seat component, without a driver, or when the driver is not a Character.
bool DrivingVehiclePhysicsCull::DrivenByLocalPlayer() const {
    const VehicleInteractive* seat = GetComponent<VehicleInteractive>();
    const auto* driver = seat && seat->IsHavingDriver() ? dynamic_cast<const Character*>(seat->DriverEntity()) : nullptr;
    return driver && driver->IsLocal;
}
