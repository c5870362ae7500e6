#pragma once
#include "engine/core/Event.h"

// A car-controller-kit vehicle that throws its rider into a ragdoll when it crashes: the kit's
// motorbike and CarHealth implement it.
class IVehicleCrashSource {
public:
    virtual ~IVehicleCrashSource() = default;
    virtual engine::Event<>& CrashEvt() = 0;
    virtual bool IsBike() const = 0;
    // The bike's crash force; not used for cars.
    virtual float CrashForce() const = 0;
};
