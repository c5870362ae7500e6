#pragma once
#include "engine/core/Event.h"

// A character's place in a vehicle seat as its presentation sees it: the character's vehicle
// entry component implements it.
class IVehicleSeatOccupant {
public:
    virtual ~IVehicleSeatOccupant() = default;
    // Seated and in control of the vehicle.
    virtual bool IsSeated() const = 0;
    // The exit has started.
    virtual engine::Event<>& SeatReleaseEvt() = 0;
    // A forced release, and every release completion.
    virtual engine::Event<>& SeatForceReleaseEvt() = 0;
};
