#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ImplCullableObject;
class VehicleController;

// Simulates a drivable vehicle only while it is near the camera: bands 0 and 1 switch its
// physics controller on, anything else (culled, or a band past the far one) switches it off,
// except for the vehicle the player is driving.
class DrivingVehiclePhysicsCull : public engine::Component {
    GT_TYPE(DrivingVehiclePhysicsCull, engine::Component)
public:
    static bool SimulatesInBand(int band) { return band == 0 || band == 1; }

    void OnLODChanged(int band);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool DrivenByLocalPlayer() const;

    engine::Ref<ImplCullableObject> cullable;
    engine::Ref<VehicleController> vc;
};
