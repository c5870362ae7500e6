#pragma once
#include "engine/core/Component.h"
#include "game/framework/entity/IVehicleController.h"

// The driving view of a car the traffic layer moves: its speed along the lane, the lanes' limit,
// and the throttle and brake the layer is applying.
class TrafficVehicleDrive : public engine::Component, public IVehicleController {
    GT_TYPE(TrafficVehicleDrive, engine::Component)
public:
    bool IsBike() const override { return false; }
    float CurrentSpeed() const override;
    float MaxSpeed() const override;
    float SteerAngle() const override { return 0; }
    float Acceleration() const override;
    float BrakeReverse() const override;
    float Horizontal() const override { return 0; }
};
