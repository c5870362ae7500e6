#include "game/vehicles/DrivingVehiclePhysicsCull.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/render_tools/ImplCullableObject.h"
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
    c->OnLODChangedEvt.Remove(this, &DrivingVehiclePhysicsCull::OnLODChanged);
    c->OnLODChangedEvt.Add(this, &DrivingVehiclePhysicsCull::OnLODChanged);
}

void DrivingVehiclePhysicsCull::OnDestroy() {
    if (ImplCullableObject* c = cullable.Get())
        c->OnLODChangedEvt.Remove(this, &DrivingVehiclePhysicsCull::OnLODChanged);
}

void DrivingVehiclePhysicsCull::OnLODChanged(int band) {
    if (VehicleController* controller = vc.Get()) controller->ActiveVehicle(SimulatesInBand(band));
}
