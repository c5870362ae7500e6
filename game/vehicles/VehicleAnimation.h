#pragma once
#include "engine/core/Component.h"

// The shared base of the vehicle graphics: door or rider motion driven by the seat.
class VehicleAnimation : public engine::Component {
    GT_TYPE(VehicleAnimation, engine::Component)
public:
    virtual void Entrance() = 0;
    virtual void Exit() = 0;
    virtual void UpdateProcess(float delta) = 0;
};
