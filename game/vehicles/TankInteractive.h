#pragma once
#include "game/vehicles/VehicleInteractive.h"

class TankDriveControl;
class TankAimControl;
class TankFireControl;

// The tank's seat: no hijack, health test or traffic swap; the player's entry switches on the
// tank kit and its camera, and the driver leaving (or the wreck) switches them off again.
class TankInteractive : public VehicleInteractive {
    GT_TYPE(TankInteractive, VehicleInteractive)
public:
    engine::Ref<engine::Transform> SitPos;
    engine::Ref<TankDriveControl> driveControl;
    engine::Ref<TankAimControl> aimControl;
    engine::Ref<TankFireControl> fireControl;
    engine::Ref<engine::GameObject> targetCamera;

    void OnInteract(Interactor* interactor) override;

protected:
    void Awake() override;

private:
    void StandDown();
    void OnWrecked();
};
